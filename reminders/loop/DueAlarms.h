#pragma once
// Due detection (_vRefreshAlarm): the signed-in user's events whose due time has come and whose
// own in-program line is still open, as the rows of the alarm window (csrAlarm). The entries of
// a due event run at once and complete it, so they run once per occurrence. They run only in the
// session of the event's creator: a SubEvent row of another user's event alarms its user but
// starts nothing there.
#include "core/base/DateTime.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/engine/ReminderWords.h"

#include <QString>
#include <functional>
#include <vector>

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

// One row of csrAlarm, columns in the window's order.
struct AlarmRow {
    bool finished = false; // the window's done mark
    QString subject;
    DateTime nexttime;
    bool IsDeleted = false; // the window's delete mark
    QString AlarmTime;      // " HH:MM" today, " MM/DD/YYYY HH:MM" otherwise, empty for 00:00 today
    QString runexe;
    QString btnIsOk, btnDelete, btnEdit, btnSnooze; // carry the grid's cell buttons
    qint64 rmdid = 0;
    QString user;
    QString ctluser;
    bool FileWasRan = false; // its entries ran in this selection

    friend bool operator==(const AlarmRow&, const AlarmRow&) = default;
};

// The user's own in-program line reads waiting or retry.
bool ownLineOpen(const QString& lostreason, const StatusWords& st, const QString& user);

// The selection rule: the user's unfinished row, due at now, within its start and end, with
// the user's own line open.
bool isAlarmDue(const ReminderRow& row, const StatusWords& st, const QString& user,
                const DateTime& now);

// The due rows as csrAlarm rows, latest nexttime first; nothing runs.
std::vector<AlarmRow> selectDueAlarms(Database& db, const StatusWords& st, const QString& user,
                                      const DateTime& now);

// Runs one entry (the main window's _vRunFile with 1, which tells the user when it fails).
using RunEntry = std::function<void(const QString& entry)>;

// _vRefreshAlarm: selects the due rows, runs the entries of those the user created, and
// completes those events (every relevant line OK, then the finishing rule, then the parent).
std::vector<AlarmRow> _vRefreshAlarm(Database& db, const ReminderWords& words, const QString& user,
                                     const DateTime& now, const RunEntry& run);

} // namespace ormbel::reminders
