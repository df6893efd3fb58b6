#pragma once
// Stops a set of timers around a dialog and gives each its former state back, on or off: a timer
// that something started during the dialog is stopped again. Brackets nest by count: the timers
// come back only when the outermost close is restored.
#include <QList>
#include <QPointer>
#include <QTimer>

namespace ormbel {

class TimerBracket {
public:
    void setTimers(const QList<QTimer*>& timers) {
        mTimers.clear();
        for (QTimer* t : timers)
            mTimers.append(t);
    }

    void close() {
        if (mDepth++ > 0)
            return;
        mWasActive.clear();
        for (const auto& t : mTimers) {
            mWasActive.append(t && t->isActive());
            if (t)
                t->stop();
        }
    }

    void restore() {
        if (mDepth == 0 || --mDepth > 0)
            return;
        for (int i = 0; i < mTimers.size() && i < mWasActive.size(); ++i) {
            QTimer* t = mTimers[i];
            if (!t)
                continue;
            if (!mWasActive[i])
                t->stop();
            else if (!t->isActive())
                t->start();
        }
    }

    int depth() const { return mDepth; }

private:
    QList<QPointer<QTimer>> mTimers;
    QList<bool> mWasActive;
    int mDepth = 0;
};

} // namespace ormbel
