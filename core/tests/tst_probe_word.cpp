// ormbel-probe word: a language word's caption from an installation, from a shell.
#include "core/testing/TestInstallation.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// Runs the built ormbel-probe as a child process and judges its word command by exit status,
// standard output and standard error. Each row gives the arguments after "word", and --home points
// the program at the temporary test installation.
class TestProbeWord : public QObject {
    Q_OBJECT

    ormbel::testing::TestInstallation mInst;
    // The build defines ORMBEL_BINARY_DIR as a string literal, which the compiler joins with the
    // file name.
    const QString mProbe = QStringLiteral(ORMBEL_BINARY_DIR "/ormbel-probe");

private slots:
    void initTestCase() {
        // Skipping in initTestCase skips the test functions as well, so a build without the probe
        // doesn't fail.
        if (!QFileInfo(mProbe).isExecutable())
            QSKIP("ormbel-probe is not built");
    }

    void printsTheCaption_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::newRow("english by default") << QStringList{"gAttention"} << 0 << "Attention\n";
        QTest::newRow("any letter case") << QStringList{"GREMINDOK"} << 0 << "Completed\n";
        // Status 0 with an empty expectation means that some caption must be printed, whatever its
        // wording.
        QTest::newRow("table key") << QStringList{"WAITFORLANGUAGECHANGE"} << 0 << "";
        QTest::newRow("other language")
            << QStringList{"gAttention", "simplifieldchinese"} << 0 << "";
        QTest::newRow("unknown key") << QStringList{"gNoSuchWord"} << 1 << "";
        QTest::newRow("unknown language") << QStringList{"gAttention", "klingon"} << 1 << "";
        // The language must be a plain name: a path is refused like an unknown language, even when
        // it ends in a real one.
        QTest::newRow("path as language") << QStringList{"gAttention", "../english"} << 1 << "";
    }
    void printsTheCaption() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QProcess p;
        p.start(mProbe, QStringList{"word"} + args + QStringList{"--home", mInst.home()});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), status);
        const QString printed = QString::fromUtf8(p.readAllStandardOutput());
        if (status != 0) {
            QVERIFY(printed.isEmpty());
            // A failure must explain itself on standard error and leave standard output empty, so
            // a shell script never takes an error text for a caption.
            QVERIFY(!p.readAllStandardError().isEmpty());
        } else if (!out.isEmpty()) {
            QCOMPARE(printed, out);
        } else {
            // More than one character means there is text besides the closing newline.
            QVERIFY(printed.endsWith('\n') && printed.size() > 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestProbeWord)
#include "tst_probe_word.moc"
