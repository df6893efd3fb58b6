#pragma once
// The snooze of one event: it becomes due again at now + delay, its lines and `finished` left
// as they are. No widgets.
#include "core/base/DateTime.h"

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

// With an alarm-before the alarm time stays and `snooze` takes up the delay; without one the
// alarm time moves to now + delay and `snooze` becomes 1. An end time not later than the new
// alarm time moves to one second after it. A delay of 0 or less changes nothing. False when the
// row is gone (or the delay is not above 0).
bool snoozeReminder(Database& db, qint64 rmdid, qint64 delaySecs, const DateTime& now);

} // namespace ormbel::reminders
