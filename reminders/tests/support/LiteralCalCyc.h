#pragma once
// The step-by-step search exactly as the rules describe it: one pass per occurrence (one per
// step for minute and hour rules), every descriptor read again on every pass. Slow on long
// gaps; the oracle that the fast search must match.
#include "core/base/DateTime.h"
#include "reminders/engine/ReminderWords.h"

namespace ormbel::reminders::testing {

DateTime literalCalCyc(const RecurrenceWords& words, const DateTime& ttTime, int every,
                       const QString& recurrence, const QString& daydesc, const QString& weekdesc,
                       const QString& monthdesc, const QString& yeardesc, const DateTime& ref,
                       bool includeBase);

} // namespace ormbel::reminders::testing
