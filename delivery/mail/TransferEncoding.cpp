#include "delivery/mail/TransferEncoding.h"

#include <QList>

namespace ormbel::mail {
namespace {

constexpr int kMaxQpLine = 76;

// The lines of the input without their ends; endsWithBreak tells whether a line end closed it.
QList<QByteArray> splitLines(const QByteArray& input, bool& endsWithBreak) {
    QList<QByteArray> lines;
    QByteArray current;
    endsWithBreak = false;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char c = input.at(i);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < input.size() && input.at(i + 1) == '\n')
                ++i;
            lines << current;
            current.clear();
            endsWithBreak = true;
        } else {
            current += c;
            endsWithBreak = false;
        }
    }
    if (!current.isEmpty() || !endsWithBreak)
        lines << current;
    return lines;
}

QByteArray escape(unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out("=");
    out += hex[c >> 4];
    out += hex[c & 0x0F];
    return out;
}

// One input line as quoted-printable tokens, each either a plain byte or an escape.
QList<QByteArray> tokens(const QByteArray& line) {
    QList<QByteArray> out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line.at(i));
        const bool last = i + 1 == line.size();
        const bool blank = c == ' ' || c == '\t';
        if ((c >= 33 && c <= 126 && c != '=') || (blank && !last))
            out << QByteArray(1, static_cast<char>(c));
        else
            out << escape(c);
    }
    return out;
}

QByteArray wrapLine(const QList<QByteArray>& toks) {
    QByteArray out;
    int length = 0;
    for (qsizetype i = 0; i < toks.size(); ++i) {
        const int add = static_cast<int>(toks.at(i).size());
        const bool last = i + 1 == toks.size();
        // A soft break needs room for its "="; the line's last token may use the 76th column.
        const bool fits = length + add <= kMaxQpLine - 1 || (last && length + add <= kMaxQpLine);
        if (!fits) {
            out += "=\r\n";
            length = 0;
        }
        out += toks.at(i);
        length += add;
    }
    return out;
}

} // namespace

QByteArray strtoqp(const QByteArray& input) {
    if (input.isEmpty())
        return {};
    bool endsWithBreak = false;
    const QList<QByteArray> lines = splitLines(input, endsWithBreak);
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += wrapLine(tokens(lines.at(i)));
    }
    if (endsWithBreak)
        out += "\r\n";
    return out;
}

QByteArray strtobase64(const QByteArray& input) {
    const QByteArray encoded = input.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out += encoded.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

bool haslonglines(const QByteArray& data, int maxLength) {
    int length = 0;
    for (const char c : data) {
        if (c == '\r' || c == '\n') {
            length = 0;
        } else if (++length > maxLength) {
            return true;
        }
    }
    return false;
}

} // namespace ormbel::mail
