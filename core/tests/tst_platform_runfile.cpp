// Running files, programs, documents and command lines, with real child processes.
#include "core/base/ScriptedPrompter.h"
#include "core/platform/LinuxLauncher.h"
#include "core/platform/RunFile.h"
#include "core/testing/TestFiles.h"
#include "core/testing/TestInstallation.h"

#include <QFile>
#include <QtTest>

using namespace ormbel;
using ormbel::testing::readAll;

namespace {

// Runs entries through classifyRun, _vRunFile and LinuxLauncher with real child processes, which
// leave small files behind as evidence. A Fixture supplies the installation, the launcher and two
// recording scripts, and a test calls _vRunFile and polls for the file it expects. Checks that
// something did not happen come after such a wait, because children run on their own time. This
// helper writes a shell script and adds the owner's execute bit, without which the file could not
// be started as a program.
void writeScript(const QString& path, const QByteArray& body) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// An installation whose launcher starts real processes; the desktop's opener and terminal are
// small scripts that record how they were called.
struct Fixture {
    // The order of these members matters, since they are initialised from top to bottom: home
    // comes from inst, file() needs home, and the launcher needs all three strings.
    testing::TestInstallation inst;
    QString home = inst.home();
    QString opener = file("fake-open");
    QString terminal = file("fake-terminal");
    LinuxLauncher launcher{home, opener, terminal};

    Fixture() {
        // Without a newline in the format, opened.txt holds exactly the argument the opener was
        // given.
        writeScript(opener, "printf '%s' \"$1\" > \"$PWD/opened.txt\"\n");
        // Records its arguments one per line, then drops the first, the -e, and becomes the
        // command that follows. The command therefore really runs, and its output can be checked
        // too.
        writeScript(terminal, "printf '%s\\n' \"$@\" > terminal.txt\nshift\nexec \"$@\"\n");
        // The context gets a plain pointer, so the launcher has to live as long as the context may
        // use it. As members of one Fixture they do.
        inst.ctx().launcher = &launcher;
    }
    QString file(const char* name) const { return QDir(home).filePath(QString::fromUtf8(name)); }
    QList<Prompt> boxes() { return inst.prompter().messages(); }
};

// Sets DISPLAY for the enclosing block, or removes it when given nullptr, and puts the old value
// back at the end. Create it before the run it is meant to influence.
class DisplayScope {
public:
    explicit DisplayScope(const char* display) : mOld(qgetenv("DISPLAY")) {
        if (display)
            qputenv("DISPLAY", display);
        else
            qunsetenv("DISPLAY");
    }
    ~DisplayScope() {
        // qgetenv returns the same empty array for an unset and an empty variable, so both are
        // restored as unset.
        if (mOld.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", mOld);
    }

private:
    QByteArray mOld;
};

} // namespace

class TestRunFile : public QObject {
    Q_OBJECT

private slots:
    void classification_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("kind");
        QTest::newRow("bare word") << "notepad" << int(RunKind::Command);
        // Here the slash comes after the first word, so the entry stays a command. A dot, slash or
        // backslash within the first word makes the other rows documents, unless the whole entry
        // names an executable file.
        QTest::newRow("command with arguments") << "dir /w" << int(RunKind::Command);
        QTest::newRow("leading blanks") << "   ls -l" << int(RunKind::Command);
        QTest::newRow("document") << "report.doc" << int(RunKind::Document);
        QTest::newRow("path without extension") << "/opt/tools/backup" << int(RunKind::Document);
        QTest::newRow("windows path") << "C:\\Tools\\backup" << int(RunKind::Document);
        QTest::newRow("web address") << "https://example.invalid/x" << int(RunKind::Document);
        // The entry as a whole names no executable file, so the argument turns it into a document.
        QTest::newRow("program with arguments") << "tool.exe -x" << int(RunKind::Document);
        QTest::newRow("executable file") << "tool.sh" << int(RunKind::Program);
        QTest::newRow("executable by path") << "./tool.sh" << int(RunKind::Program);
    }
    void classification() {
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QTemporaryDir dir;
        // tool.sh is the one file in the folder. report.doc doesn't exist there and still counts
        // as a document, so classifying does not depend on the document being present.
        writeScript(dir.filePath(QStringLiteral("tool.sh")), "exit 0\n");
        QCOMPARE(int(classifyRun(entry, dir.path())), kind);
        QCOMPARE(firstWord(QStringLiteral("  dir /w")), QStringLiteral("dir"));
    }

    void commandRunsThroughTheInterpreterInTheProgramFolder() {
        Fixture fx;
        DisplayScope noDisplay(nullptr);
        // The redirections and the semicolon work only if a shell reads the line, and pwd shows
        // which folder it runs in. The file ends up as "ran", then the home path.
        _vRunFile(fx.inst.ctx(), QStringLiteral("echo ran > out.txt; pwd >> out.txt"), 1);
        QTRY_COMPARE(readAll(fx.file("out.txt")), QStringLiteral("ran\n") + fx.home + "\n");
        QVERIFY(fx.boxes().isEmpty());
        QVERIFY(!QFileInfo::exists(fx.file("terminal.txt")));
    }

    void testRunOfACommandOpensAKeptTerminal() {
        Fixture fx;
        DisplayScope display(":99");
        // With 0 as the last argument and a display set, the command goes to the terminal. No
        // display server is needed, because the fake terminal draws nothing.
        _vRunFile(fx.inst.ctx(), QStringLiteral("echo tested > out.txt"), 0);
        QTRY_COMPARE(readAll(fx.file("out.txt")), QStringLiteral("tested\n"));
        // The fake terminal writes terminal.txt before it runs the command, so once out.txt is
        // complete this file is too.
        const QStringList args = readAll(fx.file("terminal.txt")).split('\n');
        QCOMPARE(args.value(0), QStringLiteral("-e"));
        QCOMPARE(args.value(1), QStringLiteral("/bin/sh"));
        // The interactive shell started after the command is what keeps the terminal open.
        QVERIFY(readAll(fx.file("terminal.txt")).contains(QStringLiteral("exec /bin/sh -i")));
        QVERIFY(fx.boxes().isEmpty());
    }

    void realRunOfACommandNeverOpensATerminal() {
        Fixture fx;
        DisplayScope display(":99");
        // The display is set as in the test before, so the 1 alone must keep the terminal away.
        _vRunFile(fx.inst.ctx(), QStringLiteral("echo real > out.txt"), 1);
        QTRY_COMPARE(readAll(fx.file("out.txt")), QStringLiteral("real\n"));
        QVERIFY(!QFileInfo::exists(fx.file("terminal.txt")));
    }

    void executableFileStartsDirectly() {
        Fixture fx;
        // $# is the number of arguments, so "started 0" shows that the script was called with
        // none.
        writeScript(fx.file("tool.sh"), "echo \"started $#\" > started.txt\n");
        _vRunFile(fx.inst.ctx(), QStringLiteral("tool.sh"), 1);
        QTRY_COMPARE(readAll(fx.file("started.txt")), QStringLiteral("started 0\n"));
        QVERIFY(!QFileInfo::exists(fx.file("opened.txt")));
        QVERIFY(fx.boxes().isEmpty());
    }

    void documentsAndAddressesGoToTheOpener_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opened");
        // @ in the expected value is replaced by the fixture's home, so a relative entry must
        // reach the opener as an absolute path.
        QTest::newRow("document") << "report.doc"
                                  << "@/report.doc";
        // The leading ./ and the closing slash are gone from what the opener receives.
        QTest::newRow("folder") << "./Backup/"
                                << "@/Backup";
        QTest::newRow("web address") << "https://example.invalid/a?b=c"
                                     << "https://example.invalid/a?b=c";
        QTest::newRow("www") << "www.example.invalid"
                             << "http://www.example.invalid";
    }
    void documentsAndAddressesGoToTheOpener() {
        QFETCH(QString, entry);
        QFETCH(QString, opened);
        Fixture fx;
        // The document has to exist, or _vRunFile would show the box instead of opening it. An
        // empty file is enough.
        QFile doc(fx.file("report.doc"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        opened.replace(QLatin1Char('@'), fx.home);
        _vRunFile(fx.inst.ctx(), entry, 1);
        QTRY_COMPARE(readAll(fx.file("opened.txt")), opened);
        QVERIFY(fx.boxes().isEmpty());
    }

    void whatCanNotBeOpenedShowsTheBox_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("missing document") << "missing.doc";
        // tool.sh exists and could run, but the entry with its argument names no file. It must
        // show the box and must not start the script.
        QTest::newRow("program with arguments") << "tool.sh -x";
        QTest::newRow("empty") << "";
    }
    void whatCanNotBeOpenedShowsTheBox() {
        QFETCH(QString, entry);
        Fixture fx;
        writeScript(fx.file("tool.sh"), "echo started > started.txt\n");
        _vRunFile(fx.inst.ctx(), entry, 1);
        // The box is expected as soon as _vRunFile returns, so there is no polling here.
        const auto boxes = fx.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, fx.inst.ctx().w(QStringLiteral("gAttention")));
        QCOMPARE(boxes[0].text, fx.inst.ctx().w(QStringLiteral("gCanNotOpen")));
        QCOMPARE(boxes[0].icon, BoxIcon::Stop);
        // A child started by mistake would need a moment to write its file, and checking at once
        // could miss it.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(fx.file("opened.txt")));
        QVERIFY(!QFileInfo::exists(fx.file("started.txt")));
    }

    void noOpenerMeansNothingOpens() {
        Fixture fx;
        // No fallback opener is set on this launcher, so even an existing document must be
        // reported as not opened.
        LinuxLauncher none(fx.home, fx.file("no-such-opener"));
        QFile doc(fx.file("report.doc"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        QVERIFY(!none.openDocument(QStringLiteral("report.doc")));
    }

    void noOpenerFallsBackToTheDesktopServices_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opened"); // empty: refused before the fallback
        QTest::newRow("document") << "report.doc"
                                  << "@/report.doc";
        QTest::newRow("www") << "www.example.invalid"
                             << "http://www.example.invalid";
        QTest::newRow("missing document") << "missing.doc" << QString();
    }
    void noOpenerFallsBackToTheDesktopServices() {
        QFETCH(QString, entry);
        QFETCH(QString, opened);
        Fixture fx;
        LinuxLauncher launcher(fx.home, fx.file("no-such-opener"));
        QStringList handed;
        // Returning true tells the launcher that the fallback opened the target, so openDocument
        // reports success as well.
        launcher.setFallbackOpener([&](const QString& what) {
            handed << what;
            return true;
        });
        QFile doc(fx.file("report.doc"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        opened.replace(QLatin1Char('@'), fx.home);
        // An empty expectation stands for a refusal. For missing.doc the answer is false and
        // nothing is handed over, so the check for the file comes before the fallback.
        QCOMPARE(launcher.openDocument(entry), !opened.isEmpty());
        QCOMPARE(handed, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void onlyWebAddressesOpenFromOutside_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // Passing takes http or https together with a host. Blanks around the address are
        // tolerated, while other schemes and plain commands are refused.
        QTest::newRow("https") << "https://www.example.invalid/update/" << true;
        QTest::newRow("http") << " http://example.invalid " << true;
        QTest::newRow("command line") << "rm -rf ~" << false;
        QTest::newRow("bare word") << "notepad" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("other scheme") << "ftp://example.invalid/x" << false;
    }
    void onlyWebAddressesOpenFromOutside() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        testing::RecordingLauncher launcher;
        QCOMPARE(openWebAddress(launcher, address), opens);
        // An accepted address goes to the launcher as one document. Whatever the row, nothing may
        // be run as a command or a program.
        QCOMPARE(launcher.documents.size(), opens ? 1 : 0);
        QVERIFY(launcher.commands.isEmpty());
        QVERIFY(launcher.programs.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRunFile)
#include "tst_platform_runfile.moc"
