// ormbel-probe mail against the loopback SMTP server: "sent" and exit 0, or the gateway's text.
#include "SmtpPeerProcess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

// Runs the built ormbel-probe program as a child process, so the tests judge it by what a caller
// can see: its standard output, its exit code and the messages that reach the server. One server
// process serves the whole class, and its command line fixes the login alice/pw and the one
// recipient it refuses.
class TestProbeMail : public QObject {
    Q_OBJECT

    SmtpPeerProcess mServer{
        {"--user", "alice", "--password", "pw", "--refuse-rcpt", "nobody@x.test"}};
    QTemporaryDir mDir;

    QString bodyFile() const { return mDir.filePath(QStringLiteral("body.txt")); }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(mServer.start(&error), qPrintable(error));
        // The QFile is local, so it is flushed and closed when this method returns, before a probe
        // process opens the same path.
        QFile body(bodyFile());
        QVERIFY(body.open(QIODevice::WriteOnly));
        // The line holding a single dot would end the SMTP data early if it went out unescaped,
        // and the umlaut checks that the file is read as UTF-8.
        body.write("Hello from the probe\n.\nÜmlaut\n");
    }
    // Qt Test calls init before every data row too, so the stored count in probe() covers one run
    // of the program.
    void init() { mServer.clearMessages(); }

    void probe_data() {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("stored");
        // One comma-separated --to value must become two recipients of one transaction, so the
        // server stores 1 message, not 2.
        QTest::newRow("two recipients with AUTH LOGIN")
            << QStringList{"--to",  "b@x.test,c@x.test", "--account", "alice", "--password", "pw",
                           "--auth"}
            << 0 << "sent" << 1;
        QTest::newRow("wrong password")
            << QStringList{"--to", "b@x.test", "--account", "alice", "--password", "no", "--auth"}
            << 1
            << "Authentication Error in Mail Server (535 5.7.8 Authentication credentials invalid)"
            << 0;
        // Without --auth the dialogue goes on to the recipient. As that is the sole one and it is
        // refused, nothing is stored.
        QTest::newRow("recipient refused")
            << QStringList{"--to", "nobody@x.test"} << 1
            << "All message recipient(s) rejected by the server. (550 5.1.1 No such user here)"
            << 0;
    }
    void probe() {
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(int, stored);
        QProcess p;
        // ORMBEL_BINARY_DIR expands to a string literal that the compiler joins to the program
        // name. The row's own arguments follow the common ones.
        p.start(QStringLiteral(ORMBEL_BINARY_DIR "/ormbel-probe"),
                QStringList{"mail", "--server", "127.0.0.1", "--port",
                            QString::number(mServer.port()), "--from", "probe@example.test",
                            "--subject", "Probe Ü", "--body-file", bodyFile()} +
                    extra);
        // This is false both when the program cannot be started and when it runs past 20 seconds.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), output);
        QCOMPARE(p.exitCode(), exitCode);
        const QList<QJsonObject> got = mServer.messages();
        QCOMPARE(got.size(), stored);
        if (stored) {
            QCOMPARE(got.first().value("subject").toString(), QStringLiteral("Probe Ü"));
            QCOMPARE(got.first().value("body").toString(),
                     QStringLiteral("Hello from the probe\n.\nÜmlaut\n"));
            // The count of 2 fits the single row that stores a message. A new row with stored set
            // and another number of recipients needs its own column for this.
            QCOMPARE(got.first().value("rcpt_tos").toArray().size(), 2);
        }
    }

    // An installation named with --home brings its own timeouts from its ormbel.ini.
    void timeoutsFromTheHomeGiven() {
        QTcpServer silent; // the kernel completes the connection; nobody ever answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // The QSettings object is a temporary: its destructor writes the file at the end of this
        // statement, so ormbel.ini is on disk before the probe starts.
        QSettings(mDir.filePath(QStringLiteral("ormbel.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("mail/replytimeout"), 300);
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        p.start(QStringLiteral(ORMBEL_BINARY_DIR "/ormbel-probe"),
                {"mail", "--server", "127.0.0.1", "--port", QString::number(silent.serverPort()),
                 "--from", "a@x.test", "--to", "b@x.test", "--subject", "S", "--body-file",
                 bodyFile(), "--home", mDir.path()});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Connection refused by server: 0"));
        QCOMPARE(p.exitCode(), 1);
        // The clock also counts the start of the process, hence 3000 ms for a wait of 300 ms.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void usage() {
        QProcess p;
        p.start(QStringLiteral(ORMBEL_BINARY_DIR "/ormbel-probe"),
                {"mail", "--server", "127.0.0.1"});
        QVERIFY(p.waitForFinished(20000));
        // Exit code 2 marks a bad command line, while 1 stands for a mail that could not be sent.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().startsWith("usage: ormbel-probe mail"));
    }
};

QTEST_GUILESS_MAIN(TestProbeMail)
#include "tst_probe_mail.moc"
