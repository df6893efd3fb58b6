#pragma once
// The pieces of a recurrence descriptor and the date helpers of the recurrence search: time
// items, day specs (a day number, the last day, or an ordinal and a weekday) and weekdays in
// Sunday-to-Saturday weeks. Pure functions of their arguments and the words in use.
#include "reminders/engine/ReminderWords.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ormbel::reminders {

// A time item "H:M" (hours 0–23, minutes 0–59, one or two digits each) as seconds of the day;
// an all-blank item is 00:00. Anything else gives no value.
std::optional<int> parseTimeItem(const QString& item);

// How a day spec names its day in a month, parsed once.
struct DaySpec {
    enum class Kind { None, DayNumber, LastDay, NthWeekday };
    Kind kind = Kind::None;
    int number = 0;  // DayNumber: 1..31; NthWeekday: 1..5, or -1 for the last
    int weekday = 0; // NthWeekday: Monday = 1 … Sunday = 7

    static DaySpec parse(const RecurrenceWords& words, const QString& text);
    bool valid() const { return kind != Kind::None; }
    // Day of the month (1..31) in the given month, or 0 when the month has no such day.
    int dayIn(int year, int month) const;
};

// 1..5 for gFirst … gFifth, −1 for any other text.
int _nGetNumFromLocal(const RecurrenceWords& words, const QString& tcLocalNum);
// 1..7 for gMonday … gSunday, −1 for any other text.
int _nGetNumFromLocalWeekday(const RecurrenceWords& words, const QString& tcWeekday);
// The day with that weekday word in the Sunday-to-Saturday week containing the date; an
// invalid date for a word that is no weekday.
QDate _dWeekDate(const RecurrenceWords& words, const QString& tcWeekDay,
                 const QDate& tdReferenceDate);
// The day the day spec names in the month of the date, or an invalid date.
QDate _dMonthDate(const RecurrenceWords& words, const QString& lcDay, const QDate& tdReferenceDate);
// The tnNumWeek-th (1..5 from the start, −1..−5 from the end) tnWeekDay (Monday = 1) of the
// month given as "YYYYMM"; an invalid date when there is none.
QDate _dGetDateFromYMandWeekNo(const QString& tcYYYYMM, int tnNumWeek, int tnWeekDay);

} // namespace ormbel::reminders
