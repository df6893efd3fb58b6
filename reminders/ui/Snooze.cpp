/*
 * Moves one reminder's due time inside a single transaction, so the row is read and written back
 * as one unit.
 */
#include "reminders/ui/Snooze.h"

#include "core/storage/Database.h"
#include "reminders/engine/ReminderRow.h"

namespace ormbel::reminders {

bool snoozeReminder(Database& db, qint64 rmdid, qint64 delaySecs, const DateTime& now) {
    if (delaySecs <= 0)
        return false;
    Transaction tx(db);
    auto row = ReminderTable::load(db, rmdid);
    if (!row) {
        tx.commit();
        return false;
    }
    const DateTime due = now.addSecs(delaySecs);
    if (row->beforesec > 0 && row->nexttime.isValid()) {
        // nexttime + snooze − beforesec = due
        row->snooze = row->nexttime.secsTo(due) + row->beforesec;
    } else {
        row->nexttime = due;
        row->snooze = 1;
    }
    if (row->endtime.isValid() && row->endtime <= row->nexttime)
        row->endtime = row->nexttime.addSecs(1);
    ReminderTable::updateFields(db, *row, {"nexttime", "snooze", "endtime"});
    tx.commit();
    return true;
}

} // namespace ormbel::reminders
