#include "core/error/ErrorProgram.h"

#include "core/base/AppContext.h"
#include "core/base/MailPassword.h"
#include "core/base/Prompter.h"
#include "core/error/DftMailFile.h"
#include "core/error/ReportMailer.h"
#include "core/platform/Tunnel.h"
#include "core/platform/TunnelSetup.h"
#include "core/ui/WindowRegistry.h"
#include "core/windows/OrmbelForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace ormbel {
namespace {

const QString kReportTitle = QStringLiteral("Send report");
constexpr int kTunnelPolls = 10;

// Pauses without freezing the windows: they keep painting, but take no clicks or keys, since
// the program is on its way out.
void responsiveWait(int ms) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void note(const QString& text) {
    std::fprintf(stderr, "ormbel: %s\n", qUtf8Printable(text));
}

// The gateway's words may echo what was sent; the password never reaches the error stream.
QString withoutSecret(QString text, const QString& secret) {
    if (secret.isEmpty())
        return text;
    const QByteArray b64 = secret.toUtf8().toBase64();
    for (const QString& form : {secret, QString::fromLatin1(b64), QString::fromLatin1(b64.toHex()),
                                MailPassword::encodeLegacy(secret)})
        text.replace(form, QStringLiteral("***"), Qt::CaseInsensitive);
    return text;
}

} // namespace

ErrorProgram::ErrorProgram(AppContext& ctx, ReportMailer& mailer, std::function<void(int)> end)
    : mCtx(ctx), mMailer(mailer), mEnd(std::move(end)), mWait(responsiveWait),
      mEnvironment(ReportEnvironment::current) {
    if (!mEnd)
        mEnd = [](int status) { QCoreApplication::exit(status); };
}

QString ErrorProgram::question() {
    return QStringLiteral(
        "An error occurred ! Would you like to send error report to Ormbel's provider ?");
}
QString ErrorProgram::noDftMailText() {
    return QStringLiteral("Sorry, can not found DftMail.ini!");
}
QString ErrorProgram::noTunnelText() {
    return QStringLiteral("Sorry, Can not connect to Ormbel Provider because failed to load the "
                          "Gmail support plug-in - Stunnel.!");
}
QString ErrorProgram::noConnectionText() {
    return QStringLiteral("Sorry, Can not connect to Ormbel Provider !");
}
QString ErrorProgram::notSentText() {
    return QStringLiteral("Sorry, Can not send error report to Ormbel Provider !");
}

void ErrorProgram::raise(const ErrorInfo& error) {
    // An error of the report itself (or after the end) must not start another report.
    if (mReporting || mEnded) {
        note((mEnded ? QStringLiteral("error after the end: %1 (%2)")
                     : QStringLiteral("error while reporting another: %1 (%2)"))
                 .arg(error.message, error.routine));
        return;
    }
    note(QStringLiteral("error: %1 (%2)").arg(error.message, error.routine));
    mReporting = true;
    try {
        if (mCtx.development()) {
            // The failing handler is abandoned and the event loop goes on.
            if (mCtx.prompter)
                mCtx.prompter->message(QStringLiteral("错误报告"), developmentErrorText(error),
                                       BoxIcon::Stop);
        } else {
            stopMainWindowTimers();
            report(error);
        }
    } catch (const std::exception& e) {
        note(QStringLiteral("the error program failed: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        note(QStringLiteral("the error program failed"));
    }
    mReporting = false;
    if (mCtx.development())
        return;
    mEnded = true;
    mEnd(1);
}

// The program is ending: while the report's boxes and waits run their event loops, no alarm,
// mail sender, backup or update may start any more.
void ErrorProgram::stopMainWindowTimers() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* w : WindowRegistry::findAll(QStringLiteral("ormbelform")))
        if (auto* form = qobject_cast<OrmbelForm*>(w))
            form->_vStopTimers();
}

void ErrorProgram::report(const ErrorInfo& error) {
    if (!mCtx.prompter)
        return;
    if (mCtx.prompter->message(QStringLiteral("Send Error Report"), question(), BoxIcon::Stop,
                               BoxButtons::YesNo, BoxAnswer::Yes) != BoxAnswer::Yes)
        return;
    const DateTime now = mCtx.clock ? mCtx.now() : SystemClock().now();
    const QString text = errorReportText(error, now, mEnvironment());
    appendLog(text);

    QString body = text;
    QFile extra(
        QDir(reportFolder(mCtx.paths, mSharedFolder)).filePath(QStringLiteral("OblError.txt")));
    if (extra.exists() && extra.open(QIODevice::ReadOnly))
        body += QString::fromUtf8(extra.readAll());
    sendReport(body);
}

void ErrorProgram::appendLog(const QString& text) {
    // A log that can't be written must not keep the report from the maker.
    const QString folder = reportFolder(mCtx.paths, mSharedFolder);
    if (!ensureReportFolder(folder)) {
        note(QStringLiteral("the error report folder %1 is missing").arg(folder));
        return;
    }
    QFile log(QDir(folder).filePath(QStringLiteral("ErrorLog.txt")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(text.toUtf8()) < 0 ||
        !log.flush())
        note(QStringLiteral("the error report could not be added to %1: %2")
                 .arg(log.fileName(), log.errorString()));
}

void ErrorProgram::sendReport(const QString& body) {
    QFile ini(mCtx.paths.dftMail());
    if (!ini.exists()) {
        failure(noDftMailText());
        return;
    }
    std::optional<ReportAccount> account;
    if (ini.open(QIODevice::ReadOnly))
        account = parseDftMail(QString::fromUtf8(ini.readAll()), MailPassword::keyFile(mCtx.paths));
    if (!account) {
        // Fewer than six fields or a damaged password: there is no account to connect with.
        note(QStringLiteral("%1 holds no usable mail account").arg(ini.fileName()));
        failure(noConnectionText());
        return;
    }
    if (isTunnelAddress(account->server, account->port) && !tunnelRuns()) {
        failure(noTunnelText());
        return;
    }
    mWait(2000);

    ReportMail mail;
    mail.from = account->sender;
    mail.fromAlias = QStringLiteral("Ormbel User");
    mail.to = reportMailbox(mCtx.paths);
    mail.toAlias = QStringLiteral("Ormbel Provider");
    mail.subject = QStringLiteral("Error Report");
    mail.body = body;
    ReportOutcome outcome;
    try {
        outcome = mMailer.send(*account, mail);
    } catch (const std::exception& e) {
        outcome.connected = true;
        outcome.error = QString::fromLocal8Bit(e.what());
    }
    if (outcome.sent)
        return;
    note(QStringLiteral("the error report was not sent: ") +
         withoutSecret(outcome.error, account->password));
    failure(outcome.connected ? notSentText() : noConnectionText());
}

// A tunnel that listens is used at once; otherwise it is started (a failed start shows nothing
// by itself) and looked for once a second, ten times.
bool ErrorProgram::tunnelRuns() {
    Tunnel* tunnel = mCtx.tunnel;
    if (!tunnel)
        return false;
    if (tunnel->isListening())
        return true;
    if (!tunnel->start())
        note(QStringLiteral("the TLS tunnel did not start: ") + tunnel->errorString());
    for (int i = 0; i < kTunnelPolls; ++i) {
        mWait(1000);
        if (tunnel->isListening())
            return true;
    }
    const QString why = tunnel->recentErrors();
    if (!why.isEmpty())
        note(QStringLiteral("the TLS tunnel: ") + why);
    return false;
}

void ErrorProgram::failure(const QString& text) {
    mCtx.prompter->message(kReportTitle, text, BoxIcon::Stop);
}

} // namespace ormbel
