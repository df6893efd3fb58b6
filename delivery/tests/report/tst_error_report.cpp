// The error report through the real mail path: the error program with the SMTP gateway's
// mailer against a real SMTP server on loopback (aiosmtpd), the message parsed back by Python's
// email package.
#include "SmtpPeerProcess.h"
#include "core/base/MailPassword.h"
#include "core/error/ErrorProgram.h"
#include "core/testing/ErrorProgramFixture.h"
#include "core/testing/TestFiles.h"
#include "core/testing/TestInstallation.h"
#include "delivery/mail/SmtpReportMailer.h"

#include <QJsonArray>
#include <QSettings>
#include <QtTest>

using namespace ormbel;
using namespace ormbel::testing;

namespace {

const QString kPassword = QStringLiteral("s3cret pass");

QString header(const QJsonObject& message, const QString& name) {
    for (const QJsonValue& h : message.value("headers").toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    return {};
}

ErrorInfo sampleError() {
    ErrorInfo e;
    e.number = 12;
    e.message = QStringLiteral("Variable 'LNCOUNT' is not found — 表格损坏");
    e.statement = QStringLiteral("lnCount = lnCount + 1");
    e.routine = QStringLiteral("ormbelform._vrefreshalarm");
    e.line = 7;
    return e;
}

} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT

    SmtpPeerProcess mServer{{"--user", "reporter", "--password", kPassword, "--require-auth",
                             "--refuse-data-for", "refused@maker.test"}};

    struct Run {
        TestInstallation inst;
        QTemporaryDir shared;
        mail::SmtpReportMailer mailer;
        QList<int> ends;
        ErrorProgram program{inst.ctx(), mailer, [this](int s) { ends << s; }};
        Run() { prepareErrorProgram(program, shared.path()); }
        void dftMail(quint16 port, const QString& password, const QString& auth = "Y") {
            writeFile(inst.ctx().paths.dftMail(),
                      QStringLiteral("127.0.0.1,%1,reporter,%2,%3,reporter@example.test")
                          .arg(port)
                          .arg(MailPassword::encodeLegacy(password), auth)
                          .toUtf8());
        }
        void mailbox(const QString& box) {
            QSettings(inst.ctx().paths.settings(), QSettings::IniFormat)
                .setValue(QStringLiteral("report/mailbox"), box);
        }
        QList<Prompt> boxes() { return inst.prompter().messages().mid(1); }
        QString report() {
            return errorReportText(sampleError(), inst.clock().now(), fixedReportEnvironment());
        }
    };

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(mServer.start(&error), qPrintable(error));
    }
    void init() { mServer.clearMessages(); }

    void reportArrives() {
        Run r;
        r.dftMail(mServer.port(), kPassword);
        r.mailbox(QStringLiteral("errors@maker.test"));
        writeFile(r.shared.filePath(QStringLiteral("OblError.txt")), "older failure\n");
        r.program.raise(sampleError());

        QVERIFY(r.boxes().isEmpty());
        QCOMPARE(r.ends, QList<int>{1});
        const QList<QJsonObject> got = mServer.messages();
        QCOMPARE(got.size(), 1);
        const QJsonObject& m = got.at(0);
        QVERIFY(m.value("authenticated").toBool());
        QCOMPARE(m.value("mail_from").toString(), QStringLiteral("reporter@example.test"));
        QCOMPARE(m.value("rcpt_tos").toArray().at(0).toString(),
                 QStringLiteral("errors@maker.test"));
        QCOMPARE(m.value("subject").toString(), QStringLiteral("Error Report"));
        QCOMPARE(header(m, "From"), QStringLiteral("Ormbel User <reporter@example.test>"));
        QCOMPARE(header(m, "To"), QStringLiteral("Ormbel Provider <errors@maker.test>"));
        QCOMPARE(m.value("body").toString(), r.report() + QStringLiteral("older failure\n"));
        QFile log(r.shared.filePath(QStringLiteral("ErrorLog.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()), r.report());
        // The password went to the server only as the login.
        for (const QByteArray& raw : mServer.rawMessages())
            QVERIFY(!raw.contains(kPassword.toUtf8()) &&
                    !raw.contains(kPassword.toUtf8().toBase64()));
    }

    void failures_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("box");
        QTest::newRow("wrong password") << "password"
                                        << "Sorry, Can not send error report to Ormbel Provider !";
        QTest::newRow("no login where the server needs one")
            << "no auth"
            << "Sorry, Can not send error report to Ormbel Provider !";
        QTest::newRow("refused at the end of the data")
            << "refused"
            << "Sorry, Can not send error report to Ormbel Provider !";
        QTest::newRow("nobody listens") << "unreachable"
                                        << "Sorry, Can not connect to Ormbel Provider !";
    }
    void failures() {
        QFETCH(QString, how);
        QFETCH(QString, box);
        Run r;
        const quint16 port = how == "unreachable" ? freePort() : mServer.port();
        r.dftMail(port, how == "password" ? QStringLiteral("wrong") : kPassword,
                  how == "no auth" ? QStringLiteral("N") : QStringLiteral("Y"));
        if (how == "refused")
            r.mailbox(QStringLiteral("refused@maker.test"));
        r.program.raise(sampleError());
        const QList<Prompt> shown = r.boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).title, QStringLiteral("Send report"));
        QCOMPARE(shown.at(0).text, box);
        QVERIFY(mServer.messages().isEmpty());
        QCOMPARE(r.ends, QList<int>{1});
        QVERIFY(QFile::exists(r.shared.filePath(QStringLiteral("ErrorLog.txt"))));
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_error_report.moc"
