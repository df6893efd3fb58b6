/*
 * Ties the main window to the engines behind it: calls go on to the options data, the note store,
 * the main loop or the reminder engine, and results are kept in members for the pages to read. An
 * alarm tick goes to the loop, which has this window as its host and can call back to rebuild the
 * due alarms, open a pop-up or move the calendar. The mail and note ticks run under the busy flag
 * and skip their work during an update.
 */
#include "app/form/MainForm.h"

#include "core/base/AppContext.h"
#include "core/base/GuardedBlock.h"
#include "core/base/Prompter.h"
#include "core/base/SignInState.h"
#include "core/storage/Database.h"
#include "core/ui/WindowRegistry.h"
#include "reminders/daylists/DayLists.h"
#include "reminders/ui/AlarmWindow.h"
#include "reminders/ui/FormPopupHost.h"
#include "reminders/ui/PopupSlots.h"

#include <QPointer>
#include <QTimer>

namespace ormbel {
namespace {

const QString kAlarmWindow = QStringLiteral("frmAlarm");
const QString kOutboxWindow = QStringLiteral("frmHistory");

QString windowOf(reminders::Popup popup) {
    return popup == reminders::Popup::Alarm ? kAlarmWindow : kOutboxWindow;
}

} // namespace

// mLoop is handed mOptions and this window, so mOptions has to stay declared above it; members
// declared below it, mAlarm among them, do not exist yet while the loop is being built.
MainForm::MainForm(AppContext& ctx, SignInState& state, QWidget* parent)
    : OrmbelForm(ctx, state, parent), mOptions(ctx, state), mNotes(ctx.db(), state),
      mLoop(ctx, state, mOptions, *this, this) {
    // The callback rebuilds mAlarm and returns a copy, since a lambda's deduced return type is a
    // value; a later rebuild does not touch a list already handed out.
    mPopupHost = std::make_unique<reminders::FormPopupHost>(*this, [this] {
        _vRefreshAlarm();
        return mAlarm;
    });
}

MainForm::~MainForm() {
    // Released without _vExitForm (the session ends): the pop-ups apply their marks while this
    // window still answers them, and the note pad is stored as the close-down would.
    if (!released()) {
        // Virtual calls made from here reach MainForm's own versions, no longer those of a derived
        // class.
        WindowRegistry::close({kAlarmWindow, kOutboxWindow, QStringLiteral("frmAlarmMail")});
        saveNoteAtClose();
    }
}

// ---- settings ------------------------------------------------------------------------------

bool MainForm::_lCreateOptionCsr() {
    mOptions.createOptionCsr();
    return true;
}

bool MainForm::_lOptionStartUp() {
    try {
        mOptions.startUp();
    } catch (const MissingOptionTemplate&) {
        return false; // Init shows the box and ends the program
    }
    return true;
}

QString MainForm::_cOptionSmtpServer() const {
    return mOptions.smtpserver();
}

bool MainForm::_lOptionChanged() {
    return mOptions.optionChanged();
}

void MainForm::_vOptionApply() {
    mLastApply = mOptions.optionApply();
    if (mLastApply.mailKept)
        context().prompter->message(context().w(QStringLiteral("gAttention")), mLastApply.message,
                                    BoxIcon::Stop);
    if (mLastApply.clearPasswordBox)
        setMailPasswordBox(QString());
}

void MainForm::_vOptionCancel() {
    // The box always follows the stored password, so a cancelled entry never comes back.
    setMailPasswordBox(mOptions.optionCancel().password);
}

void MainForm::_vOptionPageLeft() {
    if (!_lOptionChanged())
        return;
    AppContext& ctx = context();
    if (ctx.prompter->message(ctx.w(QStringLiteral("gAttention")),
                              ctx.w(QStringLiteral("gSaveOptionChange")), BoxIcon::Question,
                              BoxButtons::YesNo, BoxAnswer::No) == BoxAnswer::Yes)
        _vOptionApply();
    else
        _vOptionCancel();
}

void MainForm::_vFillMailPassword() {
    setMailPasswordBox(mOptions.passwordForBox());
}

// ---- note pad ------------------------------------------------------------------------------

QString MainForm::_cEnsureNote() {
    return mNotes.ensureNote();
}

void MainForm::_vShowNote(const QString& note) {
    mNote = note;
}

QString MainForm::noteText() const {
    // Until a pad is attached, a save writes back the note given to _vShowNote, so closing early
    // does not blank the stored text.
    return mNotePad ? mNotePad() : mNote;
}

void MainForm::setNotePad(std::function<QString()> text) {
    mNotePad = std::move(text);
}

void MainForm::_vSaveNote() {
    // The flag is cleared only after the write: if saveNote throws, the note still counts as
    // changed and a later timer tick can try again.
    mNotes.saveNote(noteText());
    _lChangeNote = false;
}

void MainForm::saveNoteAtClose() {
    try {
        _vSaveNote();
    } catch (const std::exception&) {
        // The window is going away; a failed write has nobody left to tell.
    }
}

// ---- timers --------------------------------------------------------------------------------

void MainForm::gatedTick(bool& pending, void (MainForm::*tick)(),
                         const std::function<void()>& work) {
    if (_lIsBusy.isBusy()) {
        // One retry at a time, however many ticks found the flag held.
        if (!pending) {
            pending = true;
            // The shot calls the tick method, not work, so a retry passes the busy check again.
            // With this as context object Qt drops the shot when the window is destroyed, so the
            // captured member reference stays valid.
            QTimer::singleShot(BusyFlag::kRetryMs, this, [this, tick, &pending] {
                // Cleared first, or a retry that finds the flag still held could not arm the next
                // one.
                pending = false;
                (this->*tick)();
            });
        }
        return;
    }
    // The scope gives the flag back on leaving, also when work throws. During an update the tick
    // is dropped without a retry.
    BusyFlag::Scope hold(_lIsBusy);
    if (!_lUpdating)
        work();
}

void MainForm::tmrAlarmTimer() {
    mLoop.tick();
}

void MainForm::tmrAlarmMailTimer() {
    gatedTick(mMailRetryPending, &MainForm::tmrAlarmMailTimer, [this] { _vAlarmMailWork(); });
}

void MainForm::tmrSaveNoteTimer() {
    gatedTick(mSaveRetryPending, &MainForm::tmrSaveNoteTimer, [this] {
        // The engine keeps the save and the note table's backup apart by the window's flags.
        mNotes._lChangeNote = _lChangeNote;
        mNotes._lNoteUsed = _lNoteUsed;
        mNotes.saveNoteTick(noteText(), _lUpdating);
        // Copied back only when the tick returns; if it throws, the window's flags stay as they
        // were.
        _lChangeNote = mNotes._lChangeNote;
        _lNoteUsed = mNotes._lNoteUsed;
    });
}

void MainForm::_vShowNotificationWindow() {
    mLoop.showNotificationWindow();
}

void MainForm::_vPlaySound() {
    mLoop.playSound();
}

// ---- reminder engine -----------------------------------------------------------------------

void MainForm::_vRefreshAlarm() {
    refreshAlarm(context().now());
}

int MainForm::refreshAlarm(const DateTime& now) {
    // Entries of due events are started while the list is being built, so a refresh is more than a
    // read: it may launch programs.
    mAlarm = reminders::_vRefreshAlarm(context().db(), mLoop.words(), state().gcUserName, now,
                                       [this](const QString& entry) { _vRunFile(entry, 1); });
    return static_cast<int>(mAlarm.size());
}

void MainForm::_vRefreshRmdSum() {
    AppContext& ctx = context();
    guarded(ctx, [&] {
        // Built into a local first: an error in the engine leaves all three old lists in place.
        reminders::DayLists lists =
            reminders::_vRefreshRmdSum(ctx.db(), mLoop.words(), state().gcUserName, ctx.now());
        mToday = std::move(lists.today);
        mTomorrow = std::move(lists.tomorrow);
        mLost = std::move(lists.lost);
    });
    _vDayListsRebuilt();
}

bool MainForm::_vAlarmClickEdit(qint64 rmdid, const QDate& alarmDate) {
    if (editorOpen()) {
        AppContext& ctx = context();
        ctx.prompter->message(ctx.w(QStringLiteral("gAttention")),
                              ctx.w(QStringLiteral("gPleaseSaveOrCancel")), BoxIcon::Information);
        return false;
    }
    // The default alarmDate is an invalid QDate and turns into the clock's today.
    _vEnterEditor(rmdid, alarmDate.isValid() ? alarmDate : context().now().date());
    return true;
}

// ---- LoopHost ------------------------------------------------------------------------------

void MainForm::setStatusBarWord(const QString& text) {
    _cStatusBarWord = text;
    setStatusText(QString());
}

int MainForm::refreshOutBox(const DateTime& now) {
    Q_UNUSED(now);
    _vRefreshOutBox();
    return 0; // the outbox comes with the mail issue
}

bool MainForm::popupOpen(reminders::Popup popup) const {
    return WindowRegistry::exists(windowOf(popup));
}

// Shows mAlarm as last rebuilt, so refreshAlarm has to come first.
void MainForm::openPopup(reminders::Popup popup) {
    if (popup == reminders::Popup::Alarm)
        reminders::AlarmWindow::open(context(), state(), *mPopupHost, mAlarm);
}

void MainForm::refreshPopup(reminders::Popup popup) {
    // The qualifier is needed: unqualified, the name finds this member, which takes a Popup and
    // not a window name.
    reminders::refreshPopup(windowOf(popup));
}

void MainForm::followCalendar(const QDate& today) {
    _dCurrDate = today;
    _vCldGoMonth(today);
}

// ---- factory -------------------------------------------------------------------------------

std::unique_ptr<QWidget> createMainForm(AppContext& ctx, SignInState& state) {
    // When start() fails, the unique_ptr destroys the form on return.
    auto form = std::make_unique<MainForm>(ctx, state);
    if (!form->start())
        return nullptr;
    form->show();
    return form;
}

} // namespace ormbel
