/*
 * Passes the pop-ups' requests on to the main form and to two stored callbacks. The form is held
 * by reference, so it must outlive this host.
 */
#include "reminders/ui/FormPopupHost.h"

#include "core/windows/OrmbelForm.h"

namespace ormbel::reminders {

FormPopupHost::FormPopupHost(OrmbelForm& form, AlarmRows refreshAlarm, IsOpen allEventsOpen)
    : mForm(form), mRefreshAlarm(std::move(refreshAlarm)),
      mAllEventsOpen(std::move(allEventsOpen)) {}

std::vector<AlarmRow> FormPopupHost::refreshAlarmRows() {
    // An unset callback gives an empty list, because calling an empty std::function would throw.
    return mRefreshAlarm ? mRefreshAlarm() : std::vector<AlarmRow>{};
}

int FormPopupHost::currentIcon() const {
    return mForm._nCurrIcon();
}

void FormPopupHost::setCurrentIcon(int icon) {
    mForm.set_nCurrIcon(icon);
}

void FormPopupHost::setAlarmInterval(int ms) {
    // On a running QTimer the new interval counts from this call.
    mForm.tmrAlarm.setInterval(ms);
}

void FormPopupHost::switchAlarmTimerOn() {
    if (!mForm.tmrAlarm.isActive())
        mForm.tmrAlarm.start();
}

bool FormPopupHost::allEventsListOpen() const {
    return mAllEventsOpen && mAllEventsOpen();
}

void FormPopupHost::refreshAllEventsList() {
    mForm._vRefreshRmdAll();
}

void FormPopupHost::refreshDayLists() {
    mForm._vRefreshRmdSum();
}

} // namespace ormbel::reminders
