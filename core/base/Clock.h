#pragma once
// The one source of "now". A tick takes one reading and uses it throughout.
#include "core/base/DateTime.h"

#include <QDateTime>

namespace ormbel {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// Local wall-clock time, seconds dropped below one.
class SystemClock : public Clock {
public:
    DateTime now() const override {
        const QDateTime t = QDateTime::currentDateTime();
        return DateTime::fromDate(t.date(), t.time().msecsSinceStartOfDay() / 1000);
    }
};

// A clock that tests set and move by hand.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime t = DateTime::fromParts(2026, 1, 1)) : mNow(t) {}
    DateTime now() const override { return mNow; }
    void set(DateTime t) { mNow = t; }
    void advance(std::int64_t secs) { mNow = mNow.addSecs(secs); }

private:
    DateTime mNow;
};

} // namespace ormbel
