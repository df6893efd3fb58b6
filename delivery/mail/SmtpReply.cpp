#include "delivery/mail/SmtpReply.h"

#include "delivery/mail/HeaderText.h"

#include <QStringList>

namespace ormbel::mail {
namespace {

// A server that never ends a line or a reply must not fill the memory.
constexpr qsizetype kMaxLine = 64 * 1024;
constexpr qsizetype kMaxLines = 1000;

int codeof(const QByteArray& line) {
    if (line.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (line.at(i) < '0' || line.at(i) > '9')
            return 0;
    return line.left(3).toInt();
}

} // namespace

QString SmtpReply::text() const {
    QStringList parts;
    for (const QByteArray& l : lines)
        parts << visibletext(QString::fromUtf8(l));
    return parts.join(QLatin1Char(' '));
}

void SmtpReplyReader::feed(const QByteArray& bytes) {
    mBuffer += bytes;
}

std::optional<SmtpReply> SmtpReplyReader::take() {
    for (;;) {
        const qsizetype end = mBuffer.indexOf('\n');
        if (end < 0) {
            if (mBuffer.size() <= kMaxLine)
                return std::nullopt;
            // An endless line counts as a reply that is no reply (code 0).
            SmtpReply garbage;
            garbage.lines << mBuffer.left(200);
            mBuffer.clear();
            mPending = {};
            return garbage;
        }
        QByteArray line = mBuffer.left(end);
        mBuffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const int code = codeof(line);
        mPending.code = code;
        mPending.lines << line;
        const bool continues = code != 0 && line.size() > 3 && line.at(3) == '-';
        if (continues && mPending.lines.size() < kMaxLines)
            continue;
        SmtpReply done = mPending;
        mPending = {};
        return done;
    }
}

void SmtpReplyReader::clear() {
    mBuffer.clear();
    mPending = {};
}

} // namespace ormbel::mail
