// The hand-over to the outside mail sender: CurrUser.txt as both sides read it, when a run is
// needed, and the hand-over with the installed sender's file and a recording launcher.
#include "EngineFixture.h"
#include "core/storage/Database.h"
#include "reminders/engine/StatusLines.h"
#include "reminders/loop/MailHandOver.h"
#include "reminders/loop/MailSenderContract.h"

#include <QFile>
#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

// Works with the real InstalledMailSender on a file in the fixture's installation, so the file's
// text is checked along with the decisions. Cut-off and clock leave the hour from 08:00 to 09:00
// in which a mail line counts as due.
class TestLoopMail : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileStates_data();
    void fileStates();
    void requestRoundTrip();
    void runNeeded_data();
    void runNeeded();
    void handOverWhenIdle_data();
    void handOverWhenIdle();
    void rollsOnServedEventsFirst();
    void failedStartFreesTheNextTick();

private:
    QString file() const { return f->inst.ctx().paths.currUser(); }
    QString content() const {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString("<none>");
    }
    QString mailWaiting() const { return f->mailLine("Dora", "dora@x.com", f->words.st.waiting); }

    std::unique_ptr<EngineFixture> f;
    const DateTime cutoff = at("2026-03-10 08:00:00");
};

void TestLoopMail::init() {
    f = std::make_unique<EngineFixture>();
    f->inst.clock().set(at("2026-03-10 09:00:00"));
}
void TestLoopMail::cleanup() {
    f.reset();
}

// Only the two markers mean idle; blanks around them and the case of letters don't matter. Any
// other text, even an empty file, counts as a run going on. The states travel as int, so the
// column needs no metatype for the enum.
void TestLoopMail::fileStates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("changed") << "*<CHANGED>*" << int(SenderFileState::Changed);
    QTest::newRow("not changed, blanks, small letters")
        << "  *<not changed>* " << int(SenderFileState::NotChanged);
    QTest::newRow("a request") << "Anna,03/10/2026 08:00" << int(SenderFileState::Pending);
    QTest::newRow("empty") << "" << int(SenderFileState::Pending);
}

void TestLoopMail::fileStates() {
    QFETCH(QString, text);
    QFETCH(int, state);
    QVERIFY(writeSenderFile(file(), text));
    QCOMPARE(int(readSenderFile(file())), state);
    QVERIFY(QFile::remove(file()));
    // A missing file has its own state and isn't treated like an empty one: handOverWhenIdle shows
    // that it lets a run start.
    QCOMPARE(readSenderFile(file()), SenderFileState::Missing);
}

// The request holds user and cut-off, month first, so 03/10/2026 is 10 March. Seconds are cut and
// not rounded: 08:05:59 is written as 08:05 and read back as 08:05:00, so the sender may work with
// a cut-off up to 59 seconds earlier.
void TestLoopMail::requestRoundTrip() {
    InstalledMailSender sender(f->inst.ctx().paths, f->inst.launcher());
    QVERIFY(sender.request("Anna", at("2026-03-10 08:05:59")));
    QCOMPARE(content(), QString("Anna,03/10/2026 08:05")); // no seconds, no line end
    const auto r = parseSenderRequest(content());
    QVERIFY(r);
    QCOMPARE(r->user, QString("Anna"));
    QCOMPARE(r->cutoff, at("2026-03-10 08:05:00"));
    // An idle marker must not pass for a request, and neither must a line whose date can't be
    // read; both give no result.
    QVERIFY(!parseSenderRequest(kSenderChanged));
    QVERIFY(!parseSenderRequest("Anna,tomorrow"));
    // Replaces the request in the same file, so a sender marked idle no longer shows the old one.
    QVERIFY(sender.markIdle(true));
    QCOMPARE(sender.state(), SenderFileState::Changed);
}

// A run is needed for the user's own event with a mail recipient, due after the cut-off and not
// later than now. Each row after the first changes the case in one respect or tests a limit.
void TestLoopMail::runNeeded_data() {
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("lines"); // U = own open line, M = open mail, m = delivered mail
    QTest::addColumn<QString>("cut");
    QTest::addColumn<bool>("needed");
    QTest::newRow("mail due after the cut-off") << "2026-03-10 08:30:00"
                                                << "Anna"
                                                << "M"
                                                << "2026-03-10 08:00:00" << true;
    QTest::newRow("due before the cut-off waits in the outbox") << "2026-03-10 07:59:00"
                                                                << "Anna"
                                                                << "M"
                                                                << "2026-03-10 08:00:00" << false;
    // The cut-off itself is excluded: due at 08:00:00 with a cut-off of 08:00:00 gives no run.
    QTest::newRow("due at the cut-off") << "2026-03-10 08:00:00"
                                        << "Anna"
                                        << "M"
                                        << "2026-03-10 08:00:00" << false;
    // One second past the clock at 09:00:00 is enough to keep the event out.
    QTest::newRow("not yet due") << "2026-03-10 09:00:01"
                                 << "Anna"
                                 << "M"
                                 << "2026-03-10 08:00:00" << false;
    // The mail is delivered, but the user's own line is still open, and the event still asks for a
    // run. The open line and the mail recipient need not be the same line.
    QTest::newRow("open own line and delivered mail") << "2026-03-10 08:30:00"
                                                      << "Anna"
                                                      << "Um"
                                                      << "2026-03-10 08:00:00" << true;
    QTest::newRow("no mail recipient") << "2026-03-10 08:30:00"
                                       << "Anna"
                                       << "U"
                                       << "2026-03-10 08:00:00" << false;
    QTest::newRow("another user's mail") << "2026-03-10 08:30:00"
                                         << "Bob"
                                         << "M"
                                         << "2026-03-10 08:00:00" << false;
    // Without a cut-off the answer is no, although the same event would need a run with one.
    QTest::newRow("no cut-off yet") << "2026-03-10 08:30:00"
                                    << "Anna"
                                    << "M"
                                    << "" << false;
}

void TestLoopMail::runNeeded() {
    QFETCH(QString, next);
    QFETCH(QString, user);
    QFETCH(QString, lines);
    QFETCH(QString, cut);
    QFETCH(bool, needed);
    QString text;
    // Each letter becomes one status line. A letter other than U or M is taken as a delivered
    // mail, so a typing mistake in the table would not be noticed.
    for (const QChar c : lines)
        text += c == 'U'   ? f->userLine(user, f->words.st.waiting)
                : c == 'M' ? mailWaiting()
                           : f->mailLine("Dora", "dora@x.com", f->words.st.ok);
    f->add(f->oneTime(user, at(next), text));
    // The name is passed in small letters while the rows hold "Anna", so this also checks that
    // case doesn't matter in finding the user's events.
    QCOMPARE(_lCheckAlarmMail(f->db(), f->words.st, "anna", at(cut), f->now()), needed);
}

// From the second hand-over on, the file decides: idle markers and a missing file let a run start,
// a request holds it back. In the first one after the program start, ran is false and an old
// request is no obstacle.
void TestLoopMail::handOverWhenIdle_data() {
    QTest::addColumn<QString>("before"); // <none>: no file
    QTest::addColumn<bool>("ranBefore");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("changed");
    QTest::newRow("not changed") << "*<NOT CHANGED>*" << true << true << false;
    QTest::newRow("changed") << " *<changed>*" << true << true << true;
    QTest::newRow("no file") << "<none>" << true << true << false;
    QTest::newRow("a run going on") << "Anna,03/10/2026 07:00" << true << false << false;
    QTest::newRow("first run ignores the file")
        << "Anna,03/10/2026 07:00" << false << true << false;
}

void TestLoopMail::handOverWhenIdle() {
    QFETCH(QString, before);
    QFETCH(bool, ranBefore);
    QFETCH(bool, starts);
    QFETCH(bool, changed);
    if (before != "<none>")
        QVERIFY(writeSenderFile(file(), before));
    else
        QVERIFY(QFile::remove(file()));
    // Due between cut-off and clock, so a run is needed in every row and only the file and ran
    // decide the outcome.
    f->add(f->oneTime("Anna", at("2026-03-10 08:30:00"), mailWaiting()));
    InstalledMailSender sender(f->inst.ctx().paths, f->inst.launcher());
    bool ran = ranBefore;
    const HandOverResult r =
        handOverToSender(f->db(), f->words, "Anna", cutoff, f->now(), ran, sender);
    QCOMPARE(r.started, starts);
    QCOMPARE(r.changed, changed);
    // Matters for the last row, where ran begins as false: once set, later hand-overs go by the
    // file again.
    QVERIFY(ran);
    // A hand-over that doesn't start must leave the file untouched, since the sender may still be
    // working on that request.
    QCOMPARE(content(), starts ? QString("Anna,03/10/2026 08:00") : before);
    QCOMPARE(f->inst.launcher().programs, starts ? QStringList{sender.program()} : QStringList());
    QVERIFY(QFileInfo(sender.program()).isAbsolute());
}

// Before the request is written, repeating events that are fully served move to their next time,
// with their lines waiting again. A one-time event at 08:30 is added because the hand-over needs
// mail due for a run.
void TestLoopMail::rollsOnServedEventsFirst() {
    const StatusWords& w = f->words.st;
    auto daily = [&](const QString& next, const QString& lines) {
        ReminderRow r = f->oneTime("Anna", at(next), lines);
        r.recurrence = f->words.rec.units[2];
        // Takes the time of day out of the text: "2026-03-10 07:00:00" gives "07:00", so daydesc
        // always fits the due time.
        r.daydesc = next.mid(11, 5);
        r.starttime = at("2026-03-01 00:00:00");
        return f->add(r);
    };
    const qint64 served = daily("2026-03-10 07:00:00", f->mailLine("Dora", "dora@x.com", w.ok));
    const qint64 exactlyNow = daily("2026-03-10 09:00:00", f->mailLine("Dora", "dora@x.com", w.ok));
    const qint64 open = daily("2026-03-10 07:30:00", mailWaiting());
    f->add(f->oneTime("Anna", at("2026-03-10 08:30:00"), mailWaiting()));
    InstalledMailSender sender(f->inst.ctx().paths, f->inst.launcher());
    bool ran = false;
    QVERIFY(handOverToSender(f->db(), f->words, "Anna", cutoff, f->now(), ran, sender).started);
    QCOMPARE(f->row(served).nexttime, at("2026-03-11 07:00:00"));
    QCOMPARE(f->row(served).lostreason, mailWaiting());
    // Due exactly at the clock's 09:00:00 is not yet past, so the event stays although its mail is
    // delivered.
    QCOMPARE(f->row(exactlyNow).nexttime, at("2026-03-10 09:00:00"));
    // Past its time but with mail still waiting; moving it on would lose that delivery.
    QCOMPARE(f->row(open).nexttime, at("2026-03-10 07:30:00"));
}

void TestLoopMail::failedStartFreesTheNextTick() {
    // Refuses every kind of launch, so the failure doesn't depend on which one the sender uses.
    struct NoStart : Launcher {
        bool openDocument(const QString&) override { return false; }
        bool runCommand(const QString&, bool) override { return false; }
        bool startProgram(const QString&, const QStringList&) override { return false; }
    } launcher;
    f->add(f->oneTime("Anna", at("2026-03-10 08:30:00"), mailWaiting()));
    InstalledMailSender sender(f->inst.ctx().paths, launcher);
    // With ran set, the hand-over goes by the file's state and doesn't skip it as in a first run.
    bool ran = true;
    const HandOverResult r =
        handOverToSender(f->db(), f->words, "Anna", cutoff, f->now(), ran, sender);
    QVERIFY(r.startFailed && !r.started);
    // The request was written before the start was tried. It has to be replaced by the idle
    // marker, or the next tick would read it as a run going on and never try again.
    QCOMPARE(sender.state(), SenderFileState::NotChanged);
}

QTEST_GUILESS_MAIN(TestLoopMail)
#include "tst_loop_mail.moc"
