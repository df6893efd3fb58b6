// The start-up: command line, the installation check, automatic sign-in, the order of the steps,
// the shutdown handler, and where uncaught errors go.
#include "core/base/SignInState.h"
#include "core/base/UserError.h"
#include "core/error/ErrorReportText.h"
#include "core/startup/AutoSignIn.h"
#include "core/startup/HomeCheck.h"
#include "core/startup/OrmbelApplication.h"
#include "core/startup/OrmbelMain.h"
#include "core/startup/ShutdownHandler.h"
#include "core/startup/StartupOptions.h"
#include "core/storage/Database.h"
#include "core/storage/Installation.h"
#include "core/storage/Schema.h"
#include "core/testing/TestFiles.h"
#include "core/testing/TestInstallation.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace ormbel;
using ormbel::testing::writeFile;

namespace {

// Covers the way from the command line to the event loop: options, the installation check,
// sign-in, the main window, closing signals and uncaught errors. The flow tests build a Run,
// change its database or swap one of its steps, and call start(). Its status then tells whether
// the loop was reached or an earlier step ended the run. This helper joins a file's hash with its
// modification time, so that even a rewrite with the same bytes shows; a file that can't be opened
// gives an empty array.
QByteArray fingerprint(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) +
           QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

// Keeps each reported message in order, so a test can count the reports as well as compare their
// text.
class RecordingRoute : public ErrorRoute {
public:
    QStringList messages;
    // Runs while raise() is still busy, which lets a test cause a second error in the middle of
    // reporting the first.
    std::function<void()> during;
    void raise(const ErrorInfo& e) override {
        messages << e.message;
        if (during)
            during();
    }
};

class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        // Only the User event throws. Others go on to QObject, so the object otherwise behaves
        // normally.
        if (e->type() == QEvent::User)
            throw ProgramError(QStringLiteral("broken handler"));
        return QObject::event(e);
    }
};

// Stands in for the error program: records the error and ends the run with status 1.
struct EndingRoute : ErrorRoute {
    std::function<void(int)> end;
    bool mEnded = false;
    ErrorInfo last;
    explicit EndingRoute(std::function<void(int)> e) : end(std::move(e)) {}
    void raise(const ErrorInfo& error) override {
        last = error;
        // Set before the callback runs, so that ended() is already true for code called from it.
        mEnded = true;
        end(1);
    }
    bool ended() const { return mEnded; }
};

// A start-up run against a test installation, with windows and loop replaced.
struct Run {
    testing::TestInstallation inst;
    QTemporaryDir exeDir;
    // Stays at -1 unless the error route ends the program, which tells "never ended" apart from a
    // real status.
    int endedWith = -1;
    // This lambda and those in the constructor keep the address of the Run, so it must stay where
    // it was built.
    EndingRoute errors{[this](int s) { endedWith = s; }};
    SignInState state;
    int logins = 0;
    bool loginResult = false;
    // The start-up owns the window, and this pointer only watches it, turning null once the window
    // is destroyed.
    QPointer<QWidget> window;
    bool windowVisibleInLoop = false;
    StartupSteps steps;

    Run() {
        inst.ctx().errors = &errors;
        inst.ctx().words = LanguageWords(); // the language step loads them
        steps.exeDir = exeDir.path();
        steps.dataDir = QStringLiteral(ORMBEL_DATA_DIR);
        // Plays the login window: it counts its calls and, when told to succeed, fills in the user
        // name and the permission to go on. A refused login leaves the state as it was.
        steps.login = [this](AppContext&, SignInState& s) {
            ++logins;
            if (loginResult) {
                s.gcUserName = QStringLiteral("typed");
                s.plCanGoOn = true;
            }
            return loginResult;
        };
        steps.mainWindow = [this](AppContext&, SignInState&) {
            auto w = std::make_unique<QWidget>();
            w->setObjectName(QStringLiteral("ormbelform"));
            window = w.get();
            return w;
        };
        // Visibility is noted inside the loop because the window is gone by the time start()
        // returns. The 7 differs from the 0 and 1 of the other endings, so it proves the loop's
        // own status came through.
        steps.eventLoop = [this] {
            windowVisibleInLoop = window && window->isVisible();
            return 7;
        };
    }
    int start() { return runStartup(inst.ctx(), state, steps); }
    void setAutoSignIn(const QString& name) {
        // There is no WHERE, so each row of account gets the name.
        inst.db().exec(QStringLiteral("UPDATE account SET autosignin = ?"), {name});
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("error");
        QTest::newRow("none") << QStringList{} << "/opt/ormbel" << false << false;
        QTest::newRow("--home DIR") << QStringList{"--home", "/srv/o"} << "/srv/o" << true << false;
        // The closing slash is removed from the folder.
        QTest::newRow("--home=DIR") << QStringList{"--home=/srv/o/"} << "/srv/o" << true << false;
        // A relative folder is taken from the current directory and made absolute.
        QTest::newRow("relative") << QStringList{"--home", "sub"} << QDir::current().filePath("sub")
                                  << true << false;
        // Arguments the parser doesn't know are passed over without an error.
        QTest::newRow("other args")
            << QStringList{"-x", "--home", "/a", "y"} << "/a" << true << false;
        // A missing or empty folder sets the error, keeps the executable's folder as home and
        // doesn't count as given.
        QTest::newRow("no folder") << QStringList{"--home"} << "/opt/ormbel" << false << true;
        QTest::newRow("empty folder") << QStringList{"--home="} << "/opt/ormbel" << false << true;
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, home);
        QFETCH(bool, given);
        QFETCH(bool, error);
        const StartupOptions o = parseStartupOptions(args, QStringLiteral("/opt/ormbel"));
        QCOMPARE(o.home, home);
        QCOMPARE(o.homeGiven, given);
        QCOMPARE(!o.error.isEmpty(), error);
        QCOMPARE(o.exeDir, QStringLiteral("/opt/ormbel"));
    }

    void runModeFromTheEnvironment() {
        qputenv("ORMBEL_DEVELOPMENT", "1");
        QCOMPARE(parseStartupOptions({}, QStringLiteral("/x")).mode, RunMode::Development);
        // The value matters and not just the presence of the variable: "0" means installed.
        qputenv("ORMBEL_DEVELOPMENT", "0");
        QCOMPARE(parseStartupOptions({}, QStringLiteral("/x")).mode, RunMode::Installed);
        // The environment belongs to the whole process, so the variable is removed for the tests
        // that follow.
        qunsetenv("ORMBEL_DEVELOPMENT");
    }

    void databaseThatIsNotOursIsLeftUntouched_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("text file") << QByteArray("text");
        // This database has an account table too, so the table's name alone must not make it pass
        // for the program's own.
        QTest::newRow("foreign database") << QByteArray("sqlite");
        // SQLite opens a file of zero bytes as a valid empty database, so this one could easily be
        // mistaken for a new installation.
        QTest::newRow("empty file") << QByteArray("empty");
    }
    void databaseThatIsNotOursIsLeftUntouched() {
        QFETCH(QByteArray, kind);
        QTemporaryDir home, exe;
        const Paths paths{home.path()};
        if (kind == "text") {
            writeFile(paths.database(), QByteArray("my thesis, chapter 1\n").repeated(100));
        } else if (kind == "sqlite") {
            // The connection closes at the end of this branch, before the fingerprint is taken, so
            // its own writes can't disturb the comparison.
            Database other(paths.database());
            other.exec(QStringLiteral("CREATE TABLE account (accid, language)"));
            other.exec(QStringLiteral("INSERT INTO account VALUES (1, 'english')"));
        } else {
            writeFile(paths.database(), {});
        }
        const QByteArray before = fingerprint(paths.database());
        QTest::qWait(20); // a write would move the modification time
        const HomeCheck c = checkHome(paths, exe.path(), QStringLiteral(ORMBEL_DATA_DIR));
        QCOMPARE(c.outcome, HomeCheck::Outcome::Refused);
        QVERIFY(c.text.contains(paths.database()));
        QCOMPARE(fingerprint(paths.database()), before);
        // Neither a journal nor a language folder may appear: the refusal has to come before
        // anything is set up.
        QVERIFY(!QFileInfo::exists(paths.database() + QStringLiteral("-journal")));
        QVERIFY(!QFileInfo::exists(paths.languageDir()));
    }

    void missingDatabase_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("created");
        QTest::newRow("empty folder") << "empty" << true;
        QTest::newRow("missing folder") << "missing" << true;
        // The executable's folder is accepted although it already holds the program file, while
        // other files in a folder lead to a refusal.
        QTest::newRow("executable's folder") << "exe" << true;
        QTest::newRow("folder with other files") << "full" << false;
    }
    void missingDatabase() {
        QFETCH(QString, where);
        QFETCH(bool, created);
        QTemporaryDir root;
        const QString exeDir = root.filePath(QStringLiteral("bin"));
        QDir().mkpath(exeDir);
        // Gives the executable's folder some content, so that this row differs from the empty
        // folder.
        writeFile(QDir(exeDir).filePath(QStringLiteral("ormbel")), "program");
        QString home = root.filePath(where);
        if (where == QLatin1String("exe"))
            home = exeDir;
        if (where == QLatin1String("empty") || where == QLatin1String("full"))
            QDir().mkpath(home);
        if (where == QLatin1String("full"))
            writeFile(QDir(home).filePath(QStringLiteral("notes.txt")), "mine");
        const Paths paths{home};
        const HomeCheck c = checkHome(paths, exeDir, QStringLiteral(ORMBEL_DATA_DIR));
        QCOMPARE(c.usable(), created);
        QCOMPARE(QFileInfo::exists(paths.database()), created);
        if (created) {
            QCOMPARE(c.outcome, HomeCheck::Outcome::Created);
            Database db(paths.database());
            QVERIFY(Schema::isOurs(db));
            QVERIFY(QFileInfo::exists(QDir(paths.languageDir()).filePath("english.sqlite")));
        } else {
            QVERIFY(c.text.contains(home));
            // The listing must match exactly, which shows that a refused folder gets no new files.
            QCOMPARE(QDir(home).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList{QStringLiteral("notes.txt")});
        }
    }

    void newInstallationTakesTheProgramFoldersFiles() {
        testing::TestInstallation program; // stands for the executable's own installation
        QTemporaryDir home;
        const Paths paths{home.path()};
        // The test installation takes the place of the executable's folder, and both of its
        // language files must turn up in the new home.
        QCOMPARE(checkHome(paths, program.home(), {}).outcome, HomeCheck::Outcome::Created);
        QVERIFY(QFileInfo::exists(QDir(paths.languageDir()).filePath("english.sqlite")));
        QVERIFY(QFileInfo::exists(QDir(paths.languageDir()).filePath("simplifieldchinese.sqlite")));
    }

    void ourDatabaseIsReady() {
        testing::TestInstallation inst;
        QTemporaryDir exe;
        QCOMPARE(checkHome(inst.ctx().paths, exe.path(), {}).outcome, HomeCheck::Outcome::Ready);
    }

    void autoSignIn_data() {
        QTest::addColumn<QString>("autosignin");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("signedIn");
        // Blanks and letter case are ignored when looking for the user. The name signed in is the
        // trimmed one from account, "anna", and not the user's own spelling "ANNA".
        QTest::newRow("other letter case") << " anna "
                                           << "ANNA"
                                           << "anna";
        // SQLite's built-in case folding covers ASCII letters only, so É and é need a comparison
        // that knows Unicode.
        QTest::newRow("unicode case") << "émile"
                                      << "ÉMILE"
                                      << "émile";
        QTest::newRow("exact") << "Bob"
                               << "Bob"
                               << "Bob";
        QTest::newRow("unknown user") << "carol"
                                      << "anna"
                                      << "";
        // A name made of blanks counts as no automatic sign-in.
        QTest::newRow("empty") << "  "
                               << "anna"
                               << "";
    }
    void autoSignIn() {
        QFETCH(QString, autosignin);
        QFETCH(QString, user);
        QFETCH(QString, signedIn);
        testing::TestInstallation inst;
        inst.addUser(user);
        inst.db().exec(QStringLiteral("UPDATE account SET autosignin = ?"), {autosignin});
        SignInState state;
        QCOMPARE(AutoSignIn(inst.db()).apply(state), !signedIn.isEmpty());
        QCOMPARE(state.gcUserName, signedIn);
        // Signing in must not rewrite the stored name: " anna " keeps its blanks.
        QCOMPARE(inst.db().scalar(QStringLiteral("SELECT autosignin FROM account")).toString(),
                 autosignin);
    }

    void automaticSignInOpensTheMainWindow() {
        Run run;
        run.inst.addUser(QStringLiteral("ANNA"));
        run.setAutoSignIn(QStringLiteral("Anna"));
        // Set beforehand so that the check below shows the start-up clearing it.
        run.state.pPosition2Used = true;
        QCOMPARE(run.start(), 7);
        QCOMPARE(run.logins, 0);
        QCOMPARE(run.state.gcUserName, QStringLiteral("Anna"));
        QVERIFY(run.state.plCanGoOn);
        QVERIFY(!run.state.pPosition2Used);
        QVERIFY(run.windowVisibleInLoop);
        QVERIFY(run.window.isNull()); // released after the loop
        // Run begins with empty words, so finding one here proves that the language step has
        // loaded them.
        QVERIFY(run.inst.ctx().words.has(QStringLiteral("gAttention")));
    }

    void loginWindowDecides_data() {
        QTest::addColumn<bool>("signsIn");
        QTest::addColumn<int>("status");
        QTest::newRow("signed in") << true << 7;
        // Leaving the login window is a normal end with status 0, and the main window never
        // appears.
        QTest::newRow("abandoned") << false << 0;
    }
    void loginWindowDecides() {
        QFETCH(bool, signsIn);
        QFETCH(int, status);
        Run run;
        run.setAutoSignIn(QStringLiteral("nobody")); // no such user: the login window opens
        run.loginResult = signsIn;
        QCOMPARE(run.start(), status);
        QCOMPARE(run.logins, 1);
        QCOMPARE(run.windowVisibleInLoop, signsIn);
        QCOMPARE(run.state.plCanGoOn, signsIn);
        // Neither outcome is an error, so the error route must not have been used.
        QCOMPARE(run.endedWith, -1);
    }

    void missingLanguageEndsBeforeTheLogin() {
        Run run;
        // No language file goes by this name. The start must stop with status 1 and its message
        // before a login window opens.
        run.inst.db().exec(QStringLiteral("UPDATE account SET language = 'klingon'"));
        QCOMPARE(run.start(), 1);
        QCOMPARE(run.logins, 0);
        QVERIFY(run.window.isNull());
        QCOMPARE(run.inst.prompter().lastText(),
                 QStringLiteral("Language file [klingon] can not find !"));
    }

    void refusedDatabaseEndsWithItsBox() {
        Run run;
        const Paths paths = run.inst.ctx().paths;
        // The installation's own connection is closed first, so that the start-up meets the new
        // file and not the database still open from before.
        run.inst.ctx().closeDb();
        QFile::remove(paths.database());
        writeFile(paths.database(), "not a database");
        QCOMPARE(run.start(), 1);
        const auto boxes = run.inst.prompter().messages();
        // One box and no more: the refusal ends the start, so no later step can add its own
        // message.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Warning!"));
        QCOMPARE(boxes[0].icon, BoxIcon::Stop);
        QVERIFY(boxes[0].text.contains(paths.database()));
        QCOMPARE(run.logins, 0);
    }

    void errorWhileStartingGoesToTheErrorProgram() {
        Run run;
        run.inst.addUser(QStringLiteral("anna"));
        run.setAutoSignIn(QStringLiteral("anna"));
        // The return type has to be spelled out. A lambda that only throws is deduced as void and
        // would not fit the step's type.
        run.steps.mainWindow = [](AppContext&, SignInState&) -> std::unique_ptr<QWidget> {
            throw ProgramError(QStringLiteral("no window today"));
        };
        // The exception must not leave runStartup. It goes to the error route, which ends the run
        // with 1, and start() returns the same status.
        QCOMPARE(run.start(), 1);
        QCOMPARE(run.endedWith, 1);
        QVERIFY(run.errors.ended());
        QVERIFY(run.errors.last.message.contains(QStringLiteral("no window today")));
    }

    void windowThatEndsTheProgramDuringSetUp() {
        Run run;
        run.inst.addUser(QStringLiteral("anna"));
        run.setAutoSignIn(QStringLiteral("anna"));
        // A null window means the program was ended while the window was being set up. That gives
        // status 0, not the loop's 7, and is not treated as an error.
        run.steps.mainWindow = [](AppContext&, SignInState&) { return std::unique_ptr<QWidget>(); };
        QCOMPARE(run.start(), 0);
    }

    void closeSignalReachesTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void closeSignalReachesTheEventLoop() {
        QFETCH(int, signal);
        int got = 0;
        ShutdownHandler handler([&](int s) { got = s; });
        // The handler must be in place before the signal is raised, because the default action of
        // all three would end the test process.
        QVERIFY(handler.install());
        ::raise(signal);
        // The callback runs later, from the event loop, so the value is polled for.
        QTRY_COMPARE(got, signal);
        handler.uninstall();
        QVERIFY(!handler.installed());
    }

    void uncaughtErrorReachesTheErrorProgramOnce() {
        // The cast works because main() below creates an OrmbelApplication, the object that takes
        // the error route.
        auto* app = qobject_cast<OrmbelApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        RecordingRoute route;
        Thrower thrower;
        // An error while the first is being reported is not reported again.
        route.during = [&] {
            // Sent while raise() is still running, so Thrower throws again inside the report. That
            // second error must be swallowed, or the message list would have two entries.
            QEvent nested(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &nested);
        };
        app->setErrorRoute(&route);
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &e);
        // The route is a local object, so the application must let go of it before this function
        // returns.
        app->setErrorRoute(nullptr);
        QCOMPARE(route.messages, QStringList{QStringLiteral("broken handler")});
    }

    void developmentBoxText_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << " bad thing "
                               << "bad thing";
        // The text must not be built by chained QString::arg calls that treat the reason as a
        // pattern: a later call would replace the %1 inside it.
        QTest::newRow("place markers kept as written") << "no %1 here"
                                                       << "no %1 here";
    }
    void developmentBoxText() {
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        // The labels read error code, reason, statement, program and line number, in the order of
        // the fields passed in. The reason is trimmed, so " bad thing " shows as "bad thing".
        QCOMPARE(
            developmentErrorText({12, reason, QStringLiteral("x = 1"), QStringLiteral("tick"), 40}),
            QStringLiteral("[错误编码]\n12\n\n[错误原因]\n") + shown +
                QStringLiteral("\n\n[错误语句]\nx = 1\n\n[错误程序]\ntick\n\n[错误行号]\n40"));
    }
};

// Written out because QTEST_MAIN would create a plain QApplication, and the test of uncaught
// errors needs this program's own class. The application comes first, as widgets and signal
// delivery depend on it.
int main(int argc, char** argv) {
    OrmbelApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
