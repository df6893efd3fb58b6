// The program's TLS tunnel: which mail settings name it, its settings from ormbel.ini, and the
// main window's start when nothing listens yet.
#include "core/platform/TunnelSetup.h"
#include "core/storage/Paths.h"

#include <QSettings>
#include <QtTest>

using namespace ormbel;

namespace {

// Checks which mail settings point at the tunnel, how its settings and folder follow from an
// installation, and when it has to be started. No real tunnel runs: this class answers from two
// switches, listening and startWorks, and counts the calls to start(). The settings tests work on
// temporary folders and read the ini file through programTunnelSettings.
class CountingTunnel : public Tunnel {
public:
    bool listening = false;
    bool startWorks = true;
    int starts = 0;
    bool isListening() const override { return listening; }
    bool start() override {
        // Failed attempts count too, and listening is left alone, so the next startTunnelIfNeeded
        // call will try again.
        ++starts;
        return startWorks;
    }
    bool waitUntilListening(int, int) override { return listening; }
    void stop() override {}
    QString errorString() const override { return {}; }
    QString recentErrors() const override { return {}; }
};

} // namespace

class TestTunnelSetup : public QObject {
    Q_OBJECT

private slots:
    void tunnelAddress_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("tunnel");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << 50025 << true;
        // Blanks and letter case in the server name don't matter, but both the host and the port
        // have to match.
        QTest::newRow("LocalHost with blanks") << " LocalHost " << 50025 << true;
        QTest::newRow("other port") << "127.0.0.1" << 25 << false;
        QTest::newRow("other host") << "smtp.example.test" << 50025 << false;
        QTest::newRow("IPv6 loopback is not the tunnel") << "::1" << 50025 << false;
    }
    void tunnelAddress() {
        QFETCH(QString, server);
        QFETCH(int, port);
        // Compares the result with the "tunnel" column of the current row.
        QTEST(isTunnelAddress(server, port), "tunnel");
    }

    void settingsFromTheInstallation() {
        QTemporaryDir home;
        Paths paths{home.path()};
        // The new folder holds no settings file yet, so the values below are the defaults.
        TunnelSettings t = programTunnelSettings(paths);
        QCOMPARE(t.remoteHost, QStringLiteral("smtp.gmail.com"));
        QCOMPARE(t.remotePort, quint16(465));
        QVERIFY(!t.startTls);
        QCOMPARE(t.caFile, QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
        QCOMPARE(t.listenPort, kTunnelPort);
        QVERIFY(t.keepRunning);
        QVERIFY(t.configDir.contains(QStringLiteral("Merrowby/Ormbel/tunnel/")));
        // The tunnel's configuration lies outside the installation's own folder.
        QVERIFY(!t.configDir.startsWith(home.path()));

        QSettings s(paths.settings(), QSettings::IniFormat);
        s.setValue(QStringLiteral("tunnel/host"), QStringLiteral(" mail.example.test "));
        s.setValue(QStringLiteral("tunnel/port"), 587);
        s.setValue(QStringLiteral("tunnel/starttls"), true);
        s.setValue(QStringLiteral("tunnel/cafile"), QStringLiteral("/etc/ormbel/ca.pem"));
        // Puts the values on disk before they are read again. The settings are read anew on each
        // call, so t must be fetched a second time.
        s.sync();
        t = programTunnelSettings(paths);
        // The blanks written around the host name are gone.
        QCOMPARE(t.remoteHost, QStringLiteral("mail.example.test"));
        QCOMPARE(t.remotePort, quint16(587));
        QVERIFY(t.startTls);
        QCOMPARE(t.caFile, QStringLiteral("/etc/ormbel/ca.pem"));

        // A port that is no number becomes 0 and not the default 465, so a typing mistake can't
        // pass for a working setting.
        s.setValue(QStringLiteral("tunnel/port"), QStringLiteral("none"));
        s.sync();
        QCOMPARE(programTunnelSettings(paths).remotePort, quint16(0)); // refused at start
    }

    // Each installation keeps its own tunnel configuration and pid file.
    void folderPerInstallation() {
        QTemporaryDir a;
        QTemporaryDir b;
        // The subfolder must exist for "sub/.." to lead back to its parent on disk. It also serves
        // below as an installation of its own.
        QVERIFY(QDir(a.path()).mkdir(QStringLiteral("sub")));
        const QString folder = tunnelFolder(Paths{a.path()});
        // Different spellings of one path must give one folder, or the same installation would end
        // up with two tunnel configurations.
        QCOMPARE(tunnelFolder(Paths{a.path() + QStringLiteral("/sub/..")}), folder);
        QCOMPARE(tunnelFolder(Paths{a.path() + QStringLiteral("/")}), folder);
        QVERIFY(tunnelFolder(Paths{b.path()}) != folder);
        QVERIFY(tunnelFolder(Paths{a.filePath(QStringLiteral("sub"))}) != folder);
    }

    void startWhenNothingListens() {
        CountingTunnel t;
        t.listening = true;
        QCOMPARE(startTunnelIfNeeded(&t), TunnelStart::Listening);
        // A tunnel that already listens is left alone, with no call to start().
        QCOMPARE(t.starts, 0);
        t.listening = false;
        QCOMPARE(startTunnelIfNeeded(&t), TunnelStart::Started);
        t.startWorks = false;
        QCOMPARE(startTunnelIfNeeded(&t), TunnelStart::Failed);
        // One successful and one failed start make two, while the call that found it listening
        // added none.
        QCOMPARE(t.starts, 2);
        // A missing tunnel counts as a failed start, so callers may pass nullptr.
        QCOMPARE(startTunnelIfNeeded(nullptr), TunnelStart::Failed);
    }
};

QTEST_GUILESS_MAIN(TestTunnelSetup)
#include "tst_platform_tunnel_setup.moc"
