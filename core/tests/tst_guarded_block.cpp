// The guarded block: the three kinds of failure and the boxes they show in each build.
#include "core/base/GuardedBlock.h"
#include "core/base/UserError.h"
#include "core/storage/Database.h"
#include "core/testing/TestInstallation.h"

#include <QtTest>

using namespace ormbel;
using ormbel::testing::TestInstallation;

// Runs guarded() with bodies that throw, and checks that it returns false and shows the right box
// or none. Each data row names a failure, a build mode and a place; boxes() turns the name into a
// throw inside the block, then compares what the prompter recorded. Input checks show their plain
// text, while other failures show one line when installed and five paragraphs in development.
class TestGuardedBlock : public QObject {
    Q_OBJECT
private slots:
    void boxes_data() {
        QTest::addColumn<QString>("failure"); // check:<text>, program, sql, std
        QTest::addColumn<bool>("development");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("icon"); // -1: no box
        QTest::addColumn<QString>("text");
        QTest::newRow("input check") << "check:Please specify Subject" << false << QString()
                                     << int(BoxIcon::Information) << "Please specify Subject";
        // Only blanks remain after the prefix, so no box appears, even in development mode.
        QTest::newRow("empty check shows nothing") << "check:  " << true << QString() << -1 << "";
        // The marker text is recognised in spite of the blanks around it.
        QTest::newRow("user-defined error. shows nothing")
            << "check: User-Defined Error. " << false << QString() << -1 << "";
        QTest::newRow("installed")
            << "program" << false << "x._vRun" << int(BoxIcon::Stop) << "Error Message - disk full";
        QTest::newRow("development: five paragraphs")
            << "program" << true << "x._vRun" << int(BoxIcon::Stop)
            << "Error No. - 0\n\nError Line - 0\n\nError Place - x._vRun\n\n"
               "Error Message - disk full\n\nError Detail  - COPY TO backup";
        // A leading @ means that only the end of the box is compared, as the database's own error
        // wording comes before it.
        QTest::newRow("development: the failing SQL statement")
            << "sql" << true << QString() << int(BoxIcon::Stop)
            << "@Error Detail  - SELECT nosuch FROM reminder";
        // An empty place is shown as "guarded block", and the detail line stays with nothing after
        // it.
        QTest::newRow("development: no statement known")
            << "std" << true << QString() << int(BoxIcon::Stop)
            << "Error No. - 0\n\nError Line - 0\n\nError Place - guarded block\n\n"
               "Error Message - bad alloc\n\nError Detail  - ";
    }
    void boxes() {
        QFETCH(QString, failure);
        QFETCH(bool, development);
        QFETCH(QString, place);
        QFETCH(int, icon);
        QFETCH(QString, text);
        TestInstallation inst;
        inst.ctx().mode = development ? RunMode::Development : RunMode::Installed;
        const bool ran = guarded(
            inst.ctx(),
            [&] {
                // "check:" is six characters long, so mid(6) passes on the rest with its blanks
                // intact; ignoring them is left to the guarded code.
                if (failure.startsWith(QLatin1String("check:")))
                    throw UserError(failure.mid(6));
                if (failure == QLatin1String("program"))
                    throw ProgramError(QStringLiteral("disk full"),
                                       QStringLiteral("COPY TO backup"));
                // The unknown column makes exec() throw. If it did not, control would fall through
                // to the runtime_error and the row would fail on its text.
                if (failure == QLatin1String("sql"))
                    inst.db().exec(QStringLiteral("SELECT nosuch FROM reminder"));
                throw std::runtime_error("bad alloc");
            },
            place);
        QVERIFY(!ran);
        const QList<Prompt> shown = inst.prompter().messages();
        QCOMPARE(shown.size(), icon < 0 ? 0 : 1);
        // With no box expected the list is empty, so indexing it below would be invalid.
        if (icon < 0)
            return;
        QCOMPARE(int(shown[0].icon), icon);
        QCOMPARE(shown[0].title, inst.ctx().w(QStringLiteral("gAttention")));
        if (text.startsWith(QLatin1Char('@')))
            QVERIFY2(shown[0].text.endsWith(text.mid(1)), qPrintable(shown[0].text));
        else
            QCOMPARE(shown[0].text, text);
    }
};

// The prompter records boxes without drawing them, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestGuardedBlock)
#include "tst_guarded_block.moc"
