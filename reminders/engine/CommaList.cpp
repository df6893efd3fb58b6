/*
 * Converts between value lists and comma-joined text: "a", "" and "c" are written as "a, ,c" and
 * read back as three pieces.
 */
#include "reminders/engine/CommaList.h"

#include "core/base/Names.h"

namespace ormbel::reminders {

QStringList splitCommaList(const QString& text) {
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString joinCommaList(const QStringList& values) {
    QStringList out;
    out.reserve(values.size());
    for (const QString& v : values)
        out << (trimBlanks(v).isEmpty() ? QStringLiteral(" ") : v);
    return out.join(QLatin1Char(','));
}

} // namespace ormbel::reminders
