#pragma once
// The save of the event editor (_lSaveRmd) as an engine: it takes the editor's row and lists,
// validates them, computes the event's times, and writes the row with its SubEvent rows (one
// per other program user among the recipients) and the remembered contacts in one transaction.
#include "core/base/DateTime.h"
#include "core/base/UserError.h"
#include "reminders/engine/EventEdit.h"
#include "reminders/engine/StatusLines.h"

#include <QPair>
#include <QStringList>
#include <vector>

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

// What the editor's list boxes hold when OK is pressed.
struct EditorLists {
    QStringList daily;                      // time items
    QList<QPair<QString, QString>> weekly;  // weekday word, time item
    QList<QPair<QString, QString>> monthly; // day spec, time item
    QList<QPair<QString, QString>> yearly;  // "M/" + day spec, time item
    std::vector<RemindWhoEntry> remindWho;  // kind, name, address
    QStringList runApps;                    // files, web addresses, command lines
};

// Where the editor puts the focus after a refused save.
enum class SaveFocus {
    Subject,
    AlarmYear,
    AlarmMonth,
    AlarmDay,
    EventType,
    RemindWhoPage,
    AlarmBeforeUnit,
    RecurrencePage
};

// A failed input check: "<gPlsSpecify> <field word>", and where the focus goes.
class SaveRefused : public UserError {
public:
    SaveRefused(const QString& text, SaveFocus focus) : UserError(text), mFocus(focus) {}
    SaveFocus focus() const { return mFocus; }

private:
    SaveFocus mFocus;
};

// beforenum × the seconds of the unit word (a month 30 days, a year 365); 0 for another word.
qint64 alarmBeforeSeconds(const RecurrenceWords& words, int beforenum, const QString& beforeunit);

// Saves the event. The alarm, start and end parts are read from `edit`'s nx_, st_ and end_
// columns (the editor's controls), the lists from `lists`. Returns the row's key and leaves
// `edit` as saved. Throws SaveRefused for a failed check, ProgramError("Program error") when the
// edited row is gone; on any failure nothing is written and `edit` is unchanged.
qint64 _lSaveRmd(Database& db, const ReminderWords& words, const QString& gcUserName,
                 const DateTime& now, EventEditRow& edit, const EditorLists& lists);

} // namespace ormbel::reminders
