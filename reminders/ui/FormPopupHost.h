#pragma once
// PopupHost on the main window: icon, tmrAlarm and the list refreshes go to the OrmbelForm;
// the alarm rows and the All Events state come from the callbacks, since the program's
// subclass keeps those cursors.
#include "reminders/ui/PopupHost.h"

#include <functional>

namespace ormbel::reminders {

class FormPopupHost : public PopupHost {
public:
    using AlarmRows = std::function<std::vector<AlarmRow>()>;
    using IsOpen = std::function<bool()>;

    FormPopupHost(OrmbelForm& form, AlarmRows refreshAlarm, IsOpen allEventsOpen = {});

    OrmbelForm* mainForm() override { return &mForm; }
    std::vector<AlarmRow> refreshAlarmRows() override;
    int currentIcon() const override;
    void setCurrentIcon(int icon) override;
    void setAlarmInterval(int ms) override;
    // Starts tmrAlarm only when it is off, so a closing pop-up never delays the next check.
    void switchAlarmTimerOn() override;
    bool allEventsListOpen() const override;
    void refreshAllEventsList() override;
    void refreshDayLists() override;

private:
    OrmbelForm& mForm;
    AlarmRows mRefreshAlarm;
    IsOpen mAllEventsOpen;
};

} // namespace ormbel::reminders
