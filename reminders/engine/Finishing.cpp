/*
 * Decides whether an event row is done, rolls a recurring one to its next time, and keeps SubEvent
 * rows and their parent in agreement. applyRefreshFinished works on the row in memory;
 * _vRefreshFinished wraps it with a load and a partial write. _vChangeParentStatus carries changes
 * upwards through two texts, remindwho and lostreason. It reads the SubEvent as stored, so a new
 * status has to be written before a Chg call.
 */
#include "reminders/engine/Finishing.h"

#include "core/storage/Database.h"
#include "reminders/engine/Recurrence.h"
#include "reminders/engine/StatusLines.h"

namespace ormbel::reminders {

bool isRecurring(const ReminderRow& row, const RecurrenceWords& words) {
    return unitOf(words, row.recurrence) != Unit::None && row.every >= 1;
}

bool applyRefreshFinished(ReminderRow& row, const ReminderWords& words, const DateTime& now,
                          bool canSkipToNextTime) {
    // The copy lets the return value compare whole rows, so assigning values that were already
    // there reports no change and causes no write.
    const ReminderRow before = row;
    if (!_lIsFinished(row.lostreason, words.st, row.user)) {
        row.finished = false;
        row.snooze = 0;
    } else if (isRecurring(row, words.rec)) {
        // Without permission to skip, a finished recurring row is left exactly as it is, snooze
        // included.
        if (canSkipToNextTime) {
            // starttime is the anchor and nexttime only a lower limit: a daily 09:00 event snoozed
            // to 09:20 and completed at 09:30 goes to 09:00 the next day, not to 09:20.
            const DateTime next =
                RecurrenceRule::parse(words.rec, row.every, row.recurrence, row.daydesc,
                                      row.weekdesc, row.monthdesc, row.yeardesc)
                    .following(row.starttime, row.nexttime, now);
            row.snooze = 0;
            if (next.isEmpty()) {
                // No occurrence left: keep the last one, done, rather than lose the row.
                row.finished = true;
            } else {
                // The lines go back to waiting together with the new time; left closed, they would
                // make the next refresh find the row finished again and skip an occurrence.
                row.nexttime = next;
                row.finished = false;
                row.lostreason =
                    _cSetRemindWhoStatusAll(row.lostreason, words.st.waiting, words.st, row.user);
            }
        }
    } else {
        row.finished = true;
        row.snooze = 0;
    }
    return !(row == before);
}

bool _vRefreshFinished(Database& db, const ReminderWords& words, qint64 rmdid,
                       bool tlCanSkipToNextTime, const DateTime& now) {
    Transaction tx(db);
    auto row = ReminderTable::load(db, rmdid);
    if (!row) {
        tx.commit(); // nothing written; an enclosing change may go on
        return false;
    }
    // These are the four fields the rule can touch; subject, remindwho and the rest stay as
    // stored.
    if (applyRefreshFinished(*row, words, now, tlCanSkipToNextTime))
        ReminderTable::updateFields(db, *row, {"nexttime", "finished", "snooze", "lostreason"});
    tx.commit();
    return true;
}

void _vDelSubEventNotInRemindwho(Database& db, const StatusWords& words, qint64 tnParentId,
                                 const QString& tsRemindWho) {
    const auto named = parseRemindWho(tsRemindWho);
    Transaction tx(db);
    // select returns a complete list, so removing rows inside the loop does not disturb the
    // reading. If named has no entry, every SubEvent of the parent goes.
    for (const ReminderRow& sub :
         ReminderTable::select(db, QStringLiteral("parentid = ?"), {tnParentId})) {
        const RemindWhoEntry entry = RemindWhoEntry::parse(sub.remindwho);
        bool kept = false;
        for (const RemindWhoEntry& e : named)
            kept = kept || e.sameRecipient(entry, words);
        if (!kept)
            ReminderTable::remove(db, sub.rmdid);
    }
    tx.commit();
}

void _vDelSubEventall(Database& db, qint64 tnParentId) {
    if (tnParentId == 0)
        return; // 0 marks the rows that are no SubEvent
    db.exec(QStringLiteral("DELETE FROM reminder WHERE parentid = ?"), {tnParentId});
}

std::optional<ParentAction> parentActionOf(const QString& tcAction) {
    if (sameWord(tcAction, QStringLiteral("Del")))
        return ParentAction::Del;
    if (sameWord(tcAction, QStringLiteral("Chg")))
        return ParentAction::Chg;
    return std::nullopt;
}

void _vChangeParentStatus(Database& db, const StatusWords& words, qint64 tnSubRmdid,
                          ParentAction action) {
    Transaction tx(db);
    const auto sub = ReminderTable::load(db, tnSubRmdid);
    // A missing row, a row that is no SubEvent and a missing parent all end in the same empty
    // result.
    const auto parent =
        sub && sub->parentid != 0 ? ReminderTable::load(db, sub->parentid) : std::nullopt;
    if (!parent) {
        tx.commit(); // nothing written; an enclosing change may go on
        return;
    }
    QString remindwho = parent->remindwho;
    QString lostreason = parent->lostreason;
    if (action == ParentAction::Del) {
        if (!sub->remindwho.isEmpty()) {
            // Removing the entry with its comma first closes the gap: A,B,C without B becomes A,C.
            // The second call catches a last entry with no comma after it.
            remindwho.remove(sub->remindwho + QLatin1Char(','), Qt::CaseInsensitive);
            remindwho.remove(sub->remindwho, Qt::CaseInsensitive);
        }
        // By recipient, so a parent line whose status differs from the SubEvent's goes too.
        lostreason = removeRecipientLines(lostreason, RemindWhoEntry::parse(sub->remindwho), words);
    } else {
        // The text is cut at its colons: "Ann: x" plus a line break gives who Ann and status x.
        // Anything after a second colon is dropped.
        const QString who = sub->lostreason.section(QLatin1Char(':'), 0, 0).trimmed();
        QString status = sub->lostreason.section(QLatin1Char(':'), 1, 1);
        status.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        lostreason = _cSetRemindWhoStatus(lostreason, who, trimBlanks(status), words);
    }
    if (remindwho != parent->remindwho || lostreason != parent->lostreason)
        ReminderTable::updateFields(
            db, parent->rmdid,
            {{QStringLiteral("remindwho"), remindwho}, {QStringLiteral("lostreason"), lostreason}});
    tx.commit();
}

} // namespace ormbel::reminders
