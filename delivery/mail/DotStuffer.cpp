/*
 * Turns message data into SMTP form piece by piece; call feed for each piece in order, then finish
 * once.
 */
#include "delivery/mail/DotStuffer.h"

namespace ormbel::mail {

QByteArray DotStuffer::feed(const QByteArray& data) {
    QByteArray out;
    out.reserve(data.size() + data.size() / 32 + 4);
    for (const char c : data) {
        // A CR is held back until the next byte shows whether an LF belongs to it. The pieces
        // "a\r" and "\n.b" come out as "a" and "\r\n..b".
        if (mPendingCR) {
            mPendingCR = false;
            out += "\r\n";
            mAtLineStart = true;
            if (c == '\n')
                continue;
        }
        if (c == '\r') {
            mPendingCR = true;
            continue;
        }
        if (c == '\n') {
            out += "\r\n";
            mAtLineStart = true;
            continue;
        }
        if (mAtLineStart && c == '.')
            out += '.';
        out += c;
        mAtLineStart = false;
    }
    return out;
}

QByteArray DotStuffer::finish() {
    QByteArray out;
    if (mPendingCR) {
        out += "\r\n";
        mPendingCR = false;
        mAtLineStart = true;
    }
    if (!mAtLineStart)
        out += "\r\n";
    out += ".\r\n";
    mAtLineStart = true;
    return out;
}

} // namespace ormbel::mail
