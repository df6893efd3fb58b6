#pragma once
// The Today, Tomorrow and Lost lists of the signed-in user (_vRefreshRmdSum).
//
// Today and Tomorrow hold the stored rows dated on that day plus every occurrence of each
// recurring event on it. The occurrences are those of the walk from the event's starttime, as
// the month model walks, so the lists show exactly what will fire, also for an `every` above 1.
// Lost holds the unfinished events that are due. Rows of other users never appear.
#include "core/base/DateTime.h"
#include "reminders/daylists/EventListRow.h"
#include "reminders/engine/Recurrence.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/engine/ReminderWords.h"

#include <vector>

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

// The occurrences of a rule in [from, to) and not after a set endtime, walking from anchor.
// One search from the anchor gives the walk's first occurrence not earlier than `from`, so the
// walk starts there instead of at the anchor. A rule that cannot advance has none.
std::vector<DateTime> occurrencesIn(const RecurrenceRule& rule, const DateTime& anchor,
                                    const DateTime& from, const DateTime& to,
                                    const DateTime& endtime);

// The lists from rows already read (any user's; only `user`'s are taken).
DayLists buildDayLists(const std::vector<ReminderRow>& rows, const ReminderWords& words,
                       const QString& user, const DateTime& now);

// The user's rows that can appear in one of the lists at `now`: a superset that
// buildDayLists narrows exactly.
std::vector<ReminderRow> dayListCandidates(Database& db, const QString& user, const DateTime& now);

// _vRefreshRmdSum's engine: reads the table and builds the three lists.
DayLists _vRefreshRmdSum(Database& db, const ReminderWords& words, const QString& user,
                         const DateTime& now);

} // namespace ormbel::reminders
