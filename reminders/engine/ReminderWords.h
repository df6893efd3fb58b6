#pragma once
// The language words the reminder engine reads and writes, taken once from the words in use.
// Stored words are recognised trimmed of blanks and without regard to case (sameWord).
#include "core/base/LanguageWords.h"
#include "core/base/Names.h"

#include <QString>
#include <array>

namespace ormbel::reminders {

inline bool sameWord(const QString& a, const QString& b) {
    return sameName(a, b);
}

// Units, weekdays and the words of a day spec: what the recurrence search reads.
struct RecurrenceWords {
    // gMinutes, gHours, gDays, gWeeks, gMonths, gYears.
    std::array<QString, 6> units;
    // gMonday … gSunday.
    std::array<QString, 7> weekdays;
    // gFirst … gFifth.
    std::array<QString, 5> ordinals;
    QString last; // gLast
    QString day;  // gDay

    static RecurrenceWords from(const LanguageWords& words);
};

// Status and recipient-kind words: what the status lines hold. The mail sender shares them.
struct StatusWords {
    QString waiting; // gRemindWaiting (open)
    QString retry;   // gRemindRetry (open)
    QString ok;      // gRemindOK (done)
    QString cancel;  // gRemindCancel (done)
    QString ormbelUser;
    QString email;
    QString sms;
    // Kinds that are remembered as contacts: gEmail, gSMS and the other outside kinds.
    std::array<QString, 7> outsideKinds;

    static StatusWords from(const LanguageWords& words);
    bool isOutsideKind(const QString& kind) const;
};

// Everything the event record and its save need besides the two groups above.
struct ReminderWords {
    RecurrenceWords rec;
    StatusWords st;
    std::array<QString, 12> months; // gJan … gDec
    QString alarm, birthday, anniversary;
    QString plsSpecify, eventSubject, alarmTime, eventType, remindWho, alarmBefore, recurrence;

    static ReminderWords from(const LanguageWords& words);
};

} // namespace ormbel::reminders
