#pragma once
// Recurrence rules and the search for an event's next occurrence (_tCalCyc).
//
// A rule is a unit word, an interval `every` and the one descriptor list of its unit. The search
// gives the first occurrence not earlier than a reference time, counting from a start. It is a
// pure function of its arguments and the words in use. Instead of walking period by period it
// jumps straight to the period that holds the reference: the periods the walk visits are exactly
// the start's period plus whole multiples of `every`, so the result is the same.
#include "core/base/DateTime.h"
#include "reminders/engine/DateRules.h"
#include "reminders/engine/ReminderWords.h"

#include <vector>

namespace ormbel::reminders {

enum class Unit { None, Minutes, Hours, Days, Weeks, Months, Years };

// The unit a stored word names (trimmed, without regard to case), or Unit::None.
Unit unitOf(const RecurrenceWords& words, const QString& recurrence);

// A search gives up after this many periods without a candidate. Each bound covers a whole
// cycle of the calendar for the unit (400 years), so a rule that has any occurrence at all
// always finds it: a yearly fifth Monday of February or 29 February across 2100 pass.
int emptyPeriodBound(Unit unit);

// Results after 9999-12-31 23:59:59 count as none: the stored form has four-digit years.
DateTime latestOccurrence();

class RecurrenceRule {
public:
    RecurrenceRule() = default;
    // Parses the descriptor of the unit only; the other three are not read.
    static RecurrenceRule parse(const RecurrenceWords& words, int every, const QString& recurrence,
                                const QString& daydesc, const QString& weekdesc,
                                const QString& monthdesc, const QString& yeardesc);

    Unit unit() const { return mUnit; }
    int every() const { return mEvery; }
    // False for a rule that cannot advance (no unit word, `every` below 1): such a rule is a
    // one-time event at its `nexttime`.
    bool advances() const { return mUnit != Unit::None && mEvery >= 1; }

    // The first occurrence not earlier than ref, searching from ttTime. ttTime itself counts
    // only when includeBase is set and the unit is a list unit. Minute and hour rules stay on
    // the grid of ttTime (seconds dropped) plus whole steps. A rule that cannot advance gives
    // ttTime (plus one second when includeBase is clear); a rule without any occurrence, or an
    // empty ttTime, gives the empty date-time.
    DateTime next(const DateTime& ttTime, const DateTime& ref, bool includeBase) const;

    // Where a completed event moves on to: the first occurrence of the walk from anchor (the
    // event's starttime) after pending and not earlier than now. A pending time that a snooze
    // moved off the walk does not move the walk: minute and hour rules stay on the start's
    // grid, and an `every` above 1 keeps its phase, so what fires is what the day lists show.
    // Without an anchor the walk starts just after pending.
    DateTime following(const DateTime& anchor, const DateTime& pending, const DateTime& now) const;

private:
    struct Item {
        int weekday = 0; // weeks: Monday = 1 … Sunday = 7
        int month = 0;   // years: 1..12
        DaySpec spec;    // months, years
        int second = 0;  // second of the day
    };

    std::int64_t periodOf(std::int64_t serial) const;
    std::int64_t periodStart(std::int64_t period) const; // serial of its first second
    // The earliest candidate of the period not earlier than t, or -1.
    std::int64_t candidateIn(std::int64_t period, std::int64_t t) const;
    DateTime searchFrom(std::int64_t t) const;

    Unit mUnit = Unit::None;
    int mEvery = 0;
    std::vector<Item> mItems; // days: sorted by second
};

// The search with its parameters as stored; see RecurrenceRule::next. An empty tsRefTime
// reads as now (the caller's clock, so the search itself stays pure).
DateTime _tCalCyc(const RecurrenceWords& words, const DateTime& ttTime, int tnEvery,
                  const QString& tcRecurrence, const QString& tsDayDesc, const QString& tsWeekDesc,
                  const QString& tsMonthDesc, const QString& tsYearDesc, const DateTime& tsRefTime,
                  bool tlIncludeBaseTime, const DateTime& now = {});

} // namespace ormbel::reminders
