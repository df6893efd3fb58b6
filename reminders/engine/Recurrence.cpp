/*
 * Turns a stored rule into typed items and finds its first occurrence at or after a given moment,
 * counting in whole seconds on one serial scale. parse fills mItems for the list units. next
 * either computes a minute or hour step directly or picks the aligned period and hands it to
 * searchFrom, which asks candidateIn about one period at a time. Periods are plain numbers of
 * days, weeks, months or years, so a step of the rule is an integer addition. following and
 * _tCalCyc are entry points on top of next.
 */
#include "reminders/engine/Recurrence.h"

#include "reminders/engine/CivilDate.h"
#include "reminders/engine/CommaList.h"

#include <algorithm>

namespace ormbel::reminders {
namespace {

constexpr std::int64_t kDay = 86400;

// The last second of the year 9999. next and searchFrom compare against it before they build a
// result.
std::int64_t capSerial() {
    return civil::dayNumber(10000, 1, 1) * kDay - 1;
}

// Negating twice turns the floor into a ceiling: for 7 and 3, floorDiv(-7, 3) is -3 and the result
// is 3. next passes only divisors of at least 1.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -civil::floorDiv(-a, b);
}

// The month number of a year item "M/DaySpec" and its day spec; month 0 when it is none.
std::pair<int, QString> splitYearItem(const QString& item) {
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {0, {}};
    bool ok = false;
    const int m = trimBlanks(item.left(slash)).toInt(&ok);
    // A month outside 1..12 would put the candidate into another year than the period searched.
    return {ok && m >= 1 && m <= 12 ? m : 0, item.mid(slash + 1)};
}

} // namespace

Unit unitOf(const RecurrenceWords& words, const QString& recurrence) {
    // Position i here belongs to position i of words.units, so both must keep the order from
    // minutes to years.
    static constexpr Unit kUnits[] = {Unit::Minutes, Unit::Hours,  Unit::Days,
                                      Unit::Weeks,   Unit::Months, Unit::Years};
    const QString n = normName(recurrence);
    if (n.isEmpty())
        return Unit::None;
    for (std::size_t i = 0; i < words.units.size(); ++i)
        if (normName(words.units[i]) == n)
            return kUnits[i];
    return Unit::None;
}

// Each count is a full cycle plus one, because the first period may be partly over when the search
// begins. An interval of n years is covered too: 400 visits span 400 × n years, a whole number of
// calendar cycles.
int emptyPeriodBound(Unit unit) {
    switch (unit) {
    case Unit::Days:
    case Unit::Weeks:
        return 2; // every full period holds every valid item
    case Unit::Months:
        return 4801; // the calendar repeats after 4,800 months
    case Unit::Years:
        return 401; // … and after 400 years
    default:
        return 0;
    }
}

DateTime latestOccurrence() {
    return DateTime::fromSerial(capSerial());
}

// Items that cannot be read are dropped without an error. A list rule left with no items still
// counts as advancing, but searchFrom then answers with the empty date-time.
RecurrenceRule RecurrenceRule::parse(const RecurrenceWords& words, int every,
                                     const QString& recurrence, const QString& daydesc,
                                     const QString& weekdesc, const QString& monthdesc,
                                     const QString& yeardesc) {
    RecurrenceRule r;
    r.mUnit = unitOf(words, recurrence);
    r.mEvery = every;
    // Descriptors alternate day and time members, so a,b,c,d gives the pairs (a,b) and (c,d).
    auto pairs = [](const QString& desc) {
        const QStringList items = splitCommaList(desc);
        std::vector<std::pair<QString, QString>> out;
        // A first member without its time item yields nothing.
        for (qsizetype i = 0; i + 1 < items.size(); i += 2)
            out.emplace_back(items.at(i), items.at(i + 1));
        return out;
    };
    switch (r.mUnit) {
    case Unit::Days:
        for (const QString& item : splitCommaList(daydesc))
            if (const auto sec = parseTimeItem(item))
                r.mItems.push_back(Item{0, 0, {}, *sec});
        // candidateIn returns the first day item that fits, so this order is what makes it the
        // earliest. The other units compare all their candidates and need no sorting.
        std::sort(r.mItems.begin(), r.mItems.end(),
                  [](const Item& a, const Item& b) { return a.second < b.second; });
        break;
    case Unit::Weeks:
        for (const auto& [day, time] : pairs(weekdesc)) {
            const int wd = _nGetNumFromLocalWeekday(words, day);
            const auto sec = parseTimeItem(time);
            if (wd > 0 && sec)
                r.mItems.push_back(Item{wd, 0, {}, *sec});
        }
        break;
    case Unit::Months:
        for (const auto& [day, time] : pairs(monthdesc)) {
            const DaySpec spec = DaySpec::parse(words, day);
            const auto sec = parseTimeItem(time);
            if (spec.valid() && sec)
                r.mItems.push_back(Item{0, 0, spec, *sec});
        }
        break;
    case Unit::Years:
        for (const auto& [date, time] : pairs(yeardesc)) {
            const auto [month, dayText] = splitYearItem(date);
            const DaySpec spec = DaySpec::parse(words, dayText);
            const auto sec = parseTimeItem(time);
            if (month > 0 && spec.valid() && sec)
                r.mItems.push_back(Item{0, month, spec, *sec});
        }
        break;
    default:
        break;
    }
    return r;
}

std::int64_t RecurrenceRule::periodOf(std::int64_t serial) const {
    const std::int64_t dn = civil::floorDiv(serial, kDay);
    switch (mUnit) {
    case Unit::Days:
        return dn;
    case Unit::Weeks:
        // Adding 1 moves the boundary from Monday to Sunday: days 0 to 5 give week 0, and day 6, a
        // Sunday, gives week 1.
        return civil::floorDiv(dn + 1, 7); // weeks begin on Sunday; day 0 was a Monday
    case Unit::Months: {
        const auto d = civil::fromDayNumber(dn);
        // Months run on across years: March 2024 is 2024 × 12 + 2 = 24290, which periodStart turns
        // back into year 2024, month 3.
        return std::int64_t{d.y} * 12 + d.m - 1;
    }
    case Unit::Years:
        return civil::fromDayNumber(dn).y;
    default:
        return 0;
    }
}

std::int64_t RecurrenceRule::periodStart(std::int64_t period) const {
    switch (mUnit) {
    case Unit::Days:
        return period * kDay;
    case Unit::Weeks:
        // Inverse of the week number in periodOf: week 1 starts on day 1 × 7 - 1 = 6.
        return (period * 7 - 1) * kDay;
    case Unit::Months: {
        const auto y = static_cast<int>(civil::floorDiv(period, 12));
        return civil::dayNumber(y, static_cast<int>(period - std::int64_t{y} * 12) + 1, 1) * kDay;
    }
    case Unit::Years:
        return civil::dayNumber(static_cast<int>(period), 1, 1) * kDay;
    default:
        return 0;
    }
}

std::int64_t RecurrenceRule::candidateIn(std::int64_t period, std::int64_t t) const {
    std::int64_t best = -1;
    auto consider = [&](std::int64_t c) {
        if (c >= t && (best < 0 || c < best))
            best = c;
    };
    switch (mUnit) {
    case Unit::Days:
        for (const Item& it : mItems) {
            if (period * kDay + it.second >= t)
                return period * kDay + it.second; // sorted: the first is the earliest
        }
        break;
    case Unit::Weeks: {
        const std::int64_t sunday = period * 7 - 1;
        // The remainder turns Sunday's 7 into offset 0, so Sunday opens the week and Monday to
        // Saturday follow at 1 to 6.
        for (const Item& it : mItems)
            consider((sunday + it.weekday % 7) * kDay + it.second);
        break;
    }
    case Unit::Months: {
        const auto y = static_cast<int>(civil::floorDiv(period, 12));
        const int m = static_cast<int>(period - std::int64_t{y} * 12) + 1;
        // A day of 0 from dayIn means that the item has no date in this month, and it adds no
        // candidate.
        for (const Item& it : mItems)
            if (const int d = it.spec.dayIn(y, m))
                consider(civil::dayNumber(y, m, d) * kDay + it.second);
        break;
    }
    case Unit::Years: {
        const auto y = static_cast<int>(period);
        for (const Item& it : mItems)
            if (const int d = it.spec.dayIn(y, it.month))
                consider(civil::dayNumber(y, it.month, d) * kDay + it.second);
        break;
    }
    default:
        break;
    }
    return best;
}

// t has to lie in a period the walk visits, because the later ones are reached from there by
// adding mEvery.
DateTime RecurrenceRule::searchFrom(std::int64_t t) const {
    if (mItems.empty())
        return {};
    std::int64_t period = periodOf(t);
    const std::int64_t lastPeriod = periodOf(capSerial());
    const int bound = emptyPeriodBound(mUnit);
    for (int n = 0; n < bound; ++n) {
        if (period > lastPeriod)
            return {};
        const std::int64_t c = candidateIn(period, t);
        if (c >= 0)
            return c > capSerial() ? DateTime{} : DateTime::fromSerial(c);
        period += mEvery;
        // Only the first period is limited by the caller's time; later ones count from their first
        // second.
        t = periodStart(period);
    }
    return {};
}

DateTime RecurrenceRule::next(const DateTime& ttTime, const DateTime& ref, bool includeBase) const {
    if (!advances())
        return includeBase ? ttTime : ttTime.addSecs(1);
    if (ttTime.isEmpty())
        return {};
    if (mUnit == Unit::Minutes || mUnit == Unit::Hours) {
        const std::int64_t step = std::int64_t{mEvery} * (mUnit == Unit::Minutes ? 60 : 3600);
        const std::int64_t base = ttTime.serial() - ttTime.second();
        // At least one step is taken, so the start itself is not returned. Every 15 minutes from
        // 10:00:30 with ref 10:40:00: base is 10:00:00, 2400 / 900 rounds up to 3, and the result
        // is 10:45:00.
        const std::int64_t k =
            ref.isValid() ? std::max<std::int64_t>(1, ceilDiv(ref.serial() - base, step)) : 1;
        const std::int64_t r = base + k * step;
        return r > capSerial() ? DateTime{} : DateTime::fromSerial(r);
    }
    // The walk visits the start's period and then every `every`-th one after it; go straight
    // to the first of those that can hold an occurrence not earlier than ref.
    const std::int64_t t1 = includeBase ? ttTime.serial() : ttTime.serial() + 1;
    // ref can only push the search later; one before the start changes nothing.
    const std::int64_t target = ref.isValid() ? std::max(t1, ref.serial()) : t1;
    const std::int64_t p0 = periodOf(t1);
    const std::int64_t pT = periodOf(target);
    if (pT <= p0)
        return searchFrom(target);
    // Rounding the distance up to whole steps keeps the phase: with every 3, p0 100 and pT 104,
    // aligned is 100 + 2 × 3 = 106.
    const std::int64_t aligned = p0 + ceilDiv(pT - p0, mEvery) * mEvery;
    if (aligned > periodOf(capSerial()))
        return {};
    // If the walk lands on pT, the time of day in target still limits the search; a later period
    // is open from its start.
    return searchFrom(aligned == pT ? target : periodStart(aligned));
}

// Take a 09:00 item every 2 days, an anchor on day 100 and a pending time snoozed to 08:00 on day
// 103. Completion at 08:05 gives 09:00 on day 104; a walk from pending would give day 103 and
// shift the phase.
DateTime RecurrenceRule::following(const DateTime& anchor, const DateTime& pending,
                                   const DateTime& now) const {
    const DateTime after = pending.addSecs(1);
    if (anchor.isEmpty() || !advances())
        return next(after, now, false);
    return next(anchor, std::max(now, after), true);
}

DateTime _tCalCyc(const RecurrenceWords& words, const DateTime& ttTime, int tnEvery,
                  const QString& tcRecurrence, const QString& tsDayDesc, const QString& tsWeekDesc,
                  const QString& tsMonthDesc, const QString& tsYearDesc, const DateTime& tsRefTime,
                  bool tlIncludeBaseTime, const DateTime& now) {
    return RecurrenceRule::parse(words, tnEvery, tcRecurrence, tsDayDesc, tsWeekDesc, tsMonthDesc,
                                 tsYearDesc)
        .next(ttTime, tsRefTime.isEmpty() ? now : tsRefTime, tlIncludeBaseTime);
}

} // namespace ormbel::reminders
