#pragma once
// One row of an event list: one occurrence of one event, with what the finished tick needs to
// move the event forward and back again. The Today and Tomorrow lists use every column; the
// Lost list leaves AlarmTime, cldtime and IsToday at their empty values.
#include "core/base/DateTime.h"

#include <QString>
#include <vector>

namespace ormbel::reminders {

struct EventListRow {
    bool finished = false;
    QString subject;
    QString AlarmTime; // "HH:MM"; empty for an all-day occurrence
    qint64 rmdid = 0;
    DateTime nexttime; // the occurrence; the tick moves it
    DateTime OldTime;  // where nexttime returns on an uncheck
    DateTime cldtime;  // the occurrence as built; never changed by the tick
    qint64 OldSnooze = 0;
    bool SetNextOk = false;
    int every = 0;
    QString recurrence;
    QString daydesc;
    QString weekdesc;
    QString monthdesc;
    QString yeardesc;
    bool oldfinished = false;
    QString lostreason;
    QString OldLostReason;
    QString user;
    QString ctluser;
    bool IsToday = false; // a Tomorrow row whose event also has a row in Today

    // The event's stored lines when the list was built: the tick writes only the lines that
    // nobody else changed since.
    QString storedLostReason;
    // The event's starttime, from which its occurrences count: a Check All moves the event to
    // the next of them, also when a snooze had moved its nexttime off them.
    DateTime starttime;

    friend bool operator==(const EventListRow&, const EventListRow&) = default;
};

struct DayLists {
    std::vector<EventListRow> today;    // csrRmdTodayEvents, by cldtime
    std::vector<EventListRow> tomorrow; // csrRmdTomorrowEvents, by cldtime
    std::vector<EventListRow> lost;     // csrRmdLostEvents, latest nexttime first
};

} // namespace ormbel::reminders
