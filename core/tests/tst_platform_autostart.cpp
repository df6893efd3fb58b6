// The start-with-system entry: an XDG autostart file, read as the Run registry value.
#include "core/platform/XdgAutostart.h"
#include "core/testing/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ormbel;
using ormbel::testing::readAll;

namespace {

// Writes the bytes directly and not through XdgAutostart::write(), so a test can set up entries
// that write() would not produce. The folder is created first, because a fresh temporary directory
// has no autostart folder.
void writeEntry(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Reads the entry the way a caller asking for the Run value would. An empty optional means there
// is no value, which is different from a value that is an empty string.
std::optional<QString> runValue(const Autostart& a) {
    return ReadRegistryString(a, kHkeyLocalMachine, QString::fromLatin1(runSubkey()),
                              QStringLiteral("Ormbel"));
}

} // namespace

// Tests that write or read an entry pass a temporary directory as the configuration folder, so the
// autostart entry of the person running them is not touched.
class TestAutostart : public QObject {
    Q_OBJECT

private slots:
    void absentEntryReadsAsNoValue() {
        QTemporaryDir dir;
        XdgAutostart a(dir.path());
        QVERIFY(a.read().isNull());
        QVERIFY(!runValue(a).has_value());
        // Removing an entry that does not exist counts as success, so callers need not check for
        // it first.
        QVERIFY(a.remove());
    }

    void writtenEntryIsReadBackAndRemoved() {
        QTemporaryDir dir;
        XdgAutostart a(dir.path());
        const QString program = QStringLiteral("/opt/Ormbel App/ormbel");
        QVERIFY(a.write(program));
        QCOMPARE(a.entryFile(), dir.filePath(QStringLiteral("autostart/ormbel.desktop")));
        const QString text = readAll(a.entryFile());
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
        // The line breaks on both sides make sure this is a whole line. The quotes are needed
        // because of the blank in the path.
        QVERIFY(text.contains(QStringLiteral("\nExec=\"/opt/Ormbel App/ormbel\"\n")));
        // The value is the Exec text with its quotes still on. Only DesktopExec::decode turns it
        // back into the plain program path.
        QCOMPARE(runValue(a), std::optional<QString>(QStringLiteral("\"/opt/Ormbel App/ormbel\"")));
        QCOMPARE(DesktopExec::decode(a.read()), std::optional<QStringList>(QStringList{program}));
        QVERIFY(a.remove());
        QVERIFY(!runValue(a).has_value());
    }

    // Two layers of escaping meet in these rows. For /a"b the quoted argument needs \" and the
    // desktop file then doubles the backslash, giving \\" in the file; a single backslash ends up
    // as four. A percent sign is doubled but needs no quotes, and the C++ literals double each
    // backslash once more.
    void execQuotingRoundTrips_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/ormbel"
                               << "/usr/bin/ormbel";
        QTest::newRow("blank") << "/a b/ormbel"
                               << "\"/a b/ormbel\"";
        QTest::newRow("percent") << "/100%/ormbel"
                                 << "/100%%/ormbel";
        QTest::newRow("double quote") << "/a\"b"
                                      << "\"/a\\\\\"b\"";
        QTest::newRow("dollar and backtick") << "/$x/`y`"
                                             << "\"/\\\\$x/\\\\`y\\\\`\"";
        QTest::newRow("backslash") << "/a\\b"
                                   << "\"/a\\\\\\\\b\"";
        QTest::newRow("tilde and semicolon") << "/~x;y"
                                             << "\"/~x;y\"";
        QTest::newRow("unicode") << "/opt/备忘/ormbel"
                                 << "/opt/备忘/ormbel";
    }
    void execQuotingRoundTrips() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(DesktopExec::encode({program}), exec);
        QCOMPARE(DesktopExec::decode(exec), std::optional<QStringList>(QStringList{program}));
        // Repeats the round trip through a real file, so that write() and read() may neither drop
        // nor add a layer of escaping.
        QTemporaryDir dir;
        XdgAutostart a(dir.path());
        QVERIFY(a.write(program));
        QCOMPARE(DesktopExec::decode(a.read()), std::optional<QStringList>(QStringList{program}));
    }

    void brokenQuotingIsNoCommand() {
        // An unclosed quote yields no command at all, not the part read so far.
        QVERIFY(!DesktopExec::decode(QStringLiteral("\"/a b")).has_value());
        // Two blanks separate like one, but a quoted empty string is an argument of its own, so
        // three arguments result.
        QCOMPARE(DesktopExec::decode(QStringLiteral("a  \"\" b")),
                 std::optional<QStringList>(QStringList{"a", "", "b"}));
    }

    // When present is false, the value column is not looked at.
    void entriesThatAreNotActive_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty command")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=\n") << true << "";
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=/x\nHidden=true\n") << false
                                << "";
        QTest::newRow("disabled")
            << QByteArray("[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled=false\n") << false
            << "";
        // Only the [Desktop Entry] group counts: the second Exec and the Hidden key belong to the
        // action group, so the entry stays active with /x.
        QTest::newRow("other group") << QByteArray("[Desktop Entry]\nExec=/x\n[Desktop Action a]\n"
                                                   "Exec=/y\nHidden=true\n")
                                     << true << "/x";
    }
    void entriesThatAreNotActive() {
        QFETCH(QByteArray, text);
        QFETCH(bool, present);
        QFETCH(QString, value);
        QTemporaryDir dir;
        XdgAutostart a(dir.path());
        writeEntry(a.entryFile(), text);
        QCOMPARE(runValue(a).has_value(), present);
        if (present) {
            QCOMPARE(*runValue(a), value);
            // Needed besides the comparison above, because Qt treats a null and an empty QString
            // as equal. An empty command must come back as an empty string and not as a null one.
            QVERIFY(!runValue(a)->isNull());
        }
    }

    // The default constructor takes its folder from the environment. Only the path is computed
    // here; no file is written.
    void followsXdgConfigHome() {
        QTemporaryDir dir;
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QCOMPARE(XdgAutostart().entryFile(),
                 dir.filePath(QStringLiteral("autostart/ormbel.desktop")));
        // A relative value is ignored, as the base directory rules ask.
        qputenv("XDG_CONFIG_HOME", "relative/dir");
        QCOMPARE(XdgAutostart().entryFile(),
                 QDir::homePath() + QStringLiteral("/.config/autostart/ormbel.desktop"));
        // The variable belongs to the whole process, so it is put back for the tests that follow.
        // qgetenv gives an empty result for an unset variable as well as an empty one, and both
        // end as unset.
        if (old.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", old);
    }

    // The entry exists throughout, so the first two lookups must fail because of the wrong key or
    // the wrong name alone. The last one succeeds with a small first letter, since value names are
    // matched without regard to case.
    void otherRegistryKeysAreAbsent() {
        QTemporaryDir dir;
        XdgAutostart a(dir.path());
        QVERIFY(a.write(QStringLiteral("/usr/bin/ormbel")));
        QVERIFY(!ReadRegistryString(a, kHkeyLocalMachine, QStringLiteral("Software\\Other"),
                                    QStringLiteral("Ormbel"))
                     .has_value());
        QVERIFY(!ReadRegistryString(a, kHkeyLocalMachine, QString::fromLatin1(runSubkey()),
                                    QStringLiteral("Other"))
                     .has_value());
        QVERIFY(
            ReadRegistryString(a, kHkeyLocalMachine,
                               QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                               QStringLiteral("ormbel"))
                .has_value());
    }

    // A line break would end the Exec line and turn the rest into a key of its own. write() must
    // return false and leave no file behind.
    void lineBreaksAreRefused() {
        QTemporaryDir dir;
        XdgAutostart a(dir.path());
        QVERIFY(!a.write(QStringLiteral("/usr/bin/ormbel\nExec=/bin/evil")));
        QVERIFY(!QFileInfo::exists(a.entryFile()));
    }
};

// Nothing here needs a window, so the tests run without a GUI application and also where there is
// no display.
QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_platform_autostart.moc"
