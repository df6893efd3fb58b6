#include "delivery/mail/SmtpReportMailer.h"

#include "delivery/mail/MailJob.h"

#include "core/storage/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QThread>

namespace ormbel::mail {

ReportOutcome SmtpReportMailer::send(const ReportAccount& account, const ReportMail& mail) {
    MailAccount a;
    a.server = account.server;
    a.port = account.port;
    a.account = account.account;
    a.password = account.password;
    a.needAuth = account.needAuth;
    a.senderAddress = mail.from;
    a.senderAlias = mail.fromAlias;
    a.timeouts = mFixed ? *mFixed : smtpTimeoutsFrom(Paths{QDir::currentPath()}.settings());
    const PlainMail plain{mail.to, mail.toAlias, mail.subject, mail.body};

    MailOutcome out;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        MailJob job;
        QEventLoop loop;
        QObject::connect(&job, &MailJob::finished, &loop, &QEventLoop::quit);
        if (job.start(a, plain)) {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            out = job.outcome();
        }
    } else {
        out = sendPlainMail(a, plain);
    }
    return {out.connected, out.sent, out.sent ? QString() : out.error};
}

} // namespace ormbel::mail
