#pragma once
// One plain-text mail sent through an account, the way the error report and the test mail
// send theirs: connect, send once, disconnect.
#include "delivery/mail/Msg.h"
#include "delivery/mail/SmtpTimeouts.h"

#include <QString>

namespace ormbel::mail {

struct MailAccount {
    QString server;
    int port = 25;
    QString account;
    QString password;
    bool needAuth = false;
    QString senderAddress;
    QString senderAlias;
    SmtpTimeouts timeouts;
};

struct PlainMail {
    QString to;
    QString toAlias;
    QString subject;
    QString body;
};

struct MailOutcome {
    bool connected = false;
    bool sent = false;
    // The gateway's text when the mail was not sent; empty when it was.
    QString error;
};

// Sends an already built message (sender and recipients as the message has them).
MailOutcome sendMail(const MailAccount& account, msg& message);

// Builds the one-part "text/plain" message from the account's sender and sends it.
MailOutcome sendPlainMail(const MailAccount& account, const PlainMail& mail);

} // namespace ormbel::mail
