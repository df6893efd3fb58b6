#include "reminders/engine/ReminderWords.h"

namespace ormbel::reminders {
namespace {
template <std::size_t N>
std::array<QString, N> wordsOf(const LanguageWords& w, const char* const (&names)[N]) {
    std::array<QString, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = w.word(QLatin1String(names[i]));
    return out;
}
} // namespace

RecurrenceWords RecurrenceWords::from(const LanguageWords& w) {
    static const char* const kUnits[] = {"gMinutes", "gHours",  "gDays",
                                         "gWeeks",   "gMonths", "gYears"};
    static const char* const kWeekdays[] = {"gMonday", "gTuesday",  "gWednesday", "gThursday",
                                            "gFriday", "gSaturday", "gSunday"};
    static const char* const kOrdinals[] = {"gFirst", "gSecond", "gThird", "gFourth", "gFifth"};
    RecurrenceWords r;
    r.units = wordsOf(w, kUnits);
    r.weekdays = wordsOf(w, kWeekdays);
    r.ordinals = wordsOf(w, kOrdinals);
    r.last = w.word(QStringLiteral("gLast"));
    r.day = w.word(QStringLiteral("gDay"));
    return r;
}

StatusWords StatusWords::from(const LanguageWords& w) {
    static const char* const kOutside[] = {
        "gEmail", "gSMS", "gGlobalSMSAC", "gGlobalPhoneAC", "gGlobalFaxAC", "gICQAC", "gMSNAC"};
    StatusWords s;
    s.waiting = w.word(QStringLiteral("gRemindWaiting"));
    s.retry = w.word(QStringLiteral("gRemindRetry"));
    s.ok = w.word(QStringLiteral("gRemindOK"));
    s.cancel = w.word(QStringLiteral("gRemindCancel"));
    s.ormbelUser = w.word(QStringLiteral("gOrmbelUser"));
    s.email = w.word(QStringLiteral("gEmail"));
    s.sms = w.word(QStringLiteral("gSMS"));
    s.outsideKinds = wordsOf(w, kOutside);
    return s;
}

bool StatusWords::isOutsideKind(const QString& kind) const {
    for (const QString& k : outsideKinds)
        if (sameWord(k, kind))
            return true;
    return false;
}

ReminderWords ReminderWords::from(const LanguageWords& w) {
    static const char* const kMonths[] = {"gJan", "gFeb", "gMar", "gApr", "gMay", "gJun",
                                          "gJul", "gAug", "gSep", "gOct", "gNov", "gDec"};
    ReminderWords r;
    r.rec = RecurrenceWords::from(w);
    r.st = StatusWords::from(w);
    r.months = wordsOf(w, kMonths);
    r.alarm = w.word(QStringLiteral("gAlarm"));
    r.birthday = w.word(QStringLiteral("gBirthday"));
    r.anniversary = w.word(QStringLiteral("gAnniversary"));
    r.plsSpecify = w.word(QStringLiteral("gPlsSpecify"));
    r.eventSubject = w.word(QStringLiteral("gEventSubject"));
    r.alarmTime = w.word(QStringLiteral("gAlarmTime"));
    r.eventType = w.word(QStringLiteral("gEventType"));
    r.remindWho = w.word(QStringLiteral("gRemindWho"));
    r.alarmBefore = w.word(QStringLiteral("gAlarmBefore"));
    r.recurrence = w.word(QStringLiteral("gRecurrence"));
    return r;
}

} // namespace ormbel::reminders
