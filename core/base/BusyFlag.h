#pragma once
// The main window's busy flag. A tick that finds it set never waits in a nested event loop (that
// deadlocks under a modal window): it tries again one second later.
#include <QObject>
#include <QTimer>

namespace ormbel {

class BusyFlag {
public:
    bool isBusy() const { return mBusy; }

    // Runs work under the flag, or when busy schedules retry on ctx one second later.
    // Returns true when work ran. The flag is cleared even when work throws.
    template <typename Work, typename Retry>
    bool runOrRetry(QObject* ctx, Work&& work, Retry&& retry) {
        if (mBusy) {
            QTimer::singleShot(kRetryMs, ctx, std::forward<Retry>(retry));
            return false;
        }
        Scope scope(*this);
        work();
        return true;
    }

    // Holds the flag for as long as it lives.
    class Scope {
    public:
        explicit Scope(BusyFlag& flag) : mFlag(flag) { mFlag.mBusy = true; }
        ~Scope() { mFlag.mBusy = false; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyFlag& mFlag;
    };

    static constexpr int kRetryMs = 1000;

private:
    bool mBusy = false;
};

} // namespace ormbel
