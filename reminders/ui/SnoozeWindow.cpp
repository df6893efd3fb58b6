/*
 * Shows a small modal window at the pointer where a number and a unit button set how long one
 * reminder is put off. A unit click goes through clickUnit() to _vSnooze(), which stores the
 * delay, refreshes the open pop-ups and lists, and closes the window. Losing activation also
 * closes it, without a change. mClosed makes closing happen once, and mDepth keeps the window
 * alive while the snooze is still running in it.
 */
#include "reminders/ui/SnoozeWindow.h"

#include "core/base/AppContext.h"
#include "core/controls/BaseControls.h"
#include "core/controls/ButtonBar.h"
#include "reminders/ui/PopupHost.h"
#include "reminders/ui/PopupLook.h"
#include "reminders/ui/PopupSlots.h"
#include "reminders/ui/Snooze.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace ormbel::reminders {

SnoozeWindow::SnoozeWindow(AppContext& ctx, PopupHost& host, const SnoozeParams& params)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), mCtx(ctx),
      mHost(host), mParams(params) {
    setObjectName(QStringLiteral("FRMSNOOZE"));
    setWindowTitle(objectName()); // no caption of its own: found from outside by its name
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);

    popupTitle(this, ctx.w(QStringLiteral("gSnooze")), QRect(8, 4, kWidth - 40, 20));

    mClose = shpbutton::make(ctx, this, "shpClose", "gClose", "imgbtnclosedark");
    mClose->setGeometry(kWidth - 24, 4, 20, 20);
    connect(mClose, &shpbutton::clicked, this, [this] { close(); });

    mSpinner = new basespn(this);
    mSpinner->setObjectName(QStringLiteral("spnSnooze"));
    mSpinner->setRange(0, 10000);
    mSpinner->setValue(5);
    mSpinner->setGeometry(8, 28, 90, 22);

    const char* const words[4] = {"gMinutes", "gHours", "gDays", "gWeeks"};
    // Takes off the 8 px margins at both sides and the three 2 px gaps between the four buttons.
    const int buttonWidth = (kWidth - 16 - 3 * 2) / 4;
    for (int u = 0; u < 4; ++u) {
        auto* b = new lblbtnframe(this);
        b->setObjectName(QLatin1String(words[u]).mid(1));
        b->setText(ctx.w(QLatin1String(words[u])));
        b->setAlignment(Qt::AlignCenter);
        b->setGeometry(8 + u * (buttonWidth + 2), 58, buttonWidth, 20);
        // The index is cast to Unit, so the words above must keep the order of that enum's values.
        connect(b, &lblbtnframe::clicked, this, [this, u] { clickUnit(static_cast<Unit>(u)); });
        mUnits[u] = b;
    }

    move(placement(ctx.screen, size(), params.mRow, params.mCol));
}

SnoozeWindow* SnoozeWindow::open(AppContext& ctx, PopupHost& host, const SnoozeParams& params) {
    auto* w = new SnoozeWindow(ctx, host, params);
    w->show();
    w->activateWindow();
    return w;
}

// mCol is the x and mRow the y of the pointer. The window opens away from the nearer screen edges:
// on a 1920 × 1080 screen at 0,0, a pointer at 1500,900 gets the window to its left and above it.
QPoint SnoozeWindow::placement(const QRect& screen, const QSize& size, int mRow, int mCol) {
    const bool rightHalf = mCol >= screen.x() + screen.width() / 2;
    const bool lowerHalf = mRow >= screen.y() + screen.height() / 2;
    return {rightHalf ? mCol - size.width() : mCol, lowerHalf ? mRow - size.height() : mRow};
}

qint64 SnoozeWindow::secondsOf(Unit unit) {
    switch (unit) {
    case Minutes:
        return 60;
    case Hours:
        return 3600;
    case Days:
        return 86400;
    case Weeks:
        return 604800;
    }
    // A value outside the enum gives 0, which _vSnooze() treats as closing without a change.
    return 0;
}

void SnoozeWindow::clickUnit(Unit unit) {
    mSpinner->interpretText(); // a typed value counts
    // Needs 64 bits: 10000 weeks are 6,048,000,000 seconds.
    _vSnooze(static_cast<qint64>(mSpinner->value()) * secondsOf(unit));
}

void SnoozeWindow::_vSnooze(qint64 delaySecs) {
    if (mClosed)
        return;
    ++mDepth;
    if (delaySecs > 0) {
        // Stored before the refreshes, so that they read the new due time; they run even when the
        // row is gone.
        snoozeReminder(mCtx.db(), mParams.rmdid, delaySecs, mCtx.now());
        refreshPopup(QStringLiteral("frmHistory"));
        refreshPopup(QStringLiteral("frmAlarm"));
        mHost.refreshEventLists();
    }
    --mDepth;
    // If something closed the window during the refreshes, closeEvent() ignores this second close.
    close();
}

bool SnoozeWindow::event(QEvent* event) {
    // Losing activation to another window closes it without a change, but not while a box that
    // the snooze itself shows takes the focus.
    if (event->type() == QEvent::WindowDeactivate && mDepth == 0 && !mClosed)
        close();
    return QWidget::event(event);
}

void SnoozeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    mSpinner->setFocus();
    // With the preset number selected, typing replaces it.
    mSpinner->selectAll();
}

void SnoozeWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (mClosed)
        return;
    // Set before the release, which hides the window: a deactivation caused by that must not close
    // it again.
    mClosed = true;
    releaseWhenSafe(this, [this] { return mDepth > 0; });
}

void SnoozeWindow::paintEvent(QPaintEvent*) {
    paintPopupFace(this);
}

} // namespace ormbel::reminders
