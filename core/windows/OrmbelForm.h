#pragma once
// The main window ormbelform: the frame (own title bar, section bar, page frame pgfOrmbel,
// status bar), the six timers, the tray object Systray, the screen lock and the shared state
// other windows read and write. The methods of later subsystems are virtual with empty defaults;
// the program's subclass fills them by delegating to those subsystems' engines, and tests use a
// fake subclass.
#include "core/base/BusyFlag.h"
#include "core/base/DateTime.h"
#include "core/base/TimerBracket.h"
#include "core/controls/GridSource.h"
#include "core/platform/MessagePort.h"

#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

class QLabel;
class QStackedWidget;

namespace ormbel {

struct AppContext;
struct SignInState;
class ButtonBar;
class SectionImage;
class TrayIcon;
class shpbutton;
class lblbutton;

class OrmbelForm : public QWidget {
    Q_OBJECT
public:
    OrmbelForm(AppContext& ctx, SignInState& state, QWidget* parent = nullptr);
    ~OrmbelForm() override;

    // Load, then Init. False when the program has to end (no option row and no template); the
    // error box has been shown and the close-down has run.
    bool start();

    AppContext& context() const { return mCtx; }
    SignInState& state() const { return mState; }

    // ---- Pages and sections ------------------------------------------------------------------
    enum Page { PageReminder = 1, PageCalendar, PagePIM, PageSecRemember, PageWeather, PageOption };
    // Puts a subsystem's content on a section page (1 to 6).
    void setSectionPage(int page, QWidget* content);
    QWidget* sectionPage(int page) const;
    // The section click: selects the page's image and shows its page.
    void clickSection(int page);
    int currentPage() const;
    SectionImage* sectionImage(int page) const;
    // Pages whose image is shown, in bar order.
    QList<int> shownPages() const;
    QWidget* pageMarker() const { return mMarker; }
    QWidget* pageMarkerShadow() const { return mMarkerShadow; }
    QWidget* hideSplitLine() const { return mHideSplit; }
    static int imageTop(int position);
    static int markerTop(int position);

    // ---- Shared state -----------------------------------------------------------------------
    bool _lEnterOk = false;
    BusyFlag _lIsBusy;
    bool _lUpdating = false;
    int _nAfterUnlock = 0; // see the AfterUnlock values
    int _nOldIconIndex = 1;
    DateTime _tSignInTime;
    bool _lSendMailRan = false;
    QDate _dThisDate;
    QDate _dCurrDate;
    QDate _dFocusDay;
    bool _lCldLoaded = false;
    QString _lCldFilterWhere; // empty: all types; the calendar's setter applies a new one
    virtual void set_lCldFilterWhere(const QString& value) { _lCldFilterWhere = value; }
    // Page stamps: the reminder table's change counter at a page's last rebuild, -1 = none.
    qint64 _tFDateReminderToday = -1;
    qint64 _tFDateReminderAllEvent = -1;
    qint64 _tFDateReminderCld = -1;
    QString _cStatusBarWord;
    QString _cRmdLastSearch;
    int _nBeforeEditOrmbelPage = 1;
    int _nBeforeEditRmdPage = 1;
    bool _lNeedRefresh = true;
    bool _lChangeNote = false;
    bool _lNoteUsed = false;
    bool _lWindowIsMax = false;
    int _nOldTop = 0, _nOldLeft = 0, _nOldWidth = 0, _nOldHeight = 0;
    int _nMDownXCoord = 0, _nMDownYCoord = 0;

    // The pending action of the lock: 0 none, 1 the tray double click, 2 the tray click,
    // 3 resume the online update, kAfterUnlockMenu + k the tray menu item k.
    static constexpr int kAfterUnlockDblClick = 1;
    static constexpr int kAfterUnlockClick = 2;
    static constexpr int kAfterUnlockUpdate = 3;
    static constexpr int kAfterUnlockMenu = 100;

    int _nCurrIcon() const { return mCurrIcon; }
    // Setting it flashes that icon (5 to 8), or stops the flashing for 0.
    void set_nCurrIcon(int value);
    bool _lLock() const { return mLock; }
    // Setting it false replays the pending action once.
    void set_lLock(bool value);
    int _nHelpBar() const { return mHelpBar; }
    // Setting it runs that help-menu choice (1 to 5).
    void set_nHelpBar(int value);

    // Icons follow the Windows-version test: classic versions take the odd index. Linux is
    // always XP style; tests switch it.
    bool classicIcons() const { return mClassic; }
    void setClassicIcons(bool classic);
    // The index of a pair for this system: normalIcon() is 1 or 2, iconOf(5) is 5 or 6.
    int iconOf(int classicIndex) const { return mClassic ? classicIndex : classicIndex + 1; }
    int normalIcon() const { return iconOf(1); }

    // ---- Timers -----------------------------------------------------------------------------
    QTimer tmrAlarm, tmrAlarmMail, tmrSaveNote, tmrBackup, tmrFlashIcon, tmrUpdateList;
    // The timers' work; the later subsystems fill them in.
    virtual void tmrAlarmTimer() {}
    virtual void tmrAlarmMailTimer() {}
    virtual void tmrSaveNoteTimer() {}
    virtual void tmrBackupTimer() {}
    virtual void tmrUpdateListTimer() {}
    void tmrFlashIconTimer();
    // Around a file dialog: stop tmrAlarm, tmrAlarmMail, tmrSaveNote, tmrBackup and
    // tmrUpdateList, then give each its former state back. Nests by count.
    void _vTimerClose();
    void _vTimerRestore();
    // Stops all six timers for good: the exit, and the error report before the program ends.
    void _vStopTimers();

    // csrCalendar: the month grid's cursor, week1..week7, six rows.
    VariantCursor csrCalendar{QStringLiteral("csrCalendar"), {}};

    // ---- Frame ------------------------------------------------------------------------------
    void _vReleaseSubForm();
    void _vExitForm(const QString& tcExitType);
    void _vAdjustBtn(ButtonBar* bar);
    void _vRedrawButton();
    void _vHideFrame(QWidget* control, int mode, const QColor& borderColor);
    // The status bar: an empty text shows _cStatusBarWord.
    void setStatusText(const QString& text);
    QString statusText() const;
    void shpMinClick();
    void shpMaxClick();
    void shpCloseClick();
    void shpLockClick();
    void lblHelpClick();
    bool released() const { return mReleased; }

    // ---- Tray -------------------------------------------------------------------------------
    TrayIcon* Systray() const { return mTray; }
    bool IconDblClickEvent();
    void IconClickEvent();
    // True when the menu was allowed to open.
    bool IconRightClickEvent();
    void ProcessMenuEvent(int nMenuItemID);
    // The mail sender's messages (the window hook).
    void _vHandleSenderMessage(SenderMessage message);

    // ---- Developer gestures (development mode only) -----------------------------------------
    void devBackupGesture();
    // A press on the reminder page's title label lblPageWord: Ctrl+Alt right = wipe,
    // Shift+Ctrl left = mute.
    void devPageWordPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // ---- Methods the later subsystems fill --------------------------------------------------
    virtual bool _lCreateEventCsr(qint64 rmdid) { return rmdid >= 0; }
    virtual bool _lCreateOptionCsr() { return true; }
    // Init's option step: the user's option row (a copy of the template row when missing),
    // gnFailRetry and gnRmdInterval published, the settings cursors built again. False when the
    // table has no template row; Init then shows the error and the program ends.
    virtual bool _lOptionStartUp();
    // The signed-in user's mail server in the settings cursor (Init fills the password box when
    // one is set).
    virtual QString _cOptionSmtpServer() const { return mStartSmtpServer; }
    // Init's note step: the user's note text, an empty note row added when missing.
    virtual QString _cEnsureNote();
    virtual void _vRefreshAlarm() {}
    virtual void _vRefreshOutBox() {}
    virtual void _vRefreshAlarmMail() {}
    virtual void _vRefreshRmdSum() {}
    virtual void _vRefreshRmdAll() {}
    virtual void _vAddEvent() {}
    virtual void _vAddEventQuick() {}
    // Opens an event in the editor (0 = a new event dated alarmDate, today when empty). False
    // when it was refused (the editor holds unsaved work): the caller then leaves things as
    // they are.
    virtual bool _vAlarmClickEdit(qint64 rmdid, const QDate& alarmDate = {}) {
        Q_UNUSED(rmdid);
        Q_UNUSED(alarmDate);
        return true;
    }
    virtual void _vCldGoMonth(const QDate& date) { Q_UNUSED(date); }
    virtual bool _lOptionChanged() { return false; }
    virtual void _vOptionApply() {}
    virtual void _vOptionCancel() {}
    // The notification sound (the main loop and the send-failure timer).
    virtual void _vPlaySound() {}
    virtual void _vShowNotificationWindow() {}
    virtual void _vSaveNote() {}
    // Puts the user's note into the Today page's note box.
    virtual void _vShowNote(const QString& note) { Q_UNUSED(note); }
    // Fills the mail options page's password box from the stored mail password.
    virtual void _vFillMailPassword() {}
    virtual void _vFitTomorrowGrid() {}
    // Leaving the options page runs the options comparison.
    virtual void _vOptionPageLeft() {}
    // A section page was activated (its own refresh).
    virtual void _vPageActivated(int page) { Q_UNUSED(page); }
    // The event editor is the reminder section's active inner page.
    virtual bool editorOpen() const { return false; }
    // The options' General page check-now action (help menu bar 3).
    virtual void _vCheckForUpdate() {}
    // The unlock replays a found update.
    virtual void _vResumeUpdate() { tmrUpdateList.start(); }
    // The end of a mail-sender run; the default sets the icon back.
    virtual void _vEndSendMail();
    // Connects the mail sender's messages to the window hook.
    virtual void _vBindEventSendMail();
    // Starts the TLS tunnel when it is not running.
    virtual void _vStartTunnel();
    // Runs a file, web address or command line (1 = shown normally).
    virtual void _vRunFile(const QString& file, int mode);

    // Windows opened here; tests replace them.
    virtual void openUnlockWindow();
    virtual void openAboutBox();

signals:
    void exited();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ends the event loop (tests observe exited()).
    virtual void endEventLoop();

private:
    void buildFrame();
    void buildSections();
    void layoutFrame();
    void startTray();
    bool runInit();
    void closeDown(bool saveNote);
    void hideToTray();
    // While locked: a window that shows its content again is minimised (hidden with a tray) and
    // the unlock window opens, with showing the window as the action that waits for the unlock.
    void keepLockedOutOfSight();
    void moveMarker(int position);
    void replayAfterUnlock();
    // While locked: keeps the action for after the unlock, opens the unlock window and is true.
    bool deferWhileLocked(int afterUnlock);
    // A flashing or blank tray icon (3 to 8) goes back to the normal one.
    void stopIconAlert();
    void openUnlockIfNone();
    void lockNow(const QStringList& windowsToClose);
    int sectionPosition(int page) const;
    bool markerExists(const QString& section) const;

    AppContext& mCtx;
    SignInState& mState;
    TimerBracket mBracket;
    int mCurrIcon = 0;
    bool mLock = false;
    int mHelpBar = 0;
    bool mClassic = false;
    bool mReleased = false;
    bool mLockGuardQueued = false;
    QString mStartSmtpServer; // kept by the default option step
    int mLastKey = 0;
    Qt::KeyboardModifiers mLastKeyMods;
    QPoint mPressPoint;
    bool mDragging = false;

    QWidget* mTitleBar = nullptr;
    QLabel* mTitle = nullptr;
    shpbutton* mMin = nullptr;
    shpbutton* mMax = nullptr;
    shpbutton* mClose = nullptr;
    shpbutton* mLockBtn = nullptr;
    QLabel* mHelp = nullptr;
    QStackedWidget* mPages = nullptr;
    std::array<QWidget*, 6> mPageWidgets{};
    std::array<SectionImage*, 6> mImages{};
    QWidget* mMarker = nullptr;
    QWidget* mMarkerShadow = nullptr;
    QWidget* mHideSplit = nullptr;
    QLabel* mStatus = nullptr;
    TrayIcon* mTray = nullptr;
    int mSelectedPage = 0;
};

// A section image of the bar: grey, hover and selected pictures; its tag holds its position in
// the bar, followed by "S" while it is the selected section.
class SectionImage : public QWidget {
    Q_OBJECT
public:
    SectionImage(OrmbelForm* form, int page, const QString& image, const QString& word);
    int page() const { return mPage; }
    QString tag() const { return mTag; }
    void setTag(const QString& tag) { mTag = tag; }
    bool selected() const { return mTag.endsWith(QLatin1Char('S')); }
    // "gray", "focus" or "selected".
    QString look() const { return mLook; }
    void showLook(const QString& look);
    QString word() const { return mWord; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OrmbelForm* mForm;
    int mPage;
    QString mImage, mWord, mTag, mLook;
    QPixmap mPicture;
};

} // namespace ormbel
