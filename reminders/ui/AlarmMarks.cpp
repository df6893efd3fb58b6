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
                row.finished = old.finished;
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
        const auto stored = ReminderTable::load(db, row.rmdid);
        if (!stored)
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
