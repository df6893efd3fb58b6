// The probe's calcyc command, run as a real process on a fresh installation.
#include "core/testing/TestInstallation.h"

#include <QProcess>
#include <QtTest>

using ormbel::testing::TestInstallation;

// Each check starts its own probe process against the home of the one shared mInst, then judges it
// by two things: the text on standard output and the exit code.
class TestProbe : public QObject {
    Q_OBJECT

private slots:
    void calcyc_data();
    void calcyc();
    void refusesBadInput();

private:
    // exitCode may be left null. It is written only when the process finishes in time, so callers
    // preset it to a value other than the one they expect.
    QString run(const QStringList& args, int* exitCode = nullptr);
    TestInstallation mInst;
};

QString TestProbe::run(const QStringList& args, int* exitCode) {
    QProcess p;
    // The binary directory is a string macro joined to the literal at compile time. Test arguments
    // go after the command and --home, so a row lists only its own options.
    p.start(QStringLiteral(ORMBEL_BINARY_DIR "/ormbel-probe"),
            QStringList{QStringLiteral("calcyc"), QStringLiteral("--home"), mInst.home()} + args);
    // waitForFinished also returns false when the process could not be started, so a missing
    // binary gives the same marker text, with exitCode untouched.
    if (!p.waitForFinished(30000))
        return QStringLiteral("<timeout>");
    if (exitCode)
        *exitCode = p.exitCode();
    // Standard error is not read, so the comparisons cover standard output alone.
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestProbe::calcyc_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hourly on its grid")
        << QStringList{"--start", "2026-03-10 08:00:00", "--every",  "1", "--unit", "gHours",
                       "--ref",   "2026-03-10 10:30:00", "--include"}
        << "2026-03-10 11:00:00\n";
    // 6 June is a Saturday, and Monday 1 June of its week is past. Two weeks on is the week of 14
    // June, whose Monday is the 15th.
    QTest::newRow("weekly Monday every 2") << QStringList{"--start",  "2026-06-06 12:00:00",
                                                          "--every",  "2",
                                                          "--unit",   "gWeeks",
                                                          "--week",   "Monday,09:00",
                                                          "--ref",    "2026-06-06 12:00:00",
                                                          "--include"}
                                           << "2026-06-15 09:00:00\n";
    QTest::newRow("monthly fifth Friday") << QStringList{"--start", "2026-02-01 00:00:00",
                                                         "--every", "1",
                                                         "--unit",  "gMonths",
                                                         "--month", "Fifth Friday,09:00",
                                                         "--ref",   "2026-02-01 00:00:00"}
                                          << "2026-05-29 09:00:00\n";
    // Start and reference both fall on the 09:00 item. Without --include that moment does not
    // count, which leaves 17:30.
    QTest::newRow("daily without include") << QStringList{"--start", "2026-06-08 09:00:00",
                                                          "--every", "1",
                                                          "--unit",  "gDays",
                                                          "--day",   "09:00,17:30",
                                                          "--ref",   "2026-06-08 09:00:00"}
                                           << "2026-06-08 17:30:00\n";
    // No year has a 30 February. That is a valid answer, an empty line with exit code 0, unlike
    // refused input, which prints nothing at all.
    QTest::newRow("never: empty line") << QStringList{"--start", "2026-01-01 00:00:00",
                                                      "--every", "1",
                                                      "--unit",  "gYears",
                                                      "--year",  "2/30,09:00",
                                                      "--ref",   "2026-01-01 00:00:00"}
                                       << "\n";
}

void TestProbe::calcyc() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    int rc = -1;
    QCOMPARE(run(args, &rc), expected);
    QCOMPARE(rc, 0);
}

// Refused input must print nothing and exit with 2: first a start date in another format, then an
// unknown unit key.
void TestProbe::refusesBadInput() {
    int rc = 0;
    QCOMPARE(run({"--start", "03/10/2026", "--every", "1", "--unit", "gDays", "--ref",
                  "2026-03-10 00:00:00"},
                 &rc),
             QString());
    QCOMPARE(rc, 2);
    QCOMPARE(run({"--start", "2026-03-10 00:00:00", "--every", "1", "--unit", "gFortnights",
                  "--ref", "2026-03-10 00:00:00"},
                 &rc),
             QString());
    QCOMPARE(rc, 2);
}

QTEST_GUILESS_MAIN(TestProbe)
#include "tst_probe.moc"
