#pragma once
// The alarm window's marks on csrAlarm rows: kept across a refresh, applied to `reminder` when
// the window closes. No widgets.
#include "core/base/DateTime.h"
#include "reminders/engine/ReminderWords.h"
#include "reminders/loop/DueAlarms.h"

#include <vector>

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

// Neither done nor marked for deletion.
inline bool isOpenRow(const AlarmRow& row) {
    return !row.finished && !row.IsDeleted;
}

// Gives each new row the marks of the old row of the same event that carried a mark: the
// deletion mark always, the done mark only while the row shows the same occurrence.
void carryMarks(const std::vector<AlarmRow>& before, std::vector<AlarmRow>& after);

// Applies the marks in cursor order, in one transaction, each on the row as stored:
// deletion (which wins over done) updates the parent of a SubEvent, deletes the row and its
// SubEvent rows; done sets the user's own line OK and runs the finishing rule, then mirrors
// the status into the parent. A done mark changes nothing on a row whose entries ran, on a row
// deleted meanwhile, and on a row that no longer stands due at the occurrence the window
// showed (ticked elsewhere, rolled on, snoozed or saved since). Returns the number of marked
// rows.
int applyAlarmMarks(Database& db, const ReminderWords& words, const QString& user,
                    const std::vector<AlarmRow>& rows, const DateTime& now);

} // namespace ormbel::reminders
