/*
 * Decides whether one user's due reminders still need an e-mail or SMS and, if so, hands them to
 * the outside sender. The row check comes first, so the sender's state is asked for only when
 * there is work. If the sender is idle, served recurring rows are moved on and committed, then the
 * request is written, and the program is started last. The caller keeps sendMailRan between calls,
 * and it decides how a state that isn't idle is judged.
 */
#include "reminders/loop/MailHandOver.h"

#include "core/base/Names.h"
#include "core/storage/Database.h"
#include "reminders/engine/Finishing.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/engine/StatusLines.h"
#include "reminders/loop/MailSenderContract.h"

namespace ormbel::reminders {
namespace {

// An empty word must never match: contains() is true for an empty string, so a blank status word
// would otherwise make every row look open. The search is case-sensitive, so the caller passes the
// text already in upper case.
bool holdsWord(const QString& upperText, const QString& word) {
    const QString w = normName(word);
    return !w.isEmpty() && upperText.contains(w);
}

} // namespace

bool _lCheckAlarmMail(Database& db, const StatusWords& st, const QString& user,
                      const DateTime& signInTime, const DateTime& now) {
    if (signInTime.isEmpty())
        return false;
    // The due time is built in SQL as nexttime plus snooze minus beforesec: 10:00:00 with
    // beforesec 600 and snooze 0 is compared as 09:50:00.
    const auto rows = ReminderTable::select(
        db,
        QStringLiteral("finished = 0 AND (user = ? OR norm(user) = ?) AND nexttime <> '' "
                       "AND datetime(nexttime, (snooze - beforesec) || ' seconds') <= ?"),
        {user, normName(user), now.toStorage()});
    for (const ReminderRow& r : rows) {
        const DateTime due = r.dueTime();
        // The cut-off is exclusive and now is inclusive: a row due exactly at signInTime is
        // skipped, one due exactly at now counts.
        if (!(due <= now && due > signInTime) || r.nexttime < r.starttime ||
            (r.endtime.isValid() && r.nexttime > r.endtime) || !sameName(r.user, user))
            continue;
        const QString lines = r.lostreason.toUpper();
        // The two searches are independent, so a program user's waiting line beside an e-mail line
        // that already reads OK is enough to ask for a run.
        if ((holdsWord(lines, st.waiting) || holdsWord(lines, st.retry)) &&
            (holdsWord(lines, st.email) || holdsWord(lines, st.sms)))
            return true;
    }
    return false;
}

HandOverResult handOverToSender(Database& db, const ReminderWords& words, const QString& user,
                                const DateTime& signInTime, const DateTime& now, bool& sendMailRan,
                                MailSenderControl& sender) {
    HandOverResult result;
    if (!_lCheckAlarmMail(db, words.st, user, signInTime, now))
        return result;
    const SenderFileState state = sender.state();
    // While sendMailRan is false even Pending or Unreadable passes, so a request left in the file
    // by an earlier session can't block the hand-over for good.
    const bool idle = state == SenderFileState::Changed || state == SenderFileState::NotChanged ||
                      state == SenderFileState::Missing || !sendMailRan;
    if (!idle)
        return result;

    {
        // Recurring events already served in full move on before the sender looks at them.
        Transaction tx(db);
        for (const ReminderRow& r : ReminderTable::select(
                 db,
                 QStringLiteral("recurrence <> '' AND every <> 0 AND nexttime <> '' "
                                "AND nexttime < ? AND (user = ? OR norm(user) = ?)"),
                 {now.toStorage(), user, normName(user)}))
            if (isRecurring(r, words.rec) && _lIsOk(r.lostreason, words.st, r.user))
                _vRefreshFinished(db, words, r.rmdid, true, now);
        // Committed before the request goes out, because the sender is a separate process and
        // should find the rows already rolled on.
        tx.commit();
    }

    // Uses the state read before request() replaces the marker; read afterwards, the file would no
    // longer tell of the last run's changes.
    result.changed = state == SenderFileState::Changed;
    if (!sender.request(user, signInTime))
        return result; // nothing requested: no run starts, and the next tick tries again
    // Set before the start is tried, so from here on the file alone decides whether the sender is
    // idle. That is why a failed start must put a marker back: the request just written would read
    // as Pending and hold up every later call.
    sendMailRan = true;
    if (sender.start()) {
        result.started = true;
    } else {
        result.startFailed = true;
        sender.markIdle(false);
    }
    return result;
}

} // namespace ormbel::reminders
