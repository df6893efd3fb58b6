#pragma once
// Message data as it goes over SMTP: every line end made CR LF first, then a "." doubled at the
// start of each line, so no bare CR or LF can end the data early on a lenient server.
#include <QByteArray>

namespace ormbel::mail {

class DotStuffer {
public:
    // The next piece of data; state carries over, so a CR LF split between pieces stays one.
    QByteArray feed(const QByteArray& data);
    // The end of the data: "." on a line of its own (after a line end when the data lacks one).
    QByteArray finish();

private:
    bool mAtLineStart = true;
    bool mPendingCR = false;
};

} // namespace ormbel::mail
