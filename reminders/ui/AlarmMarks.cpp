#include "reminders/ui/AlarmMarks.h"

#include "core/storage/Database.h"
#include "reminders/engine/Finishing.h"
#include "reminders/engine/StatusLines.h"

namespace ormbel::reminders {

void carryMarks(const std::vector<AlarmRow>& before, std::vector<AlarmRow>& after) {
    for (const AlarmRow& old : before) {
        if (isOpenRow(old))
            continue;
        for (AlarmRow& row : after)
            if (row.rmdid == old.rmdid) {
                // Deletion is for the event; done only for the occurrence that was marked.
                row.finished = old.finished && row.nexttime == old.nexttime;
                row.IsDeleted = old.IsDeleted;
            }
    }
}

int applyAlarmMarks(Database& db, const ReminderWords& words, const QString& user,
                    const std::vector<AlarmRow>& rows, const DateTime& now) {
    int processed = 0;
    Transaction tx(db);
    for (const AlarmRow& row : rows) {
        if (isOpenRow(row))
            continue;
        ++processed;
        if (row.IsDeleted) {
            _vChangeParentStatus(db, words.st, row.rmdid, ParentAction::Del);
            ReminderTable::remove(db, row.rmdid);
            _vDelSubEventall(db, row.rmdid);
            continue;
        }
        if (row.FileWasRan)
            continue; // completed when its entries ran
        // Only while the stored row still stands at the occurrence the window showed, still
        // due and open for the user: ticked elsewhere, rolled on, snoozed or saved since, that
        // occurrence is settled, and the mark must not complete the next one.
        const auto stored = ReminderTable::load(db, row.rmdid);
        if (!stored || stored->nexttime != row.nexttime ||
            !isAlarmDue(*stored, words.st, user, now))
            continue;
        const QString own = words.st.ormbelUser + QLatin1Char(',') + user + QLatin1Char(',');
        ReminderTable::updateFields(
            db, row.rmdid,
            {{QStringLiteral("lostreason"),
              _cSetRemindWhoStatus(stored->lostreason, own, words.st.ok, words.st)}});
        _vRefreshFinished(db, words, row.rmdid, true, now);
        _vChangeParentStatus(db, words.st, row.rmdid, ParentAction::Chg);
    }
    tx.commit();
    return processed;
}

} // namespace ormbel::reminders
