/*
 * Asks the signed-in user for the password and reports the outcome as the dialog's result code.
 * Showing the window starts a timer that grows it upward from the bottom right of the screen, and
 * Enter in the password box reaches tryPassword through the event filter. That method looks the
 * user up afresh: a match accepts the dialog, a wrong password leaves it open for another try, and
 * a vanished account ends it with kUserGone.
 */
#include "core/windows/UnlockWindow.h"

#include "core/base/AppContext.h"
#include "core/base/GuardedBlock.h"
#include "core/base/Names.h"
#include "core/base/Prompter.h"
#include "core/base/SignInState.h"
#include "core/controls/BaseControls.h"
#include "core/windows/UserAccounts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace ormbel {
namespace {
constexpr int kWidth = 300;
constexpr int kFinalHeight = 90;
} // namespace

UnlockWindow::UnlockWindow(AppContext& ctx, SignInState& state, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), mCtx(ctx),
      mState(state) {
    setObjectName(QStringLiteral("frmOrmbelLock"));
    setWindowTitle(QStringLiteral("Ormbel Unlock"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(222, 234, 246));
    setPalette(pal);

    mLine = new QLabel(userLine(), this);
    mLine->setObjectName(QStringLiteral("lblOnlyUser"));
    mLine->setGeometry(12, 8, kWidth - 40, 22);
    auto* label = new QLabel(ctx.w(QStringLiteral("gPassword")), this);
    label->setObjectName(QStringLiteral("lblPassword"));
    label->setGeometry(12, 40, 90, 22);
    mPassword = new QLineEdit(this);
    mPassword->setObjectName(QStringLiteral("txtPassword"));
    showAsPassword(mPassword);
    mPassword->setGeometry(104, 40, kWidth - 120, 24);
    mPassword->installEventFilter(this);
    auto* close = shpbutton::make(ctx, this, "shpClose", "gClose", "imgbtnclosedark");
    close->setGeometry(kWidth - 24, 4, 20, 20);
    connect(close, &shpbutton::clicked, this, &QDialog::reject);

    // Starts with no height and grows by 3 pixels a tick, bottom edge fixed.
    setFixedWidth(kWidth);
    setFixedHeight(0);
    placeBottom();
    mSlide.setInterval(1);
    connect(&mSlide, &QTimer::timeout, this, [this] {
        if (!slideStep())
            mSlide.stop();
    });
}

QString UnlockWindow::userLine() const {
    return mCtx.w(QStringLiteral("gOnlyUser")) + QLatin1Char(' ') + trimBlanks(mState.gcUserName) +
           QLatin1Char(' ') + mCtx.w(QStringLiteral("gOnlyUserCanUnlock"));
}

// The top is worked out from the current height, so this has to follow every height change or the
// bottom edge would move. On a screen 1080 high, a window 90 high gets its top at 1080 - 90 - 32 =
// 958.
void UnlockWindow::placeBottom() {
    const QRect s = mCtx.screen;
    move(s.left() + s.width() - kWidth - 3, s.top() + s.height() - height() - _nBaseTop);
}

// Heights run 0, 3, 6 and so on up to 84; 84 + 3 is not below 86, so the next step jumps to the
// final 90 and returns false, which stops the timer. A window shown again is already 90 high and
// finishes at its first tick.
bool UnlockWindow::slideStep() {
    if (height() + 3 < 86) {
        setFixedHeight(height() + 3);
        placeBottom();
        return true;
    }
    setFixedHeight(kFinalHeight);
    placeBottom();
    return false;
}

void UnlockWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    mSlide.start();
    raise();
    activateWindow();
    mPassword->setFocus();
}

bool UnlockWindow::tryPassword() {
    // Both flags are set inside the guarded block but acted on after it, so the dialog ends
    // outside the block. When neither is set, the window stays open.
    bool unlocked = false;
    bool userGone = false;
    guarded(mCtx, [&] {
        const QString title = QStringLiteral("Attention");
        UserAccounts accounts(mCtx.db());
        const auto row = accounts.find(mState.gcUserName);
        if (!row) {
            // No password to check against: the session ends rather than opening to anybody.
            mCtx.prompter->message(title, mCtx.w(QStringLiteral("gUserNotFound")),
                                   BoxIcon::Information);
            userGone = true;
            return;
        }
        if (!UserAccounts::check(*row, mPassword->text())) {
            mPassword->clear();
            mCtx.prompter->message(title, mCtx.w(QStringLiteral("gPasswordIsNotCorrect")),
                                   BoxIcon::Information);
            return;
        }
        unlocked = true;
    });
    if (unlocked)
        accept();
    else if (userGone)
        done(kUserGone);
    return unlocked;
}

bool UnlockWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key, so QDialog does not act on Enter as well. While a mouse
        // button is held, the key takes the normal path instead.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            QApplication::mouseButtons() == Qt::NoButton) {
            tryPassword();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ormbel
