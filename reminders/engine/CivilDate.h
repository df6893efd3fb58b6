#pragma once
// Integer calendar arithmetic on day numbers, for the recurrence search's inner loops.
// Day number 0 is 0001-01-01 (the origin of DateTime's serial), proleptic Gregorian.
#include <cstdint>

namespace ormbel::reminders::civil {

struct Ymd {
    int y;
    int m; // 1..12
    int d; // 1..31
};

constexpr bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int daysInMonth(int y, int m) {
    constexpr int kLen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kLen[m - 1];
}

// Days from 1970-01-01 (H. Hinnant's algorithm), shifted to the 0001-01-01 origin.
constexpr std::int64_t kEpochShift = 719162; // days from 0001-01-01 to 1970-01-01

constexpr std::int64_t dayNumber(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kEpochShift;
}

constexpr Ymd fromDayNumber(std::int64_t dn) {
    const std::int64_t z = dn - kEpochShift + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Monday = 1 … Sunday = 7. Day number 0 (0001-01-01) was a Monday.
constexpr int weekday(std::int64_t dn) {
    return static_cast<int>(dn - floorDiv(dn, 7) * 7) + 1;
}

static_assert(dayNumber(1, 1, 1) == 0);
static_assert(weekday(dayNumber(2026, 6, 8)) == 1);
static_assert(weekday(dayNumber(2026, 6, 7)) == 7);
static_assert(fromDayNumber(dayNumber(2100, 3, 1)).d == 1);

} // namespace ormbel::reminders::civil
