#pragma once
// A close request from outside (SIGTERM, SIGINT, SIGHUP: the session ending, the user logging
// off, kill) reaches the event loop through a self-pipe, since a signal handler may do almost
// nothing itself. One handler is installed at a time; the default actions come back when it goes.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace ormbel {

class ShutdownHandler : public QObject {
    Q_OBJECT
public:
    // onSignal runs in the event loop with the signal's number.
    explicit ShutdownHandler(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~ShutdownHandler() override;

    bool install();
    void uninstall();
    bool installed() const { return mInstalled; }

private:
    void drain();

    std::function<void(int)> mOnSignal;
    QSocketNotifier* mNotifier = nullptr;
    bool mInstalled = false;
};

} // namespace ormbel
