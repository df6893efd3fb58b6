#pragma once
// The main loop's hand-over to the outside mail sender: whether a run is needed
// (_lCheckAlarmMail), and the hand-over itself when the sender is idle.
#include "core/base/DateTime.h"
#include "reminders/engine/ReminderWords.h"

#include <QString>

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

class MailSenderControl;

// A run is needed: the user has an unfinished row, due after the cut-off and not after now,
// within its start and end, whose lines hold an open status word anywhere and name an e-mail
// or SMS recipient anywhere. An empty cut-off (the outbox has not set it yet) needs no run.
bool _lCheckAlarmMail(Database& db, const StatusWords& st, const QString& user,
                      const DateTime& signInTime, const DateTime& now);

struct HandOverResult {
    bool started = false;     // a run was requested and the sender started
    bool changed = false;     // the sender's last run changed rows (the tick's change mark)
    bool startFailed = false; // the sender could not be started: the caller shows gCanNotOpen
};

// Step 8 of the tick. Needs a run and an idle sender (an idle marker in the file, no file, or
// no run since the program started). Rolls on the user's recurring events whose time has
// passed and whose relevant lines all read OK, requests the run, sets sendMailRan and starts
// the sender. A failed start writes an idle marker back, so the next tick tries again.
HandOverResult handOverToSender(Database& db, const ReminderWords& words, const QString& user,
                                const DateTime& signInTime, const DateTime& now, bool& sendMailRan,
                                MailSenderControl& sender);

} // namespace ormbel::reminders
