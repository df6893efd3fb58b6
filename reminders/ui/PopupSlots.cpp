/*
 * Shares the three slot flags in SignInState among the pop-ups, slides a window up into its slot
 * and deletes it after closing. The slot's base goes to SlideUp, whose start() arms the timer that
 * runs step() until full height is reached. A closed window passes through releaseWhenSafe() to
 * tryRelease(), which repeats until nothing holds the window.
 */
#include "reminders/ui/PopupSlots.h"

#include "core/base/SignInState.h"
#include "core/ui/WindowRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace ormbel::reminders {
namespace {

bool* flagOf(SignInState& state, int position) {
    switch (position) {
    case 1:
        return &state.pPosition1Used;
    case 2:
        return &state.pPosition2Used;
    case 3:
        return &state.pPosition3Used;
    default:
        return nullptr;
    }
}

constexpr int kRetryMs = 100;

void tryRelease(QPointer<QWidget> window, std::function<bool()> inUse) {
    // Must come before inUse(), which may read members of the window; the QPointer is null once
    // the window has been deleted elsewhere.
    if (!window)
        return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        (inUse && inUse())) {
        QTimer::singleShot(kRetryMs, qApp, [window, inUse] { tryRelease(window, inUse); });
        return;
    }
    window->deleteLater();
}

} // namespace

PopupSlot::PopupSlot(SignInState& state) : mState(state) {
    for (int p = 1; p <= 3; ++p) {
        bool* used = flagOf(state, p);
        if (!*used) {
            *used = true;
            mPosition = p;
            mBaseTop = baseOf(p);
            return;
        }
    }
}

void PopupSlot::free() {
    // Position 0 has no flag, so a second call cannot clear a slot that another pop-up has taken
    // since.
    if (bool* used = flagOf(mState, mPosition))
        *used = false;
    mPosition = 0;
}

int PopupSlot::baseOf(int position) {
    return position >= 1 && position <= 3 ? 30 + (position - 1) * (kFullHeight + 1) : 0;
}

QRect popupRect(const QRect& screen, int baseTop, int width, int height) {
    // Computed from x and width because QRect::right() is one pixel less. On a 1920 × 1080 screen
    // at 0,0 with base 30, a 440 × 102 window gets x = 1480 and y = 948.
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height() - baseTop;
    return {right - width, bottom - height, width, height};
}

SlideUp::SlideUp(QWidget* window, const QRect& screen, int baseTop)
    : QObject(window), mWindow(window), mScreen(screen), mBaseTop(baseTop) {
    tmrFormUp.setObjectName(QStringLiteral("tmrFormUp"));
    tmrFormUp.setInterval(1);
    connect(&tmrFormUp, &QTimer::timeout, this, &SlideUp::step);
}

void SlideUp::start() {
    mWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    place(0);
    tmrFormUp.start();
}

void SlideUp::step() {
    const int height = qMin(mWindow->height() + kStep, PopupSlot::kFullHeight);
    place(height);
    if (height < PopupSlot::kFullHeight)
        return;
    tmrFormUp.stop();
    const bool shown = mWindow->isVisible();
    // Changing a flag re-creates the native window, which hides it.
    mWindow->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    place(height);
    if (shown)
        mWindow->show();
}

void SlideUp::place(int height) {
    mWindow->setGeometry(popupRect(mScreen, mBaseTop, mWindow->width(), height));
}

bool refreshPopup(const QString& windowName) {
    auto* popup = dynamic_cast<RefreshablePopup*>(WindowRegistry::find(windowName));
    if (!popup)
        return false;
    popup->refreshNow();
    return true;
}

void releaseWhenSafe(QWidget* window, std::function<bool()> inUse) {
    if (!window)
        return;
    window->hide();
    window->setObjectName(QString()); // gone for every lookup by name
    // The first try waits for the event loop, so the handler that closed the window can return
    // first.
    QTimer::singleShot(0, qApp, [w = QPointer<QWidget>(window), inUse] { tryRelease(w, inUse); });
}

} // namespace ormbel::reminders
