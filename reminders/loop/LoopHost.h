#pragma once
// What the main loop needs of the main window: its state, its pop-up windows, its timers and
// the methods that other subsystems fill. The main window implements it; tests record calls.
#include "core/base/DateTime.h"

#include <QDate>
#include <QString>

namespace ormbel {
class BusyFlag;
}

namespace ormbel::reminders {

class MailSenderControl;

enum class Popup {
    Alarm, // frmAlarm, the alarm window
    Outbox // frmHistory, the outbox window
};

class LoopHost {
public:
    virtual ~LoopHost() = default;

    // _lIsBusy, shared by the gated timers and the month builder.
    virtual BusyFlag& busyFlag() = 0;
    // _lUpdating: an online update runs.
    virtual bool updating() const = 0;

    // _cStatusBarWord takes the text; the status-bar caption is emptied so that it shows it.
    virtual void setStatusBarWord(const QString& text) = 0;

    // _vRefreshAlarm at the tick's now (csrAlarm rebuilt, entries run); csrAlarm's row count.
    virtual int refreshAlarm(const DateTime& now) = 0;
    // _vRefreshOutBox (its first call sets _tSignInTime); csrOutBox's row count.
    virtual int refreshOutBox(const DateTime& now) = 0;
    // A window of that name exists.
    virtual bool popupOpen(Popup popup) const = 0;
    // Opens it (pfrmAlarm / pfrmHistory keep the reference).
    virtual void openPopup(Popup popup) = 0;
    // Runs its refresh timer's event once, now (which may close it).
    virtual void refreshPopup(Popup popup) = 0;

    // _nCurrIcon, and the alarm icon of this system (5, or 6 from Windows XP on).
    virtual int currIcon() const = 0;
    virtual void setCurrIcon(int index) = 0;
    virtual int alarmIcon() const = 0;

    // The hand-over: _tSignInTime, _lSendMailRan and the sender. No sender: no hand-over.
    virtual DateTime signInTime() const = 0;
    virtual bool& sendMailRan() = 0;
    virtual MailSenderControl* mailSender() = 0;

    // tmrAlarm's interval in ms; setting it restarts the countdown.
    virtual int alarmInterval() const = 0;
    virtual void setAlarmInterval(int ms) = 0;
    // The automatic update check: empty Download with _lDeltree and, when that succeeds, set
    // tmrUpdateList's _lManual false and switch tmrUpdateList on.
    virtual void startAutomaticUpdateCheck() = 0;

    // _dThisDate (the date the last tick saw) and _dCurrDate (the day the calendar shows).
    virtual QDate thisDate() const = 0;
    virtual void setThisDate(const QDate& date) = 0;
    virtual QDate currDate() const = 0;
    // The calendar follows to today: _dCurrDate, the month caption, and the month built
    // directly (the caller holds the busy flag, so not through the gate).
    virtual void followCalendar(const QDate& today) = 0;
    // _vRefreshRmdSum, and whether the reminder section shows its Today page.
    virtual void refreshRmdSum() = 0;
    virtual bool todayPageShown() const = 0;

    // tmrAlarmMail's work, run directly (the caller holds the busy flag).
    virtual void runAlarmMailTick() = 0;
};

} // namespace ormbel::reminders
