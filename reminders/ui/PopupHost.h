#pragma once
// What the alarm and snooze windows need of the main window. The program's main window
// implements it (FormPopupHost forwards to an OrmbelForm); tests use a fake.
#include "reminders/loop/DueAlarms.h"

#include <vector>

namespace ormbel {

class OrmbelForm;

namespace reminders {

class PopupHost {
public:
    virtual ~PopupHost() = default;

    // The main window, for the grid-cell buttons' edit rule; nullptr leaves edit without effect.
    virtual OrmbelForm* mainForm() = 0;
    // _vRefreshAlarm: rebuilds csrAlarm (running the entries of newly due events) and gives its
    // rows.
    virtual std::vector<AlarmRow> refreshAlarmRows() = 0;
    // _nCurrIcon of the main window.
    virtual int currentIcon() const = 0;
    virtual void setCurrentIcon(int icon) = 0;
    // tmrAlarm: the postpone menu sets its interval; a closing pop-up switches it on.
    virtual void setAlarmInterval(int ms) = 0;
    virtual void switchAlarmTimerOn() = 0;
    // csrRmdAllEvents is open, and _vRefreshRmdAll rebuilds it.
    virtual bool allEventsListOpen() const = 0;
    virtual void refreshAllEventsList() = 0;
    // _vRefreshRmdSum: the Today, Tomorrow and Lost lists.
    virtual void refreshDayLists() = 0;

    // After a change to reminders: the list of all events when it is open, then the day lists.
    void refreshEventLists() {
        if (allEventsListOpen())
            refreshAllEventsList();
        refreshDayLists();
    }
};

} // namespace reminders
} // namespace ormbel
