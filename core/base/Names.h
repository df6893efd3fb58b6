#pragma once
// User names and stored words compare trimmed of blanks and upper-cased with Unicode rules.
#include <QString>

namespace ormbel {

// Strips spaces only: CR and LF end status lines and must survive.
inline QString trimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

inline QString normName(const QString& text) { return trimBlanks(text).toUpper(); }

inline bool sameName(const QString& a, const QString& b) { return normName(a) == normName(b); }

} // namespace ormbel
