#include "reminders/daylists/DayLists.h"

#include "core/base/Names.h"
#include "core/storage/Database.h"
#include "reminders/engine/StatusLines.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace ormbel::reminders {
namespace {

// An event counts only while its pending time lies within its start and end.
bool inValidity(const ReminderRow& r) {
    return r.nexttime.isValid() && r.starttime <= r.nexttime &&
           (r.endtime.isEmpty() || r.nexttime <= r.endtime);
}

// "HH:MM" of an occurrence; empty for 00:00, an all-day occurrence. Built once per minute.
QString alarmTimeOf(const DateTime& t) {
    static const std::vector<QString> texts = [] {
        std::vector<QString> v(24 * 60);
        for (int m = 1; m < 24 * 60; ++m)
            v[m] = QStringLiteral("%1:%2")
                       .arg(m / 60, 2, 10, QLatin1Char('0'))
                       .arg(m % 60, 2, 10, QLatin1Char('0'));
        return v;
    }();
    return texts[t.secondOfDay() / 60];
}

EventListRow storedRow(const ReminderRow& r) {
    EventListRow e;
    e.finished = r.finished;
    e.subject = r.subject;
    e.rmdid = r.rmdid;
    e.nexttime = r.nexttime;
    e.OldTime = r.nexttime;
    e.cldtime = r.nexttime;
    e.OldSnooze = r.snooze;
    e.every = r.every;
    e.recurrence = r.recurrence;
    e.daydesc = r.daydesc;
    e.weekdesc = r.weekdesc;
    e.monthdesc = r.monthdesc;
    e.yeardesc = r.yeardesc;
    e.oldfinished = r.finished;
    e.lostreason = r.lostreason;
    e.OldLostReason = r.lostreason;
    e.user = r.user;
    e.ctluser = r.ctluser;
    e.storedLostReason = r.lostreason;
    e.starttime = r.starttime;
    return e;
}

// What an expanded occurrence shows, by its place against the event's pending occurrence:
// earlier ones are done, the pending one is the event itself, later ones are open.
struct OccurrenceLook {
    QString done, open;

    EventListRow row(const ReminderRow& r, const DateTime& t) const {
        EventListRow e = storedRow(r);
        e.nexttime = t;
        e.cldtime = t;
        if (t < r.nexttime) {
            e.finished = true;
            e.lostreason = done;
            e.OldTime = t;
        } else if (t == r.nexttime) {
            e.OldTime = t;
        } else {
            e.finished = false;
            e.lostreason = open;
            e.OldTime = r.nexttime;
        }
        e.oldfinished = e.finished;
        e.OldLostReason = e.lostreason;
        return e;
    }
};

// Most events of a user carry the same lines, so each distinct text is rewritten once.
class LookCache {
public:
    explicit LookCache(const StatusWords& st) : mSt(st) {}
    OccurrenceLook of(const ReminderRow& r) {
        auto it = mLooks.find(r.lostreason);
        if (it == mLooks.end())
            it = mLooks.insert(r.lostreason,
                               {_cSetRemindWhoStatusAll(r.lostreason, mSt.ok, mSt, r.user),
                                _cSetRemindWhoStatusAll(r.lostreason, mSt.waiting, mSt, r.user)});
        return *it;
    }

private:
    const StatusWords& mSt;
    QHash<QString, OccurrenceLook> mLooks; // the rows are all one user's
};

// Rules repeat among a user's events (daily at the same time, the same weekdays): each distinct
// rule is parsed once per build.
class RuleCache {
public:
    explicit RuleCache(const RecurrenceWords& words) : mWords(words) {}
    // Valid until the next call.
    const RecurrenceRule& of(const ReminderRow& r) {
        const QChar sep(0x1f); // never typed into a rule
        const QString key = QString::number(r.every) + sep + r.recurrence + sep + r.daydesc + sep +
                            r.weekdesc + sep + r.monthdesc + sep + r.yeardesc;
        auto it = mRules.constFind(key);
        if (it == mRules.constEnd())
            it = mRules.insert(key, RecurrenceRule::parse(mWords, r.every, r.recurrence, r.daydesc,
                                                          r.weekdesc, r.monthdesc, r.yeardesc));
        return *it;
    }

private:
    const RecurrenceWords& mWords;
    QHash<QString, RecurrenceRule> mRules;
};

// By occurrence, then event; one move per row.
void sortByOccurrence(std::vector<EventListRow>& rows) {
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const EventListRow &x = rows[a], &y = rows[b];
        return x.cldtime != y.cldtime ? x.cldtime < y.cldtime : x.rmdid < y.rmdid;
    });
    std::vector<EventListRow> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace

std::vector<DateTime> occurrencesIn(const RecurrenceRule& rule, const DateTime& anchor,
                                    const DateTime& from, const DateTime& to,
                                    const DateTime& endtime) {
    std::vector<DateTime> out;
    if (!rule.advances() || anchor.isEmpty())
        return out;
    DateTime t = rule.next(anchor, std::max(anchor, from), true);
    while (t.isValid() && t < to && (endtime.isEmpty() || t <= endtime)) {
        out.push_back(t);
        const DateTime after = t.addSecs(1);
        const DateTime n = rule.next(after, after, true);
        if (n.isValid() && n <= t)
            break; // a search that does not advance would repeat forever
        t = n;
    }
    return out;
}

DayLists buildDayLists(const std::vector<ReminderRow>& rows, const ReminderWords& words,
                       const QString& user, const DateTime& now) {
    const DateTime today = now.startOfDay();
    const DateTime tomorrow = today.addDays(1);
    const DateTime afterTomorrow = today.addDays(2);
    const QString me = normName(user);

    // The user's rows that count; a user's rows mostly spell the name alike, so each spelling
    // is compared once.
    QHash<QString, bool> spelling;
    std::vector<const ReminderRow*> mine;
    mine.reserve(rows.size());
    for (const ReminderRow& r : rows) {
        auto it = spelling.constFind(r.user);
        if (it == spelling.constEnd())
            it = spelling.insert(r.user, normName(r.user) == me);
        if (*it && inValidity(r))
            mine.push_back(&r);
    }

    // The occurrences of each recurring row in the two days, found before any row is built.
    struct Expansion {
        const ReminderRow* row;
        std::vector<DateTime> times;
    };
    std::vector<Expansion> expansions;
    std::size_t listed = 0;
    RuleCache ruleOf(words.rec);
    for (const ReminderRow* r : mine) {
        if (r->nexttime >= today && r->nexttime < afterTomorrow)
            ++listed;
        if (r->recurrence.isEmpty() || !(r->starttime < afterTomorrow) ||
            (r->endtime.isValid() && r->endtime < today))
            continue;
        const RecurrenceRule& rule = ruleOf.of(*r);
        if (!rule.advances())
            continue; // treated as a one-time event: its stored row is all there is
        const DateTime anchor = r->starttime.isValid() ? r->starttime : r->nexttime;
        auto times = occurrencesIn(rule, anchor, today, afterTomorrow, r->endtime);
        listed += times.size();
        if (!times.empty())
            expansions.push_back({r, std::move(times)});
    }

    DayLists out;
    out.today.reserve(listed);
    out.tomorrow.reserve(listed);
    for (const ReminderRow* r : mine) {
        if (r->nexttime >= today && r->nexttime < afterTomorrow)
            (r->nexttime < tomorrow ? out.today : out.tomorrow).push_back(storedRow(*r));
        if (!r->finished && r->dueTime() <= now) {
            out.lost.push_back(storedRow(*r));
            out.lost.back().cldtime = {};
        }
    }
    LookCache looks(words.st);
    for (const Expansion& x : expansions) {
        const OccurrenceLook look = looks.of(*x.row);
        for (const DateTime& t : x.times) {
            // The stored row already stands for its own occurrence: one row per instant.
            if (t != x.row->nexttime)
                (t < tomorrow ? out.today : out.tomorrow).push_back(look.row(*x.row, t));
        }
    }

    for (auto* list : {&out.today, &out.tomorrow}) {
        sortByOccurrence(*list);
        for (EventListRow& e : *list)
            e.AlarmTime = alarmTimeOf(e.cldtime);
    }
    QSet<qint64> inToday;
    for (const EventListRow& e : out.today)
        inToday.insert(e.rmdid);
    for (EventListRow& e : out.tomorrow)
        e.IsToday = inToday.contains(e.rmdid);
    std::stable_sort(
        out.lost.begin(), out.lost.end(), [](const EventListRow& a, const EventListRow& b) {
            return a.nexttime != b.nexttime ? a.nexttime > b.nexttime : a.rmdid < b.rmdid;
        });
    return out;
}

std::vector<ReminderRow> dayListCandidates(Database& db, const QString& user, const DateTime& now) {
    const DateTime today = now.startOfDay();
    const DateTime afterTomorrow = today.addDays(2);
    // Text comparisons work on the stored form, which sorts like the date-times it holds.
    return ReminderTable::select(
        db,
        QStringLiteral(
            "(user = ? OR norm(user) = ?) AND nexttime <> '' AND nexttime >= starttime "
            "AND (endtime = '' OR nexttime <= endtime) AND ("
            " (recurrence <> '' AND starttime < ? AND (endtime = '' OR endtime >= ?))"
            " OR (nexttime >= ? AND nexttime < ?)"
            " OR (finished = 0 AND datetime(nexttime, (snooze - beforesec) || ' seconds') <= ?))"),
        {user, normName(user), afterTomorrow.toStorage(), today.toStorage(), today.toStorage(),
         afterTomorrow.toStorage(), now.toStorage()});
}

DayLists _vRefreshRmdSum(Database& db, const ReminderWords& words, const QString& user,
                         const DateTime& now) {
    return buildDayLists(dayListCandidates(db, user, now), words, user, now);
}

} // namespace ormbel::reminders
