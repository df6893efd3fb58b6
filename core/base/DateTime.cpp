/*
 * Keeps a date-time as one count of seconds from the start of 0001-01-01 plus a valid flag, and
 * converts it to and from calendar parts and two text forms. Parts and parsed text pass through
 * fromParts() and fromDate(), which turn out-of-range values into an invalid date-time, while
 * arithmetic in seconds goes straight to fromSerial(). An invalid value stays invalid through the
 * arithmetic and prints as an empty string.
 */
#include "core/base/DateTime.h"

#include <QRegularExpression>

namespace ormbel {
namespace {
// Julian day of 0001-01-01, the origin of the serial numbers. A constant, so date-times built
// during static initialisation elsewhere are right too.
constexpr std::int64_t kOriginJd = 1721426;

// Rounds the quotient down where C++ division rounds toward zero, so a serial before the origin
// falls on the right day: for -1 the day is -1 and secondOfDay() gives 86399.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

DateTime DateTime::fromDate(const QDate& date, int secondOfDay) {
    if (!date.isValid() || secondOfDay < 0 || secondOfDay >= 86400)
        return {};
    // Midnight of the origin day is serial 0, and one second into the next day is 86401.
    return fromSerial((date.toJulianDay() - kOriginJd) * 86400 + secondOfDay);
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return {};
    return fromDate(QDate(year, month, day), hour * 3600 + minute * 60 + second);
}

DateTime DateTime::fromSerial(std::int64_t serial) {
    DateTime t;
    t.mSerial = serial;
    t.mValid = true;
    return t;
}

QDate DateTime::date() const {
    if (!mValid)
        return {};
    return QDate::fromJulianDay(kOriginJd + floorDiv(mSerial, 86400));
}

int DateTime::secondOfDay() const {
    return mValid ? static_cast<int>(mSerial - floorDiv(mSerial, 86400) * 86400) : 0;
}

DateTime DateTime::addSecs(std::int64_t secs) const {
    return mValid ? fromSerial(mSerial + secs) : DateTime{};
}

// The time of day is kept; QDate moves a day the target month lacks to that month's last, so 31
// January plus one month is 28 or 29 February.
DateTime DateTime::addMonths(int months) const {
    if (!mValid)
        return {};
    return fromDate(date().addMonths(months), secondOfDay());
}

DateTime DateTime::startOfDay() const {
    return mValid ? fromSerial(floorDiv(mSerial, 86400) * 86400) : DateTime{};
}

DateTime DateTime::withTime(int hour, int minute, int second) const {
    return mValid ? fromDate(date(), hour * 3600 + minute * 60 + second) : DateTime{};
}

QString DateTime::toStorage() const {
    if (!mValid)
        return {};
    const QDate d = date();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), hour(),
                             minute(), second());
}

DateTime DateTime::fromStorage(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // A group that didn't take part in the match is an empty string and converts to 0, so a bare
    // date means midnight.
    return fromParts(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
}

QString DateTime::toText() const {
    if (!mValid)
        return {};
    return dateText(date()) + QString::asprintf(" %02d:%02d", hour(), minute());
}

QString DateTime::toDateText() const { return mValid ? dateText(date()) : QString(); }

DateTime DateTime::fromText(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // This form puts the month first: 3/10/2026 is 10 March.
    return fromParts(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt(),
                     m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
}

QString dateText(const QDate& date) {
    return date.isValid() ? QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year())
                          : QString();
}

QDate dateFromText(const QString& text) { return DateTime::fromText(text).date(); }

} // namespace ormbel
