// The TLS tunnel: stunnel in client mode in front of a TLS SMTP server (implicit TLS or
// STARTTLS) with a throw-away CA; a trusted certificate lets mail through, any other is refused.
#include "SmtpPeerProcess.h"
#include "TestCa.h"
#include "core/platform/StunnelTunnel.h"
#include "delivery/mail/PlainMail.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>
#include <csignal>

using namespace ormbel;
using namespace ormbel::mail;

namespace {

// Speaks plain SMTP to the local end of the tunnel, since stunnel adds the TLS. The name and
// password must match the --user and --password arguments given to the peer servers.
MailAccount throughTunnel(quint16 port) {
    MailAccount a;
    a.server = QStringLiteral("127.0.0.1");
    a.port = port;
    a.account = QStringLiteral("alice");
    a.password = QStringLiteral("s3cret");
    a.needAuth = true;
    a.senderAddress = QStringLiteral("user@example.test");
    a.timeouts.replyMs = 3000;
    return a;
}

// Gone, or a zombie that nobody has reaped yet (the kept tunnel is no child of ours).
bool hasEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No readable stat file is taken to mean that the process no longer exists.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The line reads "pid (name) state ...", and the name may itself hold blanks or parentheses,
    // so the last ')' marks its end. In "4711 (stunnel) Z 1" that is index 13, and the state
    // letter follows at 15.
    const qsizetype close = text.lastIndexOf(')');
    // Text too short to hold a state letter counts as ended too.
    return close < 0 || close + 2 >= text.size() || text.at(close + 2) == 'Z';
}

} // namespace

// The certificates and the temporary folder are shared by all tests, while each call of settings()
// picks its own port and config folder. Tests that need two tunnel objects to meet must therefore
// pass both the same TunnelSettings.
class TestTunnel : public QObject {
    Q_OBJECT

    TestCa mCa;
    QTemporaryDir mDir;

    TunnelSettings settings(quint16 remotePort, bool startTls, const QString& caFile) const {
        TunnelSettings s;
        s.remoteHost = QStringLiteral("localhost");
        s.remotePort = remotePort;
        s.startTls = startTls;
        s.caFile = caFile;
        s.listenPort = freePort();
        // Named after the port, so a copy of the settings leads to the same folder, while tunnels
        // on different ports keep their files apart.
        s.configDir = mDir.filePath(QStringLiteral("tunnel-%1").arg(s.listenPort));
        return s;
    }

private slots:
    void initTestCase() {
        // A failure in initTestCase makes Qt Test skip the remaining tests, so a machine without
        // stunnel reports this one cause.
        QVERIFY2(!StunnelTunnel::findProgram().isEmpty(), "stunnel is not installed");
        QString error;
        QVERIFY2(mCa.create(&error), qPrintable(error));
    }

    void configuration_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("startTls");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TLS from the start")
            << "smtp.example.test" << false
            << QStringList{"client = yes", "connect = smtp.example.test:465", "verifyChain = yes",
                           "checkHost = smtp.example.test", "foreground = yes"};
        QTest::newRow("STARTTLS") << "smtp.example.test" << true
                                  << QStringList{"protocol = smtp",
                                                 "checkHost = smtp.example.test"};
        // A numeric address needs stunnel's checkIP option, because checkHost matches host names
        // in the certificate.
        QTest::newRow("IP address checked as such")
            << "192.0.2.7" << false << QStringList{"checkIP = 192.0.2.7"};
    }
    void configuration() {
        QFETCH(QString, host);
        QFETCH(bool, startTls);
        QFETCH(QStringList, expected);
        // Nothing is started here; only the generated text is examined, so the port need not be
        // reachable.
        TunnelSettings s = settings(465, startTls, mCa.caFile());
        s.remoteHost = host;
        const QStringList lines = StunnelTunnel::configText(s).split('\n');
        // Compares whole lines, so an option with extra text behind its value does not pass.
        for (const QString& line : expected)
            QVERIFY2(lines.contains(line), qPrintable(line));
        QVERIFY(lines.contains("accept = 127.0.0.1:" + QString::number(s.listenPort)));
        QVERIFY(lines.contains("CAfile = " + mCa.caFile()));
        // Checked in both directions: the rows with TLS from the start must not contain the line
        // at all.
        QCOMPARE(lines.contains("protocol = smtp"), startTls);
    }

    void unusableSettings_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("error");
        // Written as it stands, the line break would end the host's line and make the rest a
        // separate stunnel option. The expected message shows it as a visible \n, which keeps the
        // error on one line.
        QTest::newRow("line break in host")
            << "mail.test\nexec = /bin/sh"
            << ""
            << "The TLS tunnel's mail server is not a valid host name: mail.test\\nexec = /bin/sh";
        QTest::newRow("blank in host")
            << "mail test"
            << ""
            << "The TLS tunnel's mail server is not a valid host name: mail test";
        QTest::newRow("empty host") << ""
                                    << ""
                                    << "The TLS tunnel's mail server is not a valid host name: ";
        QTest::newRow("missing CA file")
            << "localhost"
            << "/no/such/ca.crt"
            << "The TLS tunnel's CA file cannot be read: /no/such/ca.crt";
    }
    void unusableSettings() {
        QFETCH(QString, host);
        QFETCH(QString, caFile);
        QFETCH(QString, error);
        // Rows that bring no CA file of their own get the valid test CA, so the host is the only
        // thing wrong with them.
        TunnelSettings s = settings(465, false, caFile.isEmpty() ? mCa.caFile() : caFile);
        s.remoteHost = host;
        StunnelTunnel tunnel(s);
        QVERIFY(!tunnel.start());
        QCOMPARE(tunnel.errorString(), error);
        // The settings are refused before any configuration is written, so a bad value never
        // reaches the disk.
        QVERIFY(!QFile::exists(tunnel.configPath()));
        QVERIFY(!tunnel.isListening());
    }

    // The rows imitate the kernel's /proc/net/tcp and tcp6 tables: local address and port in hex,
    // then the state, where 0A is listening and 01 is established, and further on the owner's uid.
    void listenerOwners_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QList<uint>>("uids");
        const QByteArray head = "  sl  local_address rem_address   st tx_queue rx_queue tr "
                                "tm->when retrnsmt   uid  timeout inode\n";
        const QByteArray loop = QByteArray::number(qToBigEndian(quint32(0x7F000001)), 16)
                                    .rightJustified(8, '0')
                                    .toUpper();
        QTest::newRow("ours on loopback") << head + "   0: " + loop +
                                                 ":C369 00000000:0000 0A 00000000:00000000 "
                                                 "00:00000000 00000000  1000        0 5647 1\n"
                                          << QList<uint>{1000};
        QTest::newRow("someone else on every address")
            << head + "   0: 00000000:C369 00000000:0000 0A 00000000:00000000 00:00000000 00000000 "
                      " 1001        0 77 1\n"
            << QList<uint>{1001};
        // C36A is port 50026, and the second entry has the right port but is an established
        // connection, so neither yields a uid.
        QTest::newRow("other port, or not listening")
            << head + "   0: " + loop +
                   ":C36A 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 "
                   "77 1\n" +
                   "   1: " + loop + ":C369 " + loop +
                   ":9999 01 00000000:00000000 00:00000000 00000000  1001        0 78 1\n"
            << QList<uint>{};
        QTest::newRow("IPv6 any address")
            << head + "   0: 00000000000000000000000000000000:C369 "
                      "00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 "
                      "00000000     0        0 9 1\n"
            << QList<uint>{0};
    }
    void listenerOwners() {
        QFETCH(QByteArray, table);
        QFETCH(QList<uint>, uids);
        // 50025 is C369 in hex, the port in the table rows: 195 * 256 + 105.
        QCOMPARE(StunnelTunnel::listenerUids(table, 50025), uids);
    }

    void ownListenerIsUsedAtOnce() {
        TunnelSettings s = settings(465, false, mCa.caFile());
        StunnelTunnel tunnel(s);
        QVERIFY(!tunnel.isListening());
        QTcpServer already;
        // Stands in for a running tunnel. The test process owns this socket, so the port belongs
        // to the same user that asks.
        QVERIFY(already.listen(QHostAddress::LocalHost, s.listenPort));
        QVERIFY(tunnel.isListening());
        QVERIFY(tunnel.start());
        QVERIFY(!QFile::exists(tunnel.configPath())); // nothing new was started
    }

    void throughTheTunnel_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("implicit TLS, trusted") << "implicit" << true;
        QTest::newRow("STARTTLS, trusted") << "starttls" << true;
        QTest::newRow("implicit TLS, untrusted") << "implicit" << false;
        QTest::newRow("STARTTLS, untrusted") << "starttls" << false;
    }
    void throughTheTunnel() {
        QFETCH(QString, mode);
        QFETCH(bool, trusted);
        SmtpPeerProcess server({"--user", "alice", "--password", "s3cret", "--require-auth",
                                "--tls", mode, "--cert", mCa.serverCert(), "--key",
                                mCa.serverKey()});
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        // The CA file alone separates the trusted rows from the untrusted ones; server,
        // certificate and port handling are the same.
        const TunnelSettings ts =
            settings(server.port(), mode == "starttls", trusted ? mCa.caFile() : mCa.otherCaFile());
        StunnelTunnel tunnel(ts);
        QVERIFY2(tunnel.start(), qPrintable(tunnel.errorString()));
        // A successful start() does not yet mean that the port accepts connections, so mail sent
        // without this wait could arrive too early.
        QVERIFY2(tunnel.waitUntilListening(10000, 50), qPrintable(tunnel.errorString()));
        // Only the owner may read or write the file. Qt reports the current user's rights beside
        // the owner's, so mode 0600 shows up as four flags.
        QVERIFY(QFileInfo(tunnel.configPath()).permissions() ==
                (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser));

        const MailOutcome out = sendPlainMail(throughTunnel(ts.listenPort),
                                              {"provider@example.test", {}, "Tunnelled", "body"});
        if (trusted) {
            QVERIFY2(out.sent, qPrintable(out.error + " / " + tunnel.recentErrors()));
            const QJsonObject got = server.messages().value(0);
            QCOMPARE(got.value("subject").toString(), QStringLiteral("Tunnelled"));
            QVERIFY(got.value("authenticated").toBool());
        } else {
            // The mailer sees only that its local connection led to no usable server, the same
            // text a silent server gives. The real reason stands in stunnel's own messages, which
            // are checked below.
            QVERIFY(!out.connected);
            QCOMPARE(out.error, QStringLiteral("Connection refused by server: 0"));
            QVERIFY(server.messages().isEmpty());
            // Retried because stunnel's output may be read only after the mail attempt has
            // returned.
            QTRY_VERIFY2(
                tunnel.recentErrors().contains(QStringLiteral("certificate verify failed")),
                qPrintable(tunnel.recentErrors()));
        }
        tunnel.stop();
        QVERIFY(!tunnel.isListening());
    }

    void endedTunnelIsReportedAtOnce_data() {
        QTest::addColumn<bool>("keepRunning");
        QTest::newRow("our child") << false;
        QTest::newRow("kept running on its own") << true;
    }
    // start() succeeds even though stunnel will reject the file, so the failure has to surface in
    // waitUntilListening(). Both rows must give the same message, whether or not the process is a
    // child of the test.
    void endedTunnelIsReportedAtOnce() {
        QFETCH(bool, keepRunning);
        // A CA file that holds no certificate: stunnel refuses its configuration and ends.
        QFile bogus(mDir.filePath(QStringLiteral("bogus.crt")));
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        bogus.write("not a certificate\n");
        bogus.close();
        TunnelSettings s = settings(465, false, bogus.fileName());
        s.keepRunning = keepRunning;
        StunnelTunnel tunnel(s);
        QVERIFY(tunnel.start());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!tunnel.waitUntilListening(10000, 50));
        // Half of the 10000 ms limit: a wait that merely ran out would fail here, so the end of
        // the process must have been noticed.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY2(tunnel.errorString().startsWith(QStringLiteral("The TLS tunnel ended")),
                 qPrintable(tunnel.errorString()));
    }

    // The program's tunnel serves the outside mail sender too, so it outlives the program.
    void keptTunnelOutlivesItsOwner() {
        SmtpPeerProcess server({"--user", "alice", "--password", "s3cret", "--tls", "implicit",
                                "--cert", mCa.serverCert(), "--key", mCa.serverKey()});
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        TunnelSettings s = settings(server.port(), false, mCa.caFile());
        s.keepRunning = true;
        qint64 pid = 0;
        {
            // The block destroys this object while its process runs on, as keepRunning asks.
            StunnelTunnel first(s);
            QVERIFY2(first.start(), qPrintable(first.errorString()));
            QVERIFY2(first.waitUntilListening(10000, 50), qPrintable(first.errorString()));
            // Fetched while the first object exists: the second one starts no process and reports
            // 0, so it could not supply the pid for the signal below.
            pid = first.processId();
            // Also guards the kill() further down, where a pid of 0 would signal the test's whole
            // process group.
            QVERIFY(pid > 0);
        }
        StunnelTunnel second(s);
        QVERIFY(second.isListening());
        QVERIFY(second.start()); // uses the one that runs
        QCOMPARE(second.processId(), 0);
        const MailOutcome out = sendPlainMail(throughTunnel(s.listenPort),
                                              {"provider@example.test", {}, "Kept", "body"});
        QVERIFY2(out.sent, qPrintable(out.error));
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // The signal is handled asynchronously, so the port may stay open for a moment.
        QTRY_VERIFY(!second.isListening());
    }

    // Changed settings must take effect although the earlier tunnel is still running.
    void changedSettingsReplaceTheKeptTunnel() {
        // Both servers get the same certificate and login, which leaves the remote port as the
        // only changed setting.
        const QStringList tls{"--user",   "alice",  "--password",     "s3cret", "--tls",
                              "implicit", "--cert", mCa.serverCert(), "--key",  mCa.serverKey()};
        SmtpPeerProcess before(tls);
        SmtpPeerProcess after(tls);
        QString error;
        QVERIFY2(before.start(&error), qPrintable(error));
        QVERIFY2(after.start(&error), qPrintable(error));
        TunnelSettings s = settings(before.port(), false, mCa.caFile());
        s.keepRunning = true;
        qint64 oldPid = 0;
        {
            StunnelTunnel first(s);
            QVERIFY2(first.start(), qPrintable(first.errorString()));
            QVERIFY2(first.waitUntilListening(10000, 50), qPrintable(first.errorString()));
            oldPid = first.processId();
        }
        // The listening port and config folder stay as they were, so the new tunnel has to take
        // over the very port that the old one still holds.
        s.remotePort = after.port();
        StunnelTunnel changed(s);
        QVERIFY(!changed.isListening()); // the old one forwards elsewhere
        QVERIFY2(changed.start(), qPrintable(changed.errorString()));
        const qint64 newPid = changed.processId();
        QVERIFY(newPid > 0 && newPid != oldPid);
        // Checked without retrying: start() must have ended the old process by the time it
        // returns.
        QVERIFY(hasEnded(oldPid));
        QVERIFY2(changed.waitUntilListening(10000, 50), qPrintable(changed.errorString()));
        // Identical settings must not trigger another replacement; the pid of 0 shows that the
        // running tunnel was adopted.
        StunnelTunnel same(s);
        QVERIFY(same.isListening());
        QVERIFY(same.start());
        QCOMPARE(same.processId(), 0);

        const MailOutcome out = sendPlainMail(throughTunnel(s.listenPort),
                                              {"provider@example.test", {}, "Moved", "body"});
        QVERIFY2(out.sent, qPrintable(out.error));
        // Together with the next check this proves the route: the old server got nothing and the
        // new one got the mail.
        QVERIFY(before.messages().isEmpty());
        QCOMPARE(after.messages().value(0).value("subject").toString(), QStringLiteral("Moved"));
        // An explicit stop is needed because a tunnel with keepRunning set survives its object and
        // would outlast the test.
        changed.stop();
    }
};

QTEST_GUILESS_MAIN(TestTunnel)
#include "tst_tunnel.moc"
