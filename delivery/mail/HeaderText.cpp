#include "delivery/mail/HeaderText.h"

#include <QByteArray>
#include <QStringList>

namespace ormbel::mail {
namespace {

constexpr int kFoldWidth = 76;
constexpr int kHardLimit = 998;
// "=?UTF-8?B?" + "?=": 12 characters around at most 60 Base64 characters (45 bytes).
constexpr int kMaxWordBytes = 45;

// Headers whose value has a syntax of its own; encoded words would break them.
bool isstructured(const QString& name) {
    static const QStringList names = {
        QStringLiteral("To"),
        QStringLiteral("Cc"),
        QStringLiteral("Bcc"),
        QStringLiteral("From"),
        QStringLiteral("Sender"),
        QStringLiteral("Reply-To"),
        QStringLiteral("Message-ID"),
        QStringLiteral("Date"),
        QStringLiteral("MIME-Version"),
        QStringLiteral("Content-Type"),
        QStringLiteral("Content-Transfer-Encoding"),
        QStringLiteral("Content-Disposition"),
    };
    return names.contains(name, Qt::CaseInsensitive);
}

QStringList fold(const QString& name, const QString& value) {
    QStringList lines;
    QString line = name + QStringLiteral(": ");
    const QStringList words = value.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (i == 0) {
            line += word;
            continue;
        }
        // Break only before a blank that a word follows, so no line holds blanks alone.
        if (!word.isEmpty() && line.size() + 1 + word.size() > kFoldWidth &&
            line.size() > name.size() + 2) {
            lines << line;
            line.clear();
        }
        line += QLatin1Char(' ') + word;
    }
    lines << line;
    return lines;
}

bool anylonger(const QStringList& lines, int limit) {
    for (const QString& l : lines)
        if (l.size() > limit)
            return true;
    return false;
}

} // namespace

bool isascii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

bool haslinebreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QString encodedwords(const QString& text, int firstWordBytes) {
    QStringList words;
    QByteArray chunk;
    int budget = qBound(6, firstWordBytes, kMaxWordBytes);
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) +
                         QStringLiteral("?=");
        chunk.clear();
        budget = kMaxWordBytes;
    };
    // Whole characters only: a word never splits the bytes of one character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        if (!chunk.isEmpty() && chunk.size() + bytes.size() > budget)
            flush();
        chunk += bytes;
        i += len - 1;
    }
    flush();
    return words.join(QLatin1Char(' '));
}

QString displayname(const QString& alias) {
    if (!isascii(alias))
        return encodedwords(alias);
    QString quoted = alias;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString foldheader(const QString& name, const QString& value) {
    const bool structured = isstructured(name);
    // Room for the first word beside "name: ": 12 characters of markers, Base64 in fours.
    const int firstBytes = (kFoldWidth - static_cast<int>(name.size()) - 2 - 12) / 4 * 3;
    QString shown = value;
    if (!structured && !isascii(value))
        shown = encodedwords(value, firstBytes);
    QStringList lines = fold(name, shown);
    if (!structured && shown == value && anylonger(lines, kHardLimit))
        lines = fold(name, encodedwords(value, firstBytes));
    return lines.join(QStringLiteral("\r\n"));
}

QString headerparameter(const QString& attribute, const QString& value) {
    if (isascii(value)) {
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return attribute + QStringLiteral("=\"") + quoted + QLatin1Char('"');
    }
    const QByteArray escaped = value.toUtf8().toPercentEncoding();
    return attribute + QStringLiteral("*=UTF-8''") + QString::fromLatin1(escaped);
}

bool isvalidheadername(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c.unicode() < 33 || c.unicode() > 126 || c == QLatin1Char(':'))
            return false;
    return true;
}

QString addressproblem(const QString& address) {
    if (address.isEmpty())
        return QStringLiteral("Email address is empty.");
    if (haslinebreak(address))
        return QStringLiteral("Email address contains a line break: ") + visibletext(address);
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        if (u <= 32 || u >= 127 || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return QStringLiteral("Email address is not valid: ") + visibletext(address);
    }
    return {};
}

QString visibletext(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c.unicode() < 32 || c.unicode() == 127)
            out += QLatin1Char('?');
        else
            out += c;
    }
    return out;
}

} // namespace ormbel::mail
