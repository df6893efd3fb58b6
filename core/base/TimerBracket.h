#pragma once
// Stops a set of timers around a dialog and gives each its former state back. Brackets nest by
// count: the timers come back only when the outermost close is restored.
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
        for (int i = 0; i < mTimers.size() && i < mWasActive.size(); ++i)
            if (mTimers[i] && mWasActive[i])
                mTimers[i]->start();
    }

    int depth() const { return mDepth; }

private:
    QList<QPointer<QTimer>> mTimers;
    QList<bool> mWasActive;
    int mDepth = 0;
};

} // namespace ormbel
