#pragma once
// SMTP replies read whole: across reads, and over continuation lines ("250-...").
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace ormbel::mail {

struct SmtpReply {
    // The code of the reply's last line; 0 when a line does not begin with three digits.
    int code = 0;
    QList<QByteArray> lines;

    bool positive() const { return code >= 200 && code < 300; }
    // The lines joined by blanks, control characters made visible, for error texts.
    QString text() const;
};

class SmtpReplyReader {
public:
    void feed(const QByteArray& bytes);
    // The next complete reply, or nothing until its last line has arrived.
    std::optional<SmtpReply> take();
    void clear();

private:
    QByteArray mBuffer;
    SmtpReply mPending;
};

} // namespace ormbel::mail
