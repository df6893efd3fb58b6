#pragma once
// The alarm window frmAlarm: the signed-in user's due events (csrAlarm) in a pop-up that slides
// up into a screen slot. The user ticks rows done, marks them for deletion, opens one in the
// editor, snoozes one, or postpones all checks; the marks are applied when the window closes.
#include "core/base/DateTime.h"
#include "core/controls/CellButtons.h"
#include "core/controls/CursorModel.h"
#include "core/controls/GridSource.h"
#include "reminders/loop/DueAlarms.h"
#include "reminders/ui/PopupSlots.h"

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

namespace ormbel {

struct AppContext;
struct SignInState;
class basegrid;
class shpbutton;

namespace reminders {

class PopupHost;

using AlarmCursor = StructCursor<AlarmRow>;
// csrAlarm's fields in the Part's order; done and delete marks are writable.
AlarmCursor makeAlarmCursor();

class AlarmWindow : public QWidget, public CellButtonHost, public RefreshablePopup {
    Q_OBJECT
public:
    // rows: csrAlarm as the main loop's _vRefreshAlarm just built it.
    AlarmWindow(AppContext& ctx, SignInState& state, PopupHost& host, std::vector<AlarmRow> rows);
    ~AlarmWindow() override;

    // Creates the window, shows it without taking the focus and keeps it in pfrmAlarm.
    static AlarmWindow* open(AppContext& ctx, SignInState& state, PopupHost& host,
                             std::vector<AlarmRow> rows);

    static constexpr int kWidth = 440;

    DateTime _tRunTime;
    int _nBaseTop() const { return mSlot._nBaseTop(); }
    int _nPositionUsed() const { return mSlot._nPositionUsed(); }

    AlarmCursor& csrAlarm() { return mCursor; }
    basegrid* grid() const { return mGrid; }
    SlideUp& slide() { return *mSlide; }
    shpbutton* closeShape() const { return mClose; }
    shpbutton* shpSnooze() const { return mPostpone; }
    QTimer tmrRefreshAlarm;

    // tmrRefreshAlarm's event: rebuilds csrAlarm keeping the marks; closes the window when no
    // row is left open.
    void tmrRefreshAlarmTimer();
    void refreshNow() override { tmrRefreshAlarmTimer(); }
    // The postpone shape's click: the menu at the pointer.
    void shpSnoozeClick();
    // The arrow images: one row up (-1) or down (+1).
    void scrollRows(int delta);
    int topRow() const;

    // CellButtonHost
    void clickCloseShape() override { close(); }
    OrmbelForm* mainForm() override;
    void openSnooze(int mRow, int mCol, qint64 rmdid) override;
    void openErrorDetail(int, int) override {}
    void openEventStatus(basegrid&, int, int) override {}
    void remindEverybody(basegrid&) override {}
    QDate today() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindGrid();
    RowLook lookOf(int row) const;
    void applyOnClose();

    AppContext& mCtx;
    SignInState& mState;
    PopupHost& mHost;
    AlarmCursor mCursor;
    PopupSlot mSlot;
    basegrid* mGrid = nullptr;
    shpbutton* mClose = nullptr;
    shpbutton* mPostpone = nullptr;
    SlideUp* mSlide = nullptr;
    bool mClosed = false;
    bool mRefreshing = false;
    int mDepth = 0; // own handlers running that may show a box or a menu
};

} // namespace reminders
} // namespace ormbel
