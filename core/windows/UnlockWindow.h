#pragma once
// The unlock window unlockormbel (frmOrmbelLock): slides up at the bottom right of the screen,
// and is accepted when the signed-in user's password is typed. Closing it keeps the lock.
#include <QDialog>
#include <QTimer>

class QLineEdit;
class QLabel;

namespace ormbel {

struct AppContext;
struct SignInState;

class UnlockWindow : public QDialog {
    Q_OBJECT
public:
    UnlockWindow(AppContext& ctx, SignInState& state, QWidget* parent = nullptr);

    static constexpr int _nBaseTop = 32; // bottom edge above the screen's bottom
    // The result when the signed-in user no longer exists: there is no password to unlock with,
    // so the session ends instead of opening to anybody or staying locked for good.
    static constexpr int kUserGone = 2;
    QLineEdit* passwordBox() const { return mPassword; }
    QString userLine() const;
    // One step of the slide-up; true while it goes on.
    bool slideStep();
    // Enter in the password box: checks the password; true when unlocked.
    bool tryPassword();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeBottom();
    AppContext& mCtx;
    SignInState& mState;
    QLabel* mLine = nullptr;
    QLineEdit* mPassword = nullptr;
    QTimer mSlide;
};

} // namespace ormbel
