#pragma once
// What the alarm, outbox and send-failure windows share: the three stacked screen slots above
// the bottom edge, the slide-up into a slot, the refresh that the main loop runs by window
// name, and the release of a closed pop-up.
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

namespace ormbel {

struct SignInState;

namespace reminders {

// One pop-up's hold on a slot. Taking one sets the first free flag in the order 1, 2, 3; with
// all three taken the window stands on the screen's bottom edge and frees nothing.
class PopupSlot {
public:
    explicit PopupSlot(SignInState& state);
    ~PopupSlot() { free(); }
    PopupSlot(const PopupSlot&) = delete;
    PopupSlot& operator=(const PopupSlot&) = delete;

    int _nPositionUsed() const { return mPosition; } // 1 to 3; 0 for none
    int _nBaseTop() const { return mBaseTop; }       // px between the window and the bottom
    // Clears the flag of this slot; later calls do nothing.
    void free();

    // 30, 133 and 236 px: the task bar's height, then a pop-up's 102 px plus 1 for each slot.
    static int baseOf(int position);
    static constexpr int kFullHeight = 102;

private:
    SignInState& mState;
    int mPosition = 0;
    int mBaseTop = 0;
};

// Where a pop-up stands: right edge on the screen's right edge, bottom edge baseTop above the
// screen's bottom.
QRect popupRect(const QRect& screen, int baseTop, int width, int height);

// The slide-up: the window starts at height 0 on its base, grows 3 px per tick of tmrFormUp
// (1 ms) with its bottom kept on the base, and stays on top until it reaches 102 px (34 ticks).
class SlideUp : public QObject {
    Q_OBJECT
public:
    SlideUp(QWidget* window, const QRect& screen, int baseTop);

    QTimer tmrFormUp;
    void start();
    // One tick; the last one stops the timer and takes the window off always-on-top.
    void step();
    bool sliding() const { return tmrFormUp.isActive(); }

    static constexpr int kStep = 3;

private:
    void place(int height);

    QWidget* mWindow;
    QRect mScreen;
    int mBaseTop;
};

// A pop-up whose refresh timer event others run at once (the main loop, the snooze).
class RefreshablePopup {
public:
    virtual ~RefreshablePopup() = default;
    virtual void refreshNow() = 0;
};

// Runs the refresh of the live window of that name, when there is one; false otherwise.
bool refreshPopup(const QString& windowName);

// A closed pop-up: hidden at once and no longer found by its name, deleted as soon as no modal
// box or menu is open and inUse() is false, so it is never deleted under a handler that still
// runs in it (a box shown inside a handler runs timers that can close the window).
void releaseWhenSafe(QWidget* window, std::function<bool()> inUse = {});

} // namespace reminders
} // namespace ormbel
