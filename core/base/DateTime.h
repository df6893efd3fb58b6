#pragma once
// Naive local wall-clock date-times in whole seconds: no zone, so arithmetic never shifts across
// daylight-saving changes. An empty value stands for "no date".
#include <QDate>
#include <QString>
#include <compare>
#include <cstdint>

namespace ormbel {

class DateTime {
public:
    DateTime() = default; // empty
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    static DateTime fromDate(const QDate& date, int secondOfDay = 0);
    // Seconds since 0001-01-01 00:00:00 (proleptic Gregorian).
    static DateTime fromSerial(std::int64_t serial);

    bool isEmpty() const { return !mValid; }
    bool isValid() const { return mValid; }
    std::int64_t serial() const { return mSerial; }

    QDate date() const;
    int year() const { return date().year(); }
    int month() const { return date().month(); }
    int day() const { return date().day(); }
    int secondOfDay() const;
    int hour() const { return secondOfDay() / 3600; }
    int minute() const { return secondOfDay() / 60 % 60; }
    int second() const { return secondOfDay() % 60; }
    // Monday = 1 … Sunday = 7.
    int dayOfWeek() const { return date().dayOfWeek(); }

    DateTime addSecs(std::int64_t secs) const;
    DateTime addDays(std::int64_t days) const { return addSecs(days * 86400); }
    // Calendar months and years; the day is clamped to the target month's length.
    DateTime addMonths(int months) const;
    DateTime addYears(int years) const { return addMonths(years * 12); }
    DateTime startOfDay() const;
    DateTime withTime(int hour, int minute, int second) const;
    std::int64_t secsTo(const DateTime& other) const { return other.mSerial - mSerial; }

    // Storage form "YYYY-MM-DD HH:MM:SS"; empty text for an empty value.
    QString toStorage() const;
    // Reads the storage form (a bare "YYYY-MM-DD" too); anything else gives an empty value.
    static DateTime fromStorage(const QString& text);

    // Shown forms: "MM/DD/YYYY HH:MM" and "MM/DD/YYYY".
    QString toText() const;
    QString toDateText() const;
    // Reads "MM/DD/YYYY[ HH:MM[:SS]]"; anything else gives an empty value.
    static DateTime fromText(const QString& text);

    // Empty values order before every date; two empty values are equal.
    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.mValid == b.mValid && (!a.mValid || a.mSerial == b.mSerial);
    }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        if (a.mValid != b.mValid)
            return a.mValid ? std::strong_ordering::greater : std::strong_ordering::less;
        return a.mValid ? a.mSerial <=> b.mSerial : std::strong_ordering::equal;
    }

private:
    std::int64_t mSerial = 0;
    bool mValid = false;
};

// A date as text "MM/DD/YYYY"; empty text for an invalid date.
QString dateText(const QDate& date);
QDate dateFromText(const QString& text);

} // namespace ormbel
