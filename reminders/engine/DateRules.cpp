/*
 * Turns the text pieces of a recurrence rule into numbers and dates. Words are compared in folded
 * form and become positions counted from 1. A day spec is parsed once into a kind with its numbers
 * and can then be asked for its day in one month after another; the YYYYMM lookup shares the same
 * weekday arithmetic. Unreadable text and days a month lacks come back as no value, 0, -1 or an
 * invalid date, so callers have to test the result.
 */
#include "reminders/engine/DateRules.h"

#include "reminders/engine/CivilDate.h"

namespace ormbel::reminders {
namespace {

// Trimmed, inner runs of blanks folded to one, upper-cased: how day-spec texts compare.
QString foldSpec(const QString& text) {
    const QString t = trimBlanks(text);
    QString out;
    out.reserve(t.size());
    bool blank = false;
    for (const QChar c : t) {
        if (c == QLatin1Char(' ')) {
            if (!blank)
                out += c;
            blank = true;
        } else {
            out += c;
            blank = false;
        }
    }
    return out.toUpper();
}

// Accepts ASCII digits only, which keeps out signed text such as "+5" that toInt would take.
bool isDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

template <std::size_t N>
int positionOf(const std::array<QString, N>& words, const QString& folded) {
    for (std::size_t i = 0; i < N; ++i)
        if (foldSpec(words[i]) == folded)
            return static_cast<int>(i) + 1;
    return -1;
}

// The n-th (1..5, or −1..−5 from the end) weekday of a month as a day of the month, 0 if none.
int nthWeekdayIn(int year, int month, int n, int weekday) {
    if (weekday < 1 || weekday > 7 || n == 0 || n < -5 || n > 5)
        return 0;
    const int len = civil::daysInMonth(year, month);
    int day;
    if (n > 0) {
        // Days from the 1st to the first wanted weekday, wrapped into 0..6. June 2026 starts on a
        // Monday, so its second Wednesday has diff 3 - 1 = 2 and day 1 + 7 + 2 = 10.
        int diff = weekday - civil::weekday(civil::dayNumber(year, month, 1));
        if (diff < 0)
            diff += 7;
        day = 1 + (n - 1) * 7 + diff;
    } else {
        // The same count backwards from the month's end. 30 June 2026 is a Tuesday, so the last
        // Friday has diff 2 - 5 + 7 = 4 and day 30 - 4 = 26.
        int diff = civil::weekday(civil::dayNumber(year, month, len)) - weekday;
        if (diff < 0)
            diff += 7;
        day = len - (-n - 1) * 7 - diff;
    }
    // A fifth weekday may not exist: the fifth Wednesday of June 2026 would be day 31 and gives 0.
    return day >= 1 && day <= len ? day : 0;
}

} // namespace

std::optional<int> parseTimeItem(const QString& item) {
    const QString t = trimBlanks(item);
    if (t.isEmpty())
        return 0;
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QStringView h = QStringView(t).left(colon);
    const QStringView m = QStringView(t).mid(colon + 1);
    // "7:05" passes and yields 25500. "7:" fails on its empty minutes, and "7:05:00" fails because
    // everything after the first colon counts as minutes.
    if (h.size() > 2 || m.size() > 2 || !isDigits(h) || !isDigits(m))
        return std::nullopt;
    const int hh = h.toInt();
    const int mm = m.toInt();
    if (hh > 23 || mm > 59)
        return std::nullopt;
    return hh * 3600 + mm * 60;
}

DaySpec DaySpec::parse(const RecurrenceWords& words, const QString& text) {
    DaySpec s;
    const QString t = trimBlanks(text);
    // One or two digits are always taken as a day number, so "0" and "32" end here as Kind::None
    // and are not tried as words.
    if (t.size() <= 2 && isDigits(t)) {
        const int n = t.toInt();
        if (n >= 1 && n <= 31) {
            s.kind = Kind::DayNumber;
            s.number = n;
        }
        return s;
    }
    const QString f = foldSpec(t);
    const QString last = foldSpec(words.last);
    if (f == last + QLatin1Char(' ') + foldSpec(words.day)) {
        s.kind = Kind::LastDay;
        return s;
    }
    // An ordinal word, a blank, then a weekday word; the ordinal may be gLast.
    auto weekdayAfter = [&](const QString& ordinal) {
        const QString prefix = foldSpec(ordinal) + QLatin1Char(' ');
        // Three outcomes: -2 when the text does not start with this ordinal, -1 when it does but
        // no weekday word follows, otherwise 1..7. Only -2 lets the loop below try the next
        // ordinal.
        return f.startsWith(prefix) ? positionOf(words.weekdays, f.mid(prefix.size())) : -2;
    };
    for (int i = 0; i < 5; ++i) {
        const int wd = weekdayAfter(words.ordinals[static_cast<std::size_t>(i)]);
        if (wd == -2)
            continue;
        if (wd > 0) {
            s.kind = Kind::NthWeekday;
            s.number = i + 1;
            s.weekday = wd;
        }
        return s;
    }
    if (const int wd = weekdayAfter(words.last); wd > 0) {
        s.kind = Kind::NthWeekday;
        s.number = -1;
        s.weekday = wd;
    }
    return s;
}

int DaySpec::dayIn(int year, int month) const {
    switch (kind) {
    case Kind::DayNumber:
        // Day 31 gives 0 in April; it is not moved to the 30th.
        return number <= civil::daysInMonth(year, month) ? number : 0;
    case Kind::LastDay:
        return civil::daysInMonth(year, month);
    case Kind::NthWeekday:
        return nthWeekdayIn(year, month, number, weekday);
    case Kind::None:
        break;
    }
    return 0;
}

int _nGetNumFromLocal(const RecurrenceWords& words, const QString& tcLocalNum) {
    return positionOf(words.ordinals, foldSpec(tcLocalNum));
}

int _nGetNumFromLocalWeekday(const RecurrenceWords& words, const QString& tcWeekday) {
    return positionOf(words.weekdays, foldSpec(tcWeekday));
}

QDate _dWeekDate(const RecurrenceWords& words, const QString& tcWeekDay,
                 const QDate& tdReferenceDate) {
    const int wd = _nGetNumFromLocalWeekday(words, tcWeekDay);
    if (wd < 0 || !tdReferenceDate.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7, so % 7 makes Sunday the start of the week. For
    // Wednesday 10 June 2026 this is 7 June; the Sunday word then gives 7 June and the Saturday
    // word 13 June.
    const QDate sunday = tdReferenceDate.addDays(-(tdReferenceDate.dayOfWeek() % 7));
    return sunday.addDays(wd % 7);
}

QDate _dMonthDate(const RecurrenceWords& words, const QString& lcDay,
                  const QDate& tdReferenceDate) {
    if (!tdReferenceDate.isValid())
        return {};
    const int y = tdReferenceDate.year();
    const int m = tdReferenceDate.month();
    const int d = DaySpec::parse(words, lcDay).dayIn(y, m);
    return d > 0 ? QDate(y, m, d) : QDate();
}

QDate _dGetDateFromYMandWeekNo(const QString& tcYYYYMM, int tnNumWeek, int tnWeekDay) {
    const QString t = tcYYYYMM.trimmed();
    if (t.size() != 6 || !isDigits(t))
        return {};
    const int y = QStringView(t).left(4).toInt();
    const int m = QStringView(t).mid(4).toInt();
    // The month has to be checked first, because daysInMonth uses it as an index into a table of
    // twelve.
    if (y < 1 || m < 1 || m > 12)
        return {};
    const int d = nthWeekdayIn(y, m, tnNumWeek, tnWeekDay);
    return d > 0 ? QDate(y, m, d) : QDate();
}

} // namespace ormbel::reminders
