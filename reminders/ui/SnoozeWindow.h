#pragma once
// The snooze window FRMSNOOZE: a small modal box at the pointer that makes one event due again
// after a number of minutes, hours, days or weeks.
#include <QRect>
#include <QWidget>

namespace ormbel {

struct AppContext;
class basespn;
class lblbtnframe;
class shpbutton;

namespace reminders {

class PopupHost;

struct SnoozeParams {
    int mRow = 0; // the pointer's screen position: y
    int mCol = 0; // and x
    qint64 rmdid = 0;
};

class SnoozeWindow : public QWidget {
    Q_OBJECT
public:
    SnoozeWindow(AppContext& ctx, PopupHost& host, const SnoozeParams& params);

    // Shows the window modally and returns at once: the caller's handler never waits in a
    // nested loop, so a pop-up that the snooze closes is never deleted under it.
    static SnoozeWindow* open(AppContext& ctx, PopupHost& host, const SnoozeParams& params);

    // The corner at the pointer, towards the screen's centre.
    static QPoint placement(const QRect& screen, const QSize& size, int mRow, int mCol);

    enum Unit { Minutes, Hours, Days, Weeks };
    static qint64 secondsOf(Unit unit);
    // A unit button: the spinner's value in that unit.
    void clickUnit(Unit unit);
    // Snoozes _Rmdid by the delay (nothing when it is 0), refreshes the pop-ups and the lists,
    // then closes.
    void _vSnooze(qint64 delaySecs);

    qint64 _Rmdid() const { return mParams.rmdid; }
    basespn* spinner() const { return mSpinner; }
    lblbtnframe* unitButton(Unit unit) const { return mUnits[unit]; }
    shpbutton* closeShape() const { return mClose; }

    static constexpr int kWidth = 214;
    static constexpr int kHeight = 86;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AppContext& mCtx;
    PopupHost& mHost;
    SnoozeParams mParams;
    basespn* mSpinner = nullptr;
    lblbtnframe* mUnits[4] = {};
    shpbutton* mClose = nullptr;
    bool mClosed = false;
    int mDepth = 0;
};

} // namespace reminders
} // namespace ormbel
