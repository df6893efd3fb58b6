/*
 * Converts an event between its stored form and the separate year, month, day, hour and minute
 * parts that the editor holds. Loading takes a row from the table, or builds a new one, and splits
 * its three date-times; _tCToT later joins such parts again. Months travel as words from
 * ReminderWords, so splitting and joining must use the same word set.
 */
#include "reminders/engine/EventEdit.h"

#include "reminders/engine/StatusLines.h"

namespace ormbel::reminders {
namespace {

// Fills one group of parts from a date-time; an empty one gives the alarm date's year.
void split(const ReminderWords& words, const DateTime& t, const QDate& alarmDate, int& year,
           QString& month, int& day, int& hour, int& minute) {
    // An empty date-time keeps only a suggested year. The cleared month word and day 0 mark it as
    // not filled in.
    if (t.isEmpty()) {
        year = alarmDate.year();
        month.clear();
        day = hour = minute = 0;
        return;
    }
    // Seconds have no part of their own, so 14:05:30 is joined again as 14:05:00.
    year = t.year();
    month = _cTransMonth(words, t.month());
    day = t.day();
    hour = t.hour();
    minute = t.minute();
}

bool readNumber(const QString& text, int& out) {
    bool ok = false;
    // Empty text, other non-numbers and values too large for an int all return false, which makes
    // the text form of _tCToT give the empty date-time.
    out = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

QString _cTransMonth(const ReminderWords& words, int tnMonthNum) {
    return tnMonthNum >= 1 && tnMonthNum <= 12 ? words.months[tnMonthNum - 1] : QString();
}

int monthNumberOf(const ReminderWords& words, const QString& monthWord) {
    for (int m = 1; m <= 12; ++m)
        if (sameWord(_cTransMonth(words, m), monthWord))
            return m;
    return 0;
}

DateTime _tCToT(const ReminderWords& words, const QString& tcYear, const QString& tcMonth,
                const QString& tcDay, const QString& tcHour, const QString& tcMinute) {
    int y = 0, d = 0, h = 0, mi = 0;
    if (!readNumber(tcYear, y) || !readNumber(tcDay, d) || !readNumber(tcHour, h) ||
        !readNumber(tcMinute, mi))
        return {};
    return _tCToT(words, y, tcMonth, d, h, mi);
}

DateTime _tCToT(const ReminderWords& words, int year, const QString& month, int day, int hour,
                int minute) {
    const int m = monthNumberOf(words, month);
    if (m == 0 || year < 1 || year > 9999)
        return {};
    return DateTime::fromParts(year, m, day, hour, minute, 0);
}

std::optional<EventEditRow> _lCreateEventCsr(Database& db, const ReminderWords& words,
                                             const QString& gcUserName, qint64 tnRmdId,
                                             const QDate& ldAlarmDate) {
    EventEditRow e;
    if (tnRmdId != 0) {
        auto stored = ReminderTable::load(db, tnRmdId);
        if (!stored)
            return std::nullopt;
        e.row = *stored;
    } else {
        const QString user = trimBlanks(gcUserName);
        ReminderRow& r = e.row;
        r.nexttime = DateTime::fromDate(ldAlarmDate, 0);
        // This alone does not make the event recurring: _lSaveRmd also requires a recurrence unit.
        r.every = 1;
        r.remindwho = words.st.ormbelUser + QLatin1Char(',') + user + QLatin1Char(',');
        // Built from the same text as remindwho, so the recipient and its status line name the
        // same entry.
        r.lostreason = statusLine(r.remindwho, words.st.waiting);
        r.eventtype = words.alarm;
        r.user = user;
        r.ctluser = user;
    }
    // Runs for both stored and new rows, after the row is complete, so the parts agree with the
    // row's date-times.
    split(words, e.row.nexttime, ldAlarmDate, e.nx_year, e.nx_month, e.nx_day, e.nx_hour,
          e.nx_minute);
    split(words, e.row.starttime, ldAlarmDate, e.st_year, e.st_month, e.st_day, e.st_hour,
          e.st_minute);
    split(words, e.row.endtime, ldAlarmDate, e.end_year, e.end_month, e.end_day, e.end_hour,
          e.end_minute);
    e.AutoRecurrence =
        sameWord(e.row.eventtype, words.birthday) || sameWord(e.row.eventtype, words.anniversary);
    return e;
}

} // namespace ormbel::reminders
