#include "reminders/loop/DueAlarms.h"

#include "core/base/Names.h"
#include "core/storage/Database.h"
#include "reminders/engine/CommaList.h"
#include "reminders/engine/Finishing.h"
#include "reminders/engine/StatusLines.h"

#include <algorithm>

namespace ormbel::reminders {
namespace {

const QString kSep = QStringLiteral(" : ");

QString alarmTimeOf(const DateTime& next, const DateTime& now) {
    const QString text = next.date() == now.date()
                             ? QStringLiteral("%1:%2")
                                   .arg(next.hour(), 2, 10, QLatin1Char('0'))
                                   .arg(next.minute(), 2, 10, QLatin1Char('0'))
                             : next.toText();
    if (text == QLatin1String("00:00"))
        return {}; // an all-day event of today
    return QLatin1Char(' ') + text;
}

AlarmRow alarmRowOf(const ReminderRow& r, const DateTime& now) {
    AlarmRow a;
    a.finished = r.finished;
    a.subject = r.subject;
    a.nexttime = r.nexttime;
    a.AlarmTime = alarmTimeOf(r.nexttime, now);
    a.runexe = r.runexe;
    a.rmdid = r.rmdid;
    a.user = r.user;
    a.ctluser = r.ctluser;
    return a;
}

// Marks every relevant line done and applies the finishing rule, on the row as stored.
void completeAfterRun(Database& db, const ReminderWords& words, qint64 rmdid, const DateTime& now) {
    Transaction tx(db);
    const auto stored = ReminderTable::load(db, rmdid);
    if (!stored) {
        tx.commit(); // removed meanwhile: its alarm row still shows
        return;
    }
    ReminderTable::updateFields(
        db, rmdid,
        {{QStringLiteral("finished"), 0},
         {QStringLiteral("snooze"), 0},
         {QStringLiteral("lostreason"),
          _cSetRemindWhoStatusAll(stored->lostreason, words.st.ok, words.st, stored->user)}});
    _vRefreshFinished(db, words, rmdid, true, now);
    _vChangeParentStatus(db, words.st, rmdid, ParentAction::Chg);
    tx.commit();
}

} // namespace

bool ownLineOpen(const QString& lostreason, const StatusWords& st, const QString& user) {
    for (const QString& line : statusLinesOf(lostreason)) {
        if (!isProgramUserLine(line, st) || !sameName(line.section(QLatin1Char(','), 1, 1), user))
            continue;
        const qsizetype sep = line.indexOf(kSep);
        const QString status = sep < 0 ? QString() : trimBlanks(line.mid(sep + kSep.size()));
        if (sameWord(status, st.waiting) || sameWord(status, st.retry))
            return true;
    }
    return false;
}

bool isAlarmDue(const ReminderRow& r, const StatusWords& st, const QString& user,
                const DateTime& now) {
    return !r.finished && r.nexttime.isValid() && r.dueTime() <= now && sameName(r.user, user) &&
           r.starttime <= r.nexttime && (r.endtime.isEmpty() || r.nexttime <= r.endtime) &&
           ownLineOpen(r.lostreason, st, user);
}

std::vector<AlarmRow> selectDueAlarms(Database& db, const StatusWords& st, const QString& user,
                                      const DateTime& now) {
    // The table narrows by user and time; the rule itself decides each row.
    const auto rows = ReminderTable::select(
        db,
        QStringLiteral("finished = 0 AND (user = ? OR norm(user) = ?) AND nexttime <> '' "
                       "AND datetime(nexttime, (snooze - beforesec) || ' seconds') <= ?"),
        {user, normName(user), now.toStorage()});
    std::vector<AlarmRow> out;
    for (const ReminderRow& r : rows)
        if (isAlarmDue(r, st, user, now))
            out.push_back(alarmRowOf(r, now));
    std::stable_sort(out.begin(), out.end(),
                     [](const AlarmRow& a, const AlarmRow& b) { return a.nexttime > b.nexttime; });
    return out;
}

std::vector<AlarmRow> _vRefreshAlarm(Database& db, const ReminderWords& words, const QString& user,
                                     const DateTime& now, const RunEntry& run) {
    std::vector<AlarmRow> rows = selectDueAlarms(db, words.st, user, now);
    for (AlarmRow& a : rows) {
        if (trimBlanks(a.runexe).isEmpty() || !sameName(a.ctluser, user))
            continue;
        for (const QString& item : splitCommaList(a.runexe)) {
            const QString entry = item.trimmed();
            if (!entry.isEmpty() && run)
                run(entry); // a failing entry tells the user; the others still run
        }
        a.FileWasRan = true;
        completeAfterRun(db, words, a.rmdid, now);
    }
    return rows;
}

} // namespace ormbel::reminders
