/*
 * Finds the next occurrence of a recurrence rule by walking, without any shortcut. literalCalCyc()
 * steps minute and hour rules directly; for the other units it calls periodSearch() once per
 * occurrence until one reaches ref. periodSearch() jumps from period to period, and candidateOf()
 * picks the earliest fitting time within one of them. An empty result means that no occurrence was
 * found within the limits.
 */
#include "LiteralCalCyc.h"

#include "reminders/engine/CommaList.h"
#include "reminders/engine/DateRules.h"
#include "reminders/engine/Recurrence.h"

namespace ormbel::reminders::testing {
namespace {

DateTime at(const QDate& d, int sec) {
    return DateTime::fromDate(d, sec);
}

// Earliest candidate of the period that holds t, not earlier than t; empty when none.
DateTime candidateOf(const RecurrenceWords& words, Unit unit, const DateTime& t,
                     const QString& daydesc, const QString& weekdesc, const QString& monthdesc,
                     const QString& yeardesc) {
    DateTime best;
    // Keeps the smallest candidate not earlier than t, so the items of a descriptor may stand in
    // any order.
    auto consider = [&](const DateTime& c) {
        if (c.isValid() && c >= t && (best.isEmpty() || c < best))
            best = c;
    };
    if (unit == Unit::Days) {
        for (const QString& item : splitCommaList(daydesc))
            if (const auto sec = parseTimeItem(item))
                consider(at(t.date(), *sec));
        return best;
    }
    const QStringList items = splitCommaList(unit == Unit::Weeks    ? weekdesc
                                             : unit == Unit::Months ? monthdesc
                                                                    : yeardesc);
    // Items come in pairs of day and time, as in "Sunday,09:00,Monday,18:30"; a last item without
    // a partner is ignored, and a pair with an unreadable time is skipped.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const auto sec = parseTimeItem(items.at(i + 1));
        if (!sec)
            continue;
        QDate d;
        if (unit == Unit::Weeks) {
            d = _dWeekDate(words, items.at(i), t.date());
        } else if (unit == Unit::Months) {
            d = _dMonthDate(words, items.at(i), t.date());
        } else {
            // "6/8" splits into month 6 and the rest "8", which is then read like a monthly
            // descriptor for June of t's year.
            const QString first = items.at(i);
            const qsizetype slash = first.indexOf(QLatin1Char('/'));
            if (slash < 0)
                continue;
            bool ok = false;
            const int m = first.left(slash).trimmed().toInt(&ok);
            if (!ok || m < 1 || m > 12)
                continue;
            d = _dMonthDate(words, first.mid(slash + 1), QDate(t.year(), m, 1));
        }
        if (d.isValid())
            consider(at(d, *sec));
    }
    return best;
}

DateTime periodSearch(const RecurrenceWords& words, Unit unit, int every, DateTime t,
                      const QString& daydesc, const QString& weekdesc, const QString& monthdesc,
                      const QString& yeardesc) {
    // Bounds the number of periods without a candidate, so a rule whose descriptors never yield a
    // date comes to an end.
    for (int n = 0; n < emptyPeriodBound(unit); ++n) {
        if (t > latestOccurrence())
            return {};
        const DateTime c = candidateOf(words, unit, t, daydesc, weekdesc, monthdesc, yeardesc);
        if (c.isValid())
            return c > latestOccurrence() ? DateTime{} : c;
        switch (unit) {
        case Unit::Days:
            // Moves to midnight of the day `every` days on, so all its times are open again: with
            // every 3 and 21:15 on 8 June just passed, the search goes on at 00:00 on 11 June.
            t = at(t.date().addDays(every), 0);
            break;
        case Unit::Weeks: {
            const QDate d = t.date().addDays(7 * std::int64_t{every});
            // Goes back to the Sunday that opens the week; dayOfWeek() is 7 on Sunday, hence the
            // remainder. From Wednesday 10 June 2026 with every 2, 14 days lead to 24 June, and 3
            // back to Sunday 21 June.
            t = at(d.addDays(-(d.dayOfWeek() % 7)), 0);
            break;
        }
        case Unit::Months:
            // Starts from the first of the month, so early days of the target month aren't missed.
            t = at(QDate(t.year(), t.month(), 1).addMonths(every), 0);
            break;
        default:
            t = at(QDate(t.year() + every, 1, 1), 0);
            break;
        }
    }
    return {};
}

} // namespace

DateTime literalCalCyc(const RecurrenceWords& words, const DateTime& ttTime, int every,
                       const QString& recurrence, const QString& daydesc, const QString& weekdesc,
                       const QString& monthdesc, const QString& yeardesc, const DateTime& ref,
                       bool includeBase) {
    const Unit unit = unitOf(words, recurrence);
    // A rule that can't advance never looks at ref: the answer is the base itself, or one second
    // after it.
    if (unit == Unit::None || every < 1)
        return includeBase ? ttTime : ttTime.addSecs(1);
    if (ttTime.isEmpty())
        return {};
    if (unit == Unit::Minutes || unit == Unit::Hours) {
        const std::int64_t step = std::int64_t{every} * (unit == Unit::Minutes ? 60 : 3600);
        // Seconds are dropped before the first step: 08:13:27 with every 7 minutes gives 08:20:00,
        // then 08:27:00. The base is never returned here, whatever includeBase says.
        DateTime t = ttTime.addSecs(-ttTime.second());
        for (;;) {
            t = t.addSecs(step);
            if (t > latestOccurrence())
                return {};
            if (t >= ref)
                return t;
        }
    }
    DateTime t = ttTime;
    bool first = true;
    for (;;) {
        // One second past the last hit keeps the search from finding it again; only the first pass
        // with includeBase may return the base time itself.
        if (!(first && includeBase))
            t = t.addSecs(1);
        t = periodSearch(words, unit, every, t, daydesc, weekdesc, monthdesc, yeardesc);
        if (t.isEmpty() || t >= ref)
            return t;
        first = false;
    }
}

} // namespace ormbel::reminders::testing
