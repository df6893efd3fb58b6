// Finding running programs by their executable name, with a real child process.
#include "core/platform/LinuxProcessTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ormbel;

// Looks up running processes by executable name, using a real child: a copy of /bin/sleep under an
// unusual name. The child starts once before the tests and is killed after them, so the lookups in
// between share it. One test starts and ends a second program of its own to see it vanish from the
// table.
class TestProcesses : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    QProcess mChild;
    LinuxProcessTable mTable;
    const QString mName = QStringLiteral("zzprobe411.bin");

private slots:
    void initTestCase() {
        const QString exe = mDir.filePath(mName);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), exe));
        QFile(exe).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Sixty seconds lets the child outlive the tests, and cleanupTestCase ends it early.
        mChild.start(exe, {QStringLiteral("60")});
        QVERIFY(mChild.waitForStarted());
    }
    void cleanupTestCase() {
        mChild.kill();
        mChild.waitForFinished();
    }

    void findsTheProgramByItsExactName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << mName << true;
        // Blanks around the name are ignored. Otherwise the match covers the whole file name,
        // letter case included, and a path doesn't match.
        QTest::newRow("surrounding blanks") << "  " + mName + " " << true;
        QTest::newRow("part of the name") << "zzprobe" << false;
        QTest::newRow("other letter case") << mName.toUpper() << false;
        QTest::newRow("with its folder") << mDir.filePath(mName) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
    }
    void findsTheProgramByItsExactName() {
        QFETCH(QString, name);
        QFETCH(bool, found);
        // ProcID answers 0 when nothing matches. The cast gives QCOMPARE the same type on both
        // sides.
        QCOMPARE(ProcID(mTable, name), found ? mChild.processId() : qint64(0));
    }

    void findsThisProgramAmongAllProcesses() {
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // Another copy of this test may be running, so the list is searched for this pid and not
        // compared as a whole.
        QVERIFY(mTable.find(self).contains(QCoreApplication::applicationPid()));
        QVERIFY(mTable.isRunning(QCoreApplication::applicationPid()));
    }

    void endedProgramIsNoLongerFound() {
        QProcess other;
        const QString exe = mDir.filePath(QStringLiteral("zzshort.bin"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), exe));
        QFile(exe).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        other.start(exe, {QStringLiteral("60")});
        QVERIFY(other.waitForStarted());
        const qint64 pid = other.processId();
        QCOMPARE(ProcID(mTable, QStringLiteral("zzshort.bin")), pid);
        other.kill();
        // A killed child keeps its process entry until its parent has waited for it, so the
        // lookups below must come after this.
        QVERIFY(other.waitForFinished());
        QCOMPARE(ProcID(mTable, QStringLiteral("zzshort.bin")), qint64(0));
        QVERIFY(!mTable.isRunning(pid));
        // Zero is ProcID's answer for "not found", so it must not count as a running process.
        QVERIFY(!mTable.isRunning(0));
    }
};

QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_platform_processes.moc"
