// The error program: the development box, the report question, ErrorLog.txt and OblError.txt,
// DftMail.ini, the tunnel wait, every failure box, the re-entry guard and the end of the program.
// The mail goes to a recording mailer here; delivery's tests send it to a real server.
#include "FakeForm.h"
#include "core/base/MailPassword.h"
#include "core/base/SignInState.h"
#include "core/base/UserError.h"
#include "core/error/DftMailFile.h"
#include "core/error/ErrorProgram.h"
#include "core/error/ReportMailer.h"
#include "core/platform/Tunnel.h"
#include "core/testing/ErrorProgramFixture.h"
#include "core/testing/TestFiles.h"
#include "core/testing/TestInstallation.h"

#include <QSettings>
#include <QtTest>
#include <functional>

using namespace ormbel;
using namespace ormbel::testing;

namespace {

// Drives the error program by calling raise() and then reading what reached its edges: prompted
// boxes, captured mails, the log text, requested pauses, tunnel starts and end statuses. Fixture
// wires those edges to lists and fakes, so waiting, mailing and ending are only recorded and a
// test can go on after the program has "ended". Settings, DftMail.ini, queued answers and fake
// behaviour have to be in place before raise(), because the whole run happens inside that call.
// Two tests need no run at all and check the report text and the DftMail.ini parser directly.
const QString kSecret = QStringLiteral("Pa55 w0rd!");

// Stands in for the mail transport. The account and the mail at the same index belong to one send,
// and the lists are filled before the hook runs, so a hook that throws or raises again still
// leaves its mail on record.
class RecordingMailer : public ReportMailer {
public:
    // Connected, sent and the error text, in that order. The default is full success, so a test
    // sets this only to provoke a failure.
    ReportOutcome outcome{true, true, {}};
    QList<ReportAccount> accounts;
    QList<ReportMail> mails;
    // Runs in the middle of a send, which lets a test look at the program's state, raise a nested
    // error or throw at that moment.
    std::function<void()> during;
    ReportOutcome send(const ReportAccount& account, const ReportMail& mail) override {
        accounts << account;
        mails << mail;
        if (during)
            during();
        return outcome;
    }
};

// Listens from the given look on (-1: never); records starts.
class FakeTunnel : public Tunnel {
public:
    // Compared with a look index that starts at 0: with 3, looks 0, 1 and 2 fail and the next one
    // succeeds, while 0 means the tunnel is up from the beginning.
    int listensFromLook = -1;
    int looks = 0;
    int starts = 0;
    bool startWorks = true;
    bool isListening() const override {
        // The interface makes this query const, but the fake has to count calls, hence the cast.
        // The post-increment gives the first call index 0.
        const int look = const_cast<FakeTunnel*>(this)->looks++;
        return listensFromLook >= 0 && look >= listensFromLook;
    }
    // Only counts and reports the preset result. Starting does not make the fake listen; that
    // depends on the number of looks alone.
    bool start() override {
        ++starts;
        return startWorks;
    }
    // Always false, so a tunnel can be seen as running only through isListening(), and the
    // recorded pauses show how long the program waited.
    bool waitUntilListening(int, int) override { return false; }
    void stop() override {}
    QString errorString() const override { return QStringLiteral("not started"); }
    QString recentErrors() const override { return {}; }
};

// The outer blanks in message and statement are deliberate: the report text must keep them, while
// the development box must trim them.
ErrorInfo sampleError() {
    ErrorInfo e;
    e.number = 1098;
    e.message = QStringLiteral("  The table is damaged  ");
    e.statement = QStringLiteral(" SELECT reminder ");
    e.routine = QStringLiteral("tmralarm.timer");
    e.line = 42;
    return e;
}

// Builds the password field as DftMail.ini holds it: UTF-8, then Base64, then the hex digits of
// the Base64 characters. " pw " becomes IHB3IA== and then 4948423349413d3d.
QString hexOfBase64(const QString& plain) {
    return QString::fromLatin1(plain.toUtf8().toBase64().toHex());
}

// One installation, the error program and its fakes, with the report folder in a temp dir.
struct Fixture {
    TestInstallation inst;
    QTemporaryDir shared;
    RecordingMailer mailer;
    FakeTunnel tunnel;
    QList<int> ends;
    QList<int> waits;
    // Declared last because it is built from the context and the mailer above it, and is therefore
    // destroyed before them. The end callback only stores the status, so the test process survives
    // the end of the program.
    ErrorProgram program{inst.ctx(), mailer, [this](int status) { ends << status; }};

    explicit Fixture(RunMode mode = RunMode::Installed) {
        // Mode and tunnel are set in the context after the program has been constructed, so the
        // tests rely on raise() reading them from the context at run time.
        inst.ctx().mode = mode;
        inst.ctx().tunnel = &tunnel;
        // Points the report folder at the temp dir and replaces real sleeping with a list of
        // milliseconds, so a ten-second tunnel wait costs no time.
        prepareErrorProgram(program, shared.path(), [this](int ms) { waits << ms; });
    }
    ScriptedPrompter& prompter() { return inst.prompter(); }
    QString log() const { return readAll(shared.filePath(QStringLiteral("ErrorLog.txt"))); }
    void dftMail(const QString& line) { writeFile(inst.ctx().paths.dftMail(), line.toUtf8()); }
    // Writes a line with all six fields. The password is wrapped in one blank on each side before
    // encoding, so a matching kSecret later proves that outer blanks are trimmed and the inner one
    // is kept.
    void goodDftMail(const QString& server = QStringLiteral("smtp.example.test"), int port = 25) {
        dftMail(QStringLiteral("%1,%2,reporter,%3,Y,reporter@example.test")
                    .arg(server)
                    .arg(port)
                    .arg(hexOfBase64(QLatin1Char(' ') + kSecret + QLatin1Char(' '))));
    }
    // The boxes after the question.
    QList<Prompt> boxes() {
        QList<Prompt> out = inst.prompter().messages();
        // removeFirst() must not be called on an empty list. With no boxes at all the result is
        // simply empty, the same as when only the question was shown.
        if (!out.isEmpty())
            out.removeFirst();
        return out;
    }
};

} // namespace

class TestErrorProgram : public QObject {
    Q_OBJECT

private slots:
    void reportText() {
        const QString text = errorReportText(
            sampleError(), DateTime::fromParts(2026, 3, 10, 9, 5, 7), fixedReportEnvironment());
        const QStringList lines = text.split(u'\n');
        // split() keeps the empty piece after the final newline, which makes 16 pieces out of 15
        // lines.
        QCOMPARE(lines.size(), 16); // fifteen lines, each ended
        QVERIFY(lines.last().isEmpty());
        // Three dashed rules of different lengths frame the two blocks: index 0, eight error lines
        // at 1 to 8, index 9, four environment lines at 10 to 13, index 14.
        QCOMPARE(lines.at(0), QString(54, u'-'));
        QCOMPARE(lines.at(9), QString(33, u'-'));
        QCOMPARE(lines.at(14), QString(55, u'-'));
        const QStringList expected{
            "ERROR No      : 1098",
            "Message       :   The table is damaged  ",
            "File          : /opt/ormbel/ormbel",
            "Version       : 4.10",
            "Program       : tmralarm.timer",
            "Line No       : 42",
            "Code          :  SELECT reminder ",
            "Trans Level   : 0",
        };
        QCOMPARE(lines.mid(1, 8), expected);
        // The time is month first and stops at the minute, so the 7 seconds passed in do not
        // appear.
        QCOMPARE(lines.mid(10, 4),
                 (QStringList{"Time          : 03/10/2026 09:05",
                              "OS            : Debian GNU/Linux 12 (bookworm)  Linux 6.1.0",
                              "Current Dir.  : /opt/ormbel", "Disk Space    : 97.66M"}));
    }

    void dftMailLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("sender");
        const QString pw = hexOfBase64(QStringLiteral(" pw "));
        QTest::newRow("all six") << "smtp.x,25,acct," + pw + ",Y,me@x" << true << "smtp.x" << 25
                                 << "acct"
                                 << "pw" << true << "me@x";
        QTest::newRow("lower-case y is no")
            << "smtp.x,25,acct," + pw + ",y,me@x" << true << "smtp.x" << 25 << "acct"
            << "pw" << false << "me@x";
        // Empty fields are dropped before counting, so this line still yields exactly six: server,
        // port, account, password, Y and sender.
        QTest::newRow("consecutive commas are one")
            << ",,smtp.x,,,587,acct,," + pw + ",Y,,me@x,," << true << "smtp.x" << 587 << "acct"
            << "pw" << true << "me@x";
        QTest::newRow("blanks around the line") << "  \t smtp.x,25,acct," + pw + ",Y,me@x \r\n"
                                                << true << "smtp.x" << 25 << "acct"
                                                << "pw" << true << "me@x";
        // An unreadable port does not make the line unusable; it becomes 0.
        QTest::newRow("port without a number")
            << "smtp.x,abc,acct," + pw + ",N,me@x" << true << "smtp.x" << 0 << "acct"
            << "pw" << false << "me@x";
        // The leading blank is skipped and reading stops at the point, so " 465.9x" gives 465.
        QTest::newRow("port's whole part")
            << "smtp.x, 465.9x,acct," + pw + ",N,me@x" << true << "smtp.x" << 465 << "acct"
            << "pw" << false << "me@x";
        // Only the line as a whole is trimmed. The blank before LocalHost goes, but the one after
        // it and both around the account stay, so code that compares the server name must allow
        // for blanks.
        QTest::newRow("account and server unchanged")
            << " LocalHost , 50025, me@gmail.com ," + pw + ",Y,me@x" << true << "LocalHost "
            << 50025 << " me@gmail.com "
            << "pw" << true << "me@x";
        QTest::newRow("the shipped line has no account")
            << "127.0.0.1,50025,,,N," << false << "" << 0 << ""
            << "" << false << "";
        QTest::newRow("five fields") << "smtp.x,25,acct," + pw + ",Y" << false << "" << 0 << ""
                                     << "" << false << "";
        QTest::newRow("password not hex") << "smtp.x,25,acct,zz!,Y,me@x" << false << "" << 0 << ""
                                          << "" << false << "";
    }
    void dftMailLine() {
        QFETCH(QString, line);
        QFETCH(bool, usable);
        const std::optional<ReportAccount> a = parseDftMail(line);
        QCOMPARE(a.has_value(), usable);
        // Reading through an empty optional is undefined, so an unusable line ends the test here.
        if (!usable)
            return;
        QTEST(a->server, "server");
        QTEST(a->port, "port");
        QTEST(a->account, "account");
        QTEST(a->password, "password");
        QTEST(a->needAuth, "auth");
        QTEST(a->sender, "sender");
    }

    // In development mode raise() shows the error itself instead of the question, writes no log
    // and leaves the program usable, so a second raise() must show a second box.
    void developmentModeShowsAndGoesOn() {
        Fixture f(RunMode::Development);
        f.program.raise(sampleError());
        const QList<Prompt> shown = f.prompter().messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).title, QStringLiteral("错误报告"));
        QCOMPARE(shown.at(0).icon, BoxIcon::Stop);
        QCOMPARE(shown.at(0).text,
                 QStringLiteral("[错误编码]\n1098\n\n[错误原因]\nThe table is damaged\n\n"
                                "[错误语句]\nSELECT reminder\n\n[错误程序]\ntmralarm.timer\n\n"
                                "[错误行号]\n42"));
        QVERIFY(!f.program.ended());
        QVERIFY(f.ends.isEmpty());
        f.program.raise(sampleError()); // and again: the program went on
        QCOMPARE(f.prompter().messages().size(), 2);
        QVERIFY(f.log().isEmpty());
    }

    void noEndsWithoutLog() {
        Fixture f;
        f.goodDftMail();
        // The answer has to be queued before raise(), since the question is asked and answered
        // inside that call.
        f.prompter().answers.push_back(BoxAnswer::No);
        f.program.raise(sampleError());
        const QList<Prompt> shown = f.prompter().messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).title, QStringLiteral("Send Error Report"));
        QCOMPARE(shown.at(0).text,
                 QStringLiteral("An error occurred ! Would you like to send error report to "
                                "Ormbel's provider ?"));
        QCOMPARE(shown.at(0).icon, BoxIcon::Stop);
        QCOMPARE(shown.at(0).buttons, BoxButtons::YesNo);
        // Checks for the file itself and not for empty text, so even creating an empty log after a
        // No would fail.
        QVERIFY(!QFile::exists(f.shared.filePath(QStringLiteral("ErrorLog.txt"))));
        QVERIFY(f.mailer.mails.isEmpty());
        // Declining the report does not keep the program alive: it ends with status 1, just as
        // after a sent report.
        QCOMPARE(f.ends, QList<int>{1});
        QVERIFY(f.program.ended());
    }

    void yesSendsTheReport() {
        Fixture f;
        f.goodDftMail();
        // The temporary QSettings writes its change to disk when it is destroyed at the end of
        // this statement, so the program finds the mailbox when it reads the settings.
        QSettings(f.inst.ctx().paths.settings(), QSettings::IniFormat)
            .setValue(QStringLiteral("report/mailbox"), QStringLiteral("errors@maker.test"));
        // No answer is queued here, so the test depends on the prompter taking the question as Yes
        // by default.
        f.program.raise(sampleError());
        QVERIFY(f.boxes().isEmpty()); // a sent report shows nothing
        QCOMPARE(f.mailer.mails.size(), 1);
        const ReportMail& m = f.mailer.mails.at(0);
        // The expected text is rebuilt from the installation's clock and the fixed environment, so
        // mail body and log can be compared whole.
        const QString report =
            errorReportText(sampleError(), f.inst.clock().now(), fixedReportEnvironment());
        QCOMPARE(m.subject, QStringLiteral("Error Report"));
        QCOMPARE(m.from, QStringLiteral("reporter@example.test"));
        QCOMPARE(m.fromAlias, QStringLiteral("Ormbel User"));
        QCOMPARE(m.to, QStringLiteral("errors@maker.test"));
        QCOMPARE(m.toAlias, QStringLiteral("Ormbel Provider"));
        QCOMPARE(m.body, report);
        QCOMPARE(f.log(), report);
        const ReportAccount& a = f.mailer.accounts.at(0);
        QCOMPARE(a.server, QStringLiteral("smtp.example.test"));
        QCOMPARE(a.port, 25);
        QCOMPARE(a.account, QStringLiteral("reporter"));
        QCOMPARE(a.password, kSecret);
        QVERIFY(a.needAuth);
        // The single 2000 ms pause comes before a send even without a tunnel; a 1000 ms entry
        // would mean the program had waited for one.
        QCOMPARE(f.waits, QList<int>{2000});
        QCOMPARE(f.tunnel.starts, 0);
        QCOMPARE(f.ends, QList<int>{1});
    }

    void defaultMailbox() {
        Fixture f;
        f.goodDftMail();
        // Removes the key so that the built-in recipient has to be used, whatever the
        // installation's settings file contains.
        QSettings(f.inst.ctx().paths.settings(), QSettings::IniFormat)
            .remove(QStringLiteral("report/mailbox"));
        f.program.raise(sampleError());
        QCOMPARE(f.mailer.mails.value(0).to, QStringLiteral("support@merrowby.com"));
    }

    void oblErrorGoesToTheMailOnly() {
        Fixture f;
        f.goodDftMail();
        writeFile(f.shared.filePath(QStringLiteral("OblError.txt")), "extra notes\nline 2");
        f.program.raise(sampleError());
        const QString report =
            errorReportText(sampleError(), f.inst.clock().now(), fixedReportEnvironment());
        // The notes follow the report directly, with no separator, because the report already ends
        // with a newline. The log must hold the report alone.
        QCOMPARE(f.mailer.mails.value(0).body, report + QStringLiteral("extra notes\nline 2"));
        QCOMPARE(f.log(), report);
    }

    void twoRunsTwoReports() {
        TestInstallation inst;
        QTemporaryDir shared;
        RecordingMailer mailer;
        QList<int> ends;
        ErrorInfo second = sampleError();
        second.message = QStringLiteral("second");
        for (const ErrorInfo& e : {sampleError(), second}) {
            // A program that has ended ignores further errors, so each run needs its own object.
            // The shared folder outlives both, which shows that the second report is appended and
            // does not replace the first.
            ErrorProgram run(inst.ctx(), mailer, [&ends](int s) { ends << s; });
            prepareErrorProgram(run, shared.path());
            run.raise(e);
        }
        const QString log = readAll(shared.filePath(QStringLiteral("ErrorLog.txt")));
        QCOMPARE(log, errorReportText(sampleError(), inst.clock().now(), fixedReportEnvironment()) +
                          errorReportText(second, inst.clock().now(), fixedReportEnvironment()));
        QCOMPARE(ends, (QList<int>{1, 1}));
    }

    // In the rows that are not mailed, the failure comes before the mailer is called, so their
    // connected and sent values have no effect.
    void failureBoxes_data() {
        QTest::addColumn<QString>("dftMail"); // "-" for no file
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("mailed");
        const QString good = "smtp.x,25,acct," + hexOfBase64(kSecret) + ",Y,me@x";
        QTest::newRow("no DftMail.ini")
            << "-" << true << true << "Sorry, can not found DftMail.ini!" << false;
        QTest::newRow("DftMail.ini without an account")
            << "127.0.0.1,50025,,,N," << true << true
            << "Sorry, Can not connect to Ormbel Provider !" << false;
        QTest::newRow("no connection")
            << good << false << false << "Sorry, Can not connect to Ormbel Provider !" << true;
        QTest::newRow("refused") << good << true << false
                                 << "Sorry, Can not send error report to Ormbel Provider !" << true;
    }
    void failureBoxes() {
        QFETCH(QString, dftMail);
        QFETCH(bool, connected);
        QFETCH(bool, sent);
        QFETCH(QString, box);
        QFETCH(bool, mailed);
        Fixture f;
        if (dftMail == QLatin1String("-"))
            QVERIFY(QFile::remove(f.inst.ctx().paths.dftMail())); // the installation ships one
        else
            f.dftMail(dftMail);
        // The error text carries the password on purpose. Since the box text is compared exactly,
        // showing the server's reply to the user would fail the test.
        f.mailer.outcome = {connected, sent, QStringLiteral("535 no (") + kSecret + u')'};
        f.program.raise(sampleError());
        const QList<Prompt> shown = f.boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).title, QStringLiteral("Send report"));
        QCOMPARE(shown.at(0).icon, BoxIcon::Stop);
        QCOMPARE(shown.at(0).text, box);
        QCOMPARE(f.mailer.mails.size(), mailed ? 1 : 0);
        // The report is in the log before any failure.
        QVERIFY(f.log().contains(QStringLiteral("ERROR No      : 1098")));
        QCOMPARE(f.ends, QList<int>{1});
    }

    void tunnel_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("listensFromLook"); // -1: never
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("pauses"); // one-second waits for the tunnel
        QTest::addColumn<bool>("mailed");
        // Mixed case still counts as the local machine. The tunnel is up at look 0, so it is
        // neither started nor waited for.
        QTest::newRow("LocalHost:50025, running")
            << "LocalHost" << 50025 << 0 << true << 0 << 0 << true;
        // Look 0 fails and triggers the start; looks 1 and 2 fail and look 3 succeeds, with one
        // pause before each of these three.
        QTest::newRow("started, runs at the third look")
            << "127.0.0.1" << 50025 << 3 << true << 1 << 3 << true;
        // The blank after the name survives parsing, so the local check must ignore it. After ten
        // one-second pauses the program gives up without mailing.
        QTest::newRow("never runs") << " localhost " << 50025 << -1 << true << 1 << 10 << false;
        // A failed start does not cut the wait short: the ten pauses still happen and the same box
        // follows.
        QTest::newRow("start fails silently")
            << "127.0.0.1" << 50025 << -1 << false << 1 << 10 << false;
        // Address and port must both match. On port 25 the mail goes straight out, although this
        // tunnel would never listen.
        QTest::newRow("127.0.0.1:25 is no tunnel")
            << "127.0.0.1" << 25 << -1 << true << 0 << 0 << true;
    }
    void tunnel() {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(int, listensFromLook);
        QFETCH(bool, startWorks);
        QFETCH(int, starts);
        QFETCH(int, pauses);
        QFETCH(bool, mailed);
        Fixture f;
        f.goodDftMail(server, port);
        f.tunnel.listensFromLook = listensFromLook;
        f.tunnel.startWorks = startWorks;
        f.program.raise(sampleError());
        QCOMPARE(f.tunnel.starts, starts);
        // Tunnel waits and the pause before sending share one list, so they are told apart by
        // length: 1000 against 2000.
        QCOMPARE(f.waits.count(1000), pauses);
        QCOMPARE(f.mailer.mails.size(), mailed ? 1 : 0);
        if (mailed) {
            QVERIFY(f.boxes().isEmpty());
            QCOMPARE(f.waits.last(), 2000); // the two seconds come after the tunnel
        } else {
            QCOMPARE(f.boxes().size(), 1);
            QCOMPARE(f.boxes().at(0).text,
                     QStringLiteral("Sorry, Can not connect to Ormbel Provider because failed "
                                    "to load the Gmail support plug-in - Stunnel.!"));
            QCOMPARE(f.boxes().at(0).title, QStringLiteral("Send report"));
        }
        QCOMPARE(f.ends, QList<int>{1});
    }

    void noTunnelServiceCountsAsNotRunning() {
        Fixture f;
        // A context without a tunnel must lead to the same box as one that never listens, without
        // the null pointer being used.
        f.inst.ctx().tunnel = nullptr;
        f.goodDftMail(QStringLiteral("localhost"), 50025);
        f.program.raise(sampleError());
        // value(0) returns an empty prompt when no box was shown, so a missing box fails the
        // comparison and does not crash the test.
        QCOMPARE(f.boxes().value(0).text, ErrorProgram::noTunnelText());
        QVERIFY(f.mailer.mails.isEmpty());
    }

    void mainWindowTimersStopBeforeTheReport_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("timersLeftOn");
        QTest::newRow("installed: the program ends") << int(RunMode::Installed) << false;
        QTest::newRow("development: it goes on") << int(RunMode::Development) << true;
    }
    void mainWindowTimersStopBeforeTheReport() {
        QFETCH(int, mode);
        QFETCH(bool, timersLeftOn);
        Fixture f(static_cast<RunMode>(mode));
        f.goodDftMail();
        SignInState state;
        state.gcUserName = QStringLiteral("Anna");
        FakeForm form(f.inst.ctx(), state);
        QVERIFY(form.start());
        // The development row expects all six timers to be active afterwards, so they must all be
        // running before raise(). This one is started by hand.
        form.tmrUpdateList.start();
        form.set_nCurrIcon(6);
        const QList<QTimer*> timers{&form.tmrAlarm,  &form.tmrAlarmMail, &form.tmrSaveNote,
                                    &form.tmrBackup, &form.tmrFlashIcon, &form.tmrUpdateList};
        // Nothing may tick while the question and the sending wait for the user or the server.
        QList<bool> whileSending;
        // The lambda captures locals by reference, which is fine because the mailer calls it
        // inside raise(), while they still exist.
        f.mailer.during = [&] {
            for (QTimer* t : timers)
                whileSending << t->isActive();
        };
        f.program.raise(sampleError());
        for (QTimer* t : timers)
            QCOMPARE(t->isActive(), timersLeftOn);
        // Comparing the whole list also proves that the mailer ran once: no send would leave it
        // empty, and two would double its length. Development mode sends nothing, so the check is
        // skipped there.
        if (!timersLeftOn)
            QCOMPARE(whileSending, QList<bool>(timers.size(), false));
    }

    void errorWhileReportingDoesNotRecurse() {
        Fixture f;
        f.goodDftMail();
        // Raises a second error from inside the send, while the first report is still in progress.
        // It must be dropped without a question, a mail or an end of its own.
        f.mailer.during = [&f] { f.program.raise(sampleError()); };
        f.program.raise(sampleError());
        QCOMPARE(f.prompter().messages().size(), 1); // one question, nothing nested
        QCOMPARE(f.mailer.mails.size(), 1);
        QCOMPARE(f.ends, QList<int>{1});
        f.program.raise(sampleError()); // after the end: ignored
        QCOMPARE(f.prompter().messages().size(), 1);
        QCOMPARE(f.ends, QList<int>{1});
    }

    void mailerThatThrowsStillEnds() {
        Fixture f;
        f.goodDftMail();
        // The exception leaves send() after the mail was recorded. raise() must catch it, treat it
        // as a report that was not sent and still end the program.
        f.mailer.during = [] { throw ProgramError(QStringLiteral("socket gone")); };
        f.program.raise(sampleError());
        QCOMPARE(f.boxes().value(0).text, ErrorProgram::notSentText());
        QCOMPARE(f.ends, QList<int>{1});
    }

    void unwritableLogStillMails() {
        Fixture f;
        f.goodDftMail();
        // Names a folder that does not exist. A configured folder is not created, so the log
        // cannot be written, yet the mail must go out and no box may mention it.
        QSettings(f.inst.ctx().paths.settings(), QSettings::IniFormat)
            .setValue(QStringLiteral("report/folder"), f.shared.filePath(QStringLiteral("gone")));
        f.program.raise(sampleError());
        QCOMPARE(f.mailer.mails.size(), 1);
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(!QFileInfo::exists(f.shared.filePath(QStringLiteral("gone"))));
    }

    void secretIsNeverShownOrLogged() {
        Fixture f;
        f.goodDftMail();
        f.mailer.outcome = {true, false, QStringLiteral("535 rejected ") + kSecret};
        f.program.raise(sampleError());
        // The password as typed, as Base64, in the hex form of DftMail.ini and in the legacy
        // encoding, so a leak of the raw field is caught as well as the decoded one.
        const QStringList forms{kSecret, QString::fromLatin1(kSecret.toUtf8().toBase64()),
                                hexOfBase64(kSecret), MailPassword::encodeLegacy(kSecret)};
        for (const QString& form : forms) {
            // Case is ignored because hex digits may be written in either case.
            QVERIFY(!f.log().contains(form, Qt::CaseInsensitive));
            QVERIFY(!f.mailer.mails.value(0).body.contains(form, Qt::CaseInsensitive));
            for (const Prompt& p : f.prompter().log)
                QVERIFY(!p.text.contains(form, Qt::CaseInsensitive));
        }
    }

    void reportFolderChoice() {
        TestInstallation inst;
        QTemporaryDir dir;
        const Paths& paths = inst.ctx().paths;
        // The user's own folder is derived from this variable, so it has to be set before the
        // first reportFolder() call, or the test would reach into the real home directory.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        const QString own = dir.filePath(QStringLiteral("data/Merrowby/Ormbel"));
        // No shared folder: the user's own one, made on first use.
        QCOMPARE(reportFolder(paths, dir.filePath(QStringLiteral("missing"))), own);
        QVERIFY(ensureReportFolder(own));
        QVERIFY(QFileInfo(own).isDir());
        // A shared folder the user may write to wins.
        QCOMPARE(reportFolder(paths, dir.path()), QFileInfo(dir.path()).absoluteFilePath());
        // The installation's setting wins over both; it is not made by the program.
        QSettings(paths.settings(), QSettings::IniFormat)
            .setValue(QStringLiteral("report/folder"), QStringLiteral("reports"));
        // A relative setting is resolved against the installation's home, not against the current
        // directory.
        const QString configured = QDir(paths.home).filePath(QStringLiteral("reports"));
        QCOMPARE(reportFolder(paths, dir.path()), configured);
        QVERIFY(!ensureReportFolder(configured));
    }
};

QTEST_MAIN(TestErrorProgram)
#include "tst_error_program.moc"
