// ormbel-probe mail: composes one plain-text message and sends it through the SMTP gateway.
#include "ProbeCommand.h"
#include "core/storage/Paths.h"
#include "delivery/mail/PlainMail.h"

#include <QFile>
#include <QProcessEnvironment>

namespace ormbel::probe {
namespace {

// Serves both the command list and the message for wrong arguments.
constexpr char kUsage[] = "mail --server H --port P [--account A --password W --auth] --from F "
                          "--to T[,T2...] --subject S --body-file B [--home DIR]";

// Returns 0 when the mail was sent, 1 when sending failed and 2 when an argument is missing or the
// body can't be read. Sending comes last, so neither of the latter cases reaches the gateway.
int runMail(const QStringList& args, QTextStream& out, QTextStream& err) {
    mail::MailAccount account;
    account.server = option(args, QStringLiteral("--server"));
    account.port = option(args, QStringLiteral("--port"), QStringLiteral("25")).toInt();
    account.account = option(args, QStringLiteral("--account"));
    // The environment keeps the password off the process list when the caller prefers that.
    account.password = option(
        args, QStringLiteral("--password"),
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("ORMBEL_MAIL_PASSWORD")));
    account.needAuth = hasFlag(args, QStringLiteral("--auth"));
    account.senderAddress = option(args, QStringLiteral("--from"));
    // An installation named with --home brings its own timeouts; otherwise the defaults hold.
    if (args.contains(QStringLiteral("--home")))
        account.timeouts = mail::smtpTimeoutsFrom(Paths{homeOption(args)}.settings());
    // Empty parts are dropped, so an absent --to or a lone comma leaves the list empty and ends in
    // the usage message, while "T1,,T2" gives two recipients.
    const QStringList to =
        option(args, QStringLiteral("--to")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString bodyFile = option(args, QStringLiteral("--body-file"));
    if (account.server.isEmpty() || account.senderAddress.isEmpty() || to.isEmpty() ||
        bodyFile.isEmpty())
        return usageError(err, kUsage);
    QFile file(bodyFile);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << bodyFile << ": " << file.errorString() << "\n";
        return 2;
    }
    mail::msg message;
    message.setsubject(option(args, QStringLiteral("--subject")));
    // The message carries the same sender as the account, both from --from.
    message.setsender(account.senderAddress);
    for (const QString& recipient : to)
        message.addrecipient(recipient);
    // The whole file becomes a single part, decoded as UTF-8 whatever the system's locale.
    message.addpart(QString::fromUtf8(file.readAll()), QStringLiteral("text/plain"),
                    QStringLiteral("7bit"));
    const mail::MailOutcome outcome = mail::sendMail(account, message);
    // The error text goes to out like the word "sent", so a caller must tell the two apart by the
    // exit status.
    out << (outcome.sent ? QStringLiteral("sent") : outcome.error) << "\n";
    return outcome.sent ? 0 : 1;
}

} // namespace
} // namespace ormbel::probe

ORMBEL_PROBE_COMMAND(mail, "mail", ormbel::probe::kUsage, ormbel::probe::runMail);
