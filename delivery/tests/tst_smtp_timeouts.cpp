// The gateway's timeouts as installation settings: read from ormbel.ini with the usual values
// as defaults, and honoured by the error report's mailer.
#include "delivery/mail/SmtpReportMailer.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

using namespace ormbel;
using namespace ormbel::mail;

namespace {

using Values = QMap<QString, QVariant>;

// Keys already in the file stay unless the map names them; init() removes the file between rows,
// so nothing carries over.
void writeSettings(const QString& file, const Values& values) {
    QSettings s(file, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
}

// Fixes the order that the expected columns follow: in the defaults, 100 is writeRetryMs and 20 is
// writeRetries.
QList<int> asList(const SmtpTimeouts& t) {
    return {t.connectMs, t.replyMs, t.dataEndMs, t.quitMs, t.writeRetryMs, t.writeRetries};
}

} // namespace

class TestSmtpTimeouts : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Takes connections (the kernel completes them) but never answers: a silent server.
    QTcpServer mSilent;

    QString settingsFile() const { return mDir.filePath(QStringLiteral("ormbel.ini")); }

private slots:
    void initTestCase() { QVERIFY(mSilent.listen(QHostAddress::LocalHost)); }
    // Runs before each data row, so "no file" really starts without one.
    void init() { QFile::remove(settingsFile()); }

    void fromSettings_data() {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> defaults{5000, 5000, 60000, 5000, 100, 20};
        QTest::newRow("no file") << Values{} << defaults;
        QTest::newRow("every key")
            << Values{{"mail/connecttimeout", 1000},  {"mail/replytimeout", 2000},
                      {"mail/dataendtimeout", 30000}, {"mail/quittimeout", 700},
                      {"mail/writeretrywait", 50},    {"mail/writeretries", 5}}
            << QList<int>{1000, 2000, 30000, 700, 50, 5};
        // Text, zero, a negative number and 99999999999, which exceeds the largest 32-bit int,
        // 2147483647. The two write retry keys are absent here, so they fall back as well.
        QTest::newRow("unusable values keep the defaults")
            << Values{{"mail/replytimeout", "soon"},
                      {"mail/dataendtimeout", 0},
                      {"mail/quittimeout", -5},
                      {"mail/connecttimeout", "99999999999"}}
            << defaults;
    }
    void fromSettings() {
        QFETCH(Values, values);
        // An empty map writes nothing, so that row covers a missing file and not merely an empty
        // one.
        if (!values.isEmpty())
            writeSettings(settingsFile(), values);
        QTEST(asList(smtpTimeoutsFrom(settingsFile())), "expected");
    }

    // The program's report mailer reads the installation's settings, which start-up makes the
    // current folder.
    void reportMailerUsesTheInstallation() {
        // Far below the default of 5000 ms, so the elapsed time shows which value was used.
        writeSettings(settingsFile(), {{"mail/replytimeout", 300}});
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(mDir.path()));
        SmtpReportMailer mailer;
        ReportAccount account;
        account.server = QStringLiteral("127.0.0.1");
        account.port = mSilent.serverPort();
        QElapsedTimer clock;
        clock.start();
        const ReportOutcome out =
            mailer.send(account, {"a@x.test", {}, "b@x.test", {}, "Error Report", "body"});
        const qint64 elapsed = clock.elapsed();
        // The current folder belongs to the whole process. It is restored before the checks
        // because a failing QVERIFY returns at once and would leave it changed for later tests.
        QDir::setCurrent(before);
        QVERIFY(!out.connected);
        QCOMPARE(out.error, QStringLiteral("Connection refused by server: 0"));
        // 2500 lies between the configured 300 ms and the default 5000 ms: falling back to the
        // default would exceed it, while a slow machine still has room.
        QVERIFY2(elapsed < 2500, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestSmtpTimeouts)
#include "tst_smtp_timeouts.moc"
