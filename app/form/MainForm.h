#pragma once
// The program's main window: the frame of OrmbelForm with its methods handed to the engines of
// the later subsystems. The settings cursors and the note pad go to settings/, the tick of
// tmrAlarm to the main loop with this window as its host, the day lists and the due alarms to
// the reminder engine, the alarm window to reminders/ui. Only the wiring lives here.
//
// Hooks for later issues stay empty: the outbox (refreshOutBox, openPopup(Outbox)), the mail
// sender (mailSender), the send-failure check (_vAlarmMailWork), the update-list start
// (startAutomaticUpdateCheck), the calendar month (_vCldGoMonth), the Today page
// (todayPageShown, _vDayListsRebuilt, the note pad widget) and the editor (_vEnterEditor).
#include "core/windows/OrmbelForm.h"
#include "reminders/daylists/EventListRow.h"
#include "reminders/loop/DueAlarms.h"
#include "reminders/loop/LoopHost.h"
#include "reminders/loop/MainLoop.h"
#include "settings/NoteStore.h"
#include "settings/OptionsData.h"

#include <functional>
#include <memory>
#include <vector>

namespace ormbel {

namespace reminders {
class FormPopupHost;
}

class MainForm : public OrmbelForm, public reminders::LoopHost {
    Q_OBJECT
public:
    MainForm(AppContext& ctx, SignInState& state, QWidget* parent = nullptr);
    ~MainForm() override;

    OptionsData& options() { return mOptions; }
    NoteStore& notes() { return mNotes; }
    reminders::MainLoop& mainLoop() { return mLoop; }
    // The result of the last _vOptionApply: the Apply button shows gOk only when the mail
    // settings were not kept.
    const OptionsData::ApplyResult& lastApply() const { return mLastApply; }

    // ---- settings (Part of the options section) ---------------------------------------------
    bool _lCreateOptionCsr() override;
    bool _lOptionStartUp() override;
    QString _cOptionSmtpServer() const override;
    bool _lOptionChanged() override;
    // Stores the working copies; incomplete mail settings are kept as stored, and the user is
    // told which field is missing.
    void _vOptionApply() override;
    void _vOptionCancel() override;
    // Leaving the options section with unapplied changes asks whether to store them.
    void _vOptionPageLeft() override;
    void _vFillMailPassword() override;
    // The Mail page's password box; the options page connects to it.
    QString mailPasswordBox() const { return mMailPasswordBox; }
    virtual void setMailPasswordBox(const QString& text) { mMailPasswordBox = text; }

    // ---- note pad ---------------------------------------------------------------------------
    QString _cEnsureNote() override;
    void _vShowNote(const QString& note) override;
    void _vSaveNote() override;
    // The note pad's text: the Today page's edtNote once it is attached, else the loaded note.
    QString noteText() const;
    // The Today page hands its note box over; its text is what the note save stores.
    void setNotePad(std::function<QString()> text);

    // ---- timers -----------------------------------------------------------------------------
    void tmrAlarmTimer() override;
    void tmrAlarmMailTimer() override;
    void tmrSaveNoteTimer() override;
    void _vShowNotificationWindow() override;
    void _vPlaySound() override;

    // ---- reminder engine --------------------------------------------------------------------
    // csrAlarm rebuilt at the clock's now; the entries of due events run.
    void _vRefreshAlarm() override;
    const std::vector<reminders::AlarmRow>& csrAlarm() const { return mAlarm; }
    // The Today, Tomorrow and Lost lists; errors are shown and the lists keep what was built.
    void _vRefreshRmdSum() override;
    const std::vector<reminders::EventListRow>& csrRmdTodayEvents() const { return mToday; }
    const std::vector<reminders::EventListRow>& csrRmdTomorrowEvents() const { return mTomorrow; }
    const std::vector<reminders::EventListRow>& csrRmdLostEvents() const { return mLost; }
    // Refused with gPleaseSaveOrCancel while the editor holds unsaved work.
    bool _vAlarmClickEdit(qint64 rmdid, const QDate& alarmDate = {}) override;

    // ---- LoopHost ---------------------------------------------------------------------------
    BusyFlag& busyFlag() override { return _lIsBusy; }
    bool updating() const override { return _lUpdating; }
    void setStatusBarWord(const QString& text) override;
    int refreshAlarm(const DateTime& now) override;
    int refreshOutBox(const DateTime& now) override;
    bool popupOpen(reminders::Popup popup) const override;
    void openPopup(reminders::Popup popup) override;
    void refreshPopup(reminders::Popup popup) override;
    int currIcon() const override { return _nCurrIcon(); }
    void setCurrIcon(int index) override { set_nCurrIcon(index); }
    int alarmIcon() const override { return iconOf(5); }
    DateTime signInTime() const override { return _tSignInTime; }
    bool& sendMailRan() override { return _lSendMailRan; }
    reminders::MailSenderControl* mailSender() override { return nullptr; }
    int alarmInterval() const override { return tmrAlarm.interval(); }
    void setAlarmInterval(int ms) override { tmrAlarm.setInterval(ms); }
    void startAutomaticUpdateCheck() override {}
    QDate thisDate() const override { return _dThisDate; }
    void setThisDate(const QDate& date) override { _dThisDate = date; }
    QDate currDate() const override { return _dCurrDate; }
    void followCalendar(const QDate& today) override;
    void refreshRmdSum() override { _vRefreshRmdSum(); }
    bool todayPageShown() const override { return false; }
    void runAlarmMailTick() override { _vAlarmMailWork(); }

    // ---- hooks of later issues --------------------------------------------------------------
    // tmrAlarmMail's work (send failures), run under the busy flag.
    virtual void _vAlarmMailWork() {}
    // The editor on an event (0 = new, dated alarmDate).
    virtual void _vEnterEditor(qint64 rmdid, const QDate& alarmDate) {
        Q_UNUSED(rmdid);
        Q_UNUSED(alarmDate);
    }
    // The day lists were rebuilt; the Today page shows them.
    virtual void _vDayListsRebuilt() {}

private:
    // Runs work under the busy flag unless an online update runs; a flag held elsewhere brings
    // the tick back a second later.
    void gatedTick(bool& pending, void (MainForm::*tick)(), const std::function<void()>& work);
    void saveNoteAtClose();

    OptionsData mOptions;
    NoteStore mNotes;
    reminders::MainLoop mLoop;
    std::unique_ptr<reminders::FormPopupHost> mPopupHost;
    OptionsData::ApplyResult mLastApply;
    QString mMailPasswordBox;
    QString mNote;
    std::function<QString()> mNotePad;
    std::vector<reminders::AlarmRow> mAlarm;
    std::vector<reminders::EventListRow> mToday, mTomorrow, mLost;
    bool mSaveRetryPending = false;
    bool mMailRetryPending = false;
};

// The program's main-window factory for the start-up routine: builds a MainForm, runs its Load
// and Init and shows it; nullptr when the program has to end.
std::unique_ptr<QWidget> createMainForm(AppContext& ctx, SignInState& state);

} // namespace ormbel
