#pragma once
// Finishing and rolling events on, and keeping SubEvent rows in step with their parents.
//
// A row is finished when no line relevant to the row's own user is open. A one-time row then
// stays finished; a recurring row rolls on to its next occurrence with its relevant lines
// waiting again. Every change reads the row as stored and writes it inside one transaction, so
// a line that the mail sender changed meanwhile is never overwritten by an old copy.
#include "core/base/DateTime.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/engine/ReminderWords.h"

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

// A recurring row: a unit word and an `every` of at least 1. Anything else is one-time.
bool isRecurring(const ReminderRow& row, const RecurrenceWords& words);

// Applies the finishing rule to a row in memory; true when anything changed. With
// canSkipToNextTime a finished recurring row moves to the first occurrence of its walk from
// `starttime` after its `nexttime` and not earlier than now (a snoozed `nexttime` goes back to
// the rule's own times); when the rule has none left it is marked finished instead.
bool applyRefreshFinished(ReminderRow& row, const ReminderWords& words, const DateTime& now,
                          bool canSkipToNextTime);

// _vRefreshFinished on the stored row; false when the row is gone.
bool _vRefreshFinished(Database& db, const ReminderWords& words, qint64 rmdid,
                       bool tlCanSkipToNextTime, const DateTime& now);

// Deletes the SubEvent rows of the parent whose user `tsRemindWho` no longer names.
void _vDelSubEventNotInRemindwho(Database& db, const StatusWords& words, qint64 tnParentId,
                                 const QString& tsRemindWho);
// Deletes every SubEvent row of the parent.
void _vDelSubEventall(Database& db, qint64 tnParentId);

enum class ParentAction { Del, Chg };
// "Del" or "Chg" (trimmed, any case); anything else is no action.
std::optional<ParentAction> parentActionOf(const QString& tcAction);

// When the row is a SubEvent, updates its parent: Del (before the row is deleted) removes the
// user's entry and line from the parent; Chg (after its status changed) mirrors the status
// into the parent's line for that user. Any other row changes nothing.
void _vChangeParentStatus(Database& db, const StatusWords& words, qint64 tnSubRmdid,
                          ParentAction action);

} // namespace ormbel::reminders
