/*
 * Carries close signals from the signal handler to a callback in the event loop. The handler
 * writes the signal's number to one end of a socket pair, and a notifier on the other end calls
 * drain(), which runs the callback.
 */
#include "core/startup/ShutdownHandler.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ormbel {
namespace {

// Global because a signal handler gets no object; -1 means no handler is installed.
int gPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onCloseSignal(int signal) {
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

ShutdownHandler::ShutdownHandler(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), mOnSignal(std::move(onSignal)) {}

ShutdownHandler::~ShutdownHandler() {
    uninstall();
}

bool ShutdownHandler::install() {
    // True when this object is already installed, false when another one holds the pair.
    if (mInstalled || gPipe[0] >= 0)
        return mInstalled;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gPipe) != 0)
        return false;
    ::fcntl(gPipe[1], F_SETFL, O_NONBLOCK);
    mNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &ShutdownHandler::drain);
    struct sigaction sa {};
    sa.sa_handler = onCloseSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // Signals are hooked last, when the pair and its notifier are ready to take a byte.
    for (const int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    mInstalled = true;
    return true;
}

void ShutdownHandler::uninstall() {
    if (!mInstalled)
        return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    // The default actions return before the ends are closed, so the handler can't write to a
    // closed descriptor.
    for (const int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    delete mNotifier;
    mNotifier = nullptr;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    mInstalled = false;
}

void ShutdownHandler::drain() {
    char byte = 0;
    // One byte per call; the notifier fires again while more are waiting.
    if (::read(gPipe[0], &byte, 1) == 1 && mOnSignal)
        mOnSignal(static_cast<unsigned char>(byte));
}

} // namespace ormbel
