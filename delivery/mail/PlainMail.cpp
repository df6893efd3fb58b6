#include "delivery/mail/PlainMail.h"

#include "delivery/mail/MailGateSmtp.h"

namespace ormbel::mail {

MailOutcome sendMail(const MailAccount& account, msg& message) {
    MailOutcome outcome;
    mailgate_smtp gate(account.server, account.account, account.password, account.needAuth,
                       account.port, account.timeouts);
    outcome.connected = gate.isconnected();
    if (!outcome.connected) {
        outcome.error = gate.errormsg();
        return outcome;
    }
    outcome.sent = gate.sendmessage(message);
    if (!outcome.sent)
        outcome.error = gate.errormsg();
    gate.disconnect();
    return outcome;
}

MailOutcome sendPlainMail(const MailAccount& account, const PlainMail& mail) {
    msg message;
    message.setsubject(mail.subject);
    message.setsender(account.senderAddress, account.senderAlias);
    message.addrecipient(mail.to, mail.toAlias);
    message.addpart(mail.body, QStringLiteral("text/plain"), QStringLiteral("7bit"));
    return sendMail(account, message);
}

} // namespace ormbel::mail
