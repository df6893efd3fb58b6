#pragma once
// The event in the editor (csrEventEdit): every field of `reminder` plus the alarm, start and
// end split into the parts the editor's controls show, and the new-event defaults.
#include "core/base/DateTime.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/engine/ReminderWords.h"

#include <QDate>
#include <optional>

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

struct EventEditRow {
    ReminderRow row;
    int nx_year = 0;
    QString nx_month; // gJan … gDec, empty for none
    int nx_day = 0;
    int nx_hour = 0;
    int nx_minute = 0;
    int st_year = 0;
    QString st_month;
    int st_day = 0;
    int st_hour = 0;
    int st_minute = 0;
    int end_year = 0;
    QString end_month;
    int end_day = 0;
    int end_hour = 0;
    int end_minute = 0;
    // The yearly rule was filled in by the editor for a birthday or anniversary.
    bool AutoRecurrence = false;
};

// The month word gJan … gDec for 1..12, empty text for any other number.
QString _cTransMonth(const ReminderWords& words, int tnMonthNum);
// 1..12 for a month word (trimmed, without regard to case), 0 for any other text.
int monthNumberOf(const ReminderWords& words, const QString& monthWord);
// The parts as the editor's controls hold them, joined with 0 seconds; the empty date-time when
// they form no valid date-time (years 1 to 9999) or the month word is none of the twelve.
DateTime _tCToT(const ReminderWords& words, const QString& tcYear, const QString& tcMonth,
                const QString& tcDay, const QString& tcHour, const QString& tcMinute);
DateTime _tCToT(const ReminderWords& words, int year, const QString& month, int day, int hour,
                int minute);

// _lCreateEventCsr: the editor's row for the event tnRmdId, or the defaults of a new event on
// ldAlarmDate (an all-day alarm, the user as its only recipient, waiting) for 0. No value when
// the row is gone.
std::optional<EventEditRow> _lCreateEventCsr(Database& db, const ReminderWords& words,
                                             const QString& gcUserName, qint64 tnRmdId,
                                             const QDate& ldAlarmDate);

} // namespace ormbel::reminders
