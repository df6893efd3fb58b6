// The main loop's tick against a host that records its calls: the order of the steps, the
// icon, sound, re-arm and update-check rules, the date change, the online-update idle rule,
// the busy gate, the forced check, and the roll-over of other users' rows on real tables.
#include "EngineFixture.h"
#include "core/base/BusyFlag.h"
#include "core/base/LiveSettings.h"
#include "core/base/SignInState.h"
#include "core/storage/Database.h"
#include "reminders/loop/LoopHost.h"
#include "reminders/loop/MailSenderContract.h"
#include "reminders/loop/MainLoop.h"

#include <QFile>
#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

namespace {

// The word used for a popup in the log. A value other than Alarm reads as "outbox", so this holds
// only while there are two popups.
QString name(Popup p) {
    return p == Popup::Alarm ? "alarm" : "outbox";
}

// Stands in for the application around the loop. Calls that change or start something are written
// to the log in the order they come, while plain getters stay silent, so a test can compare the
// whole list. Setters also store their value, because the loop reads it back later in the same
// tick or in the next one.
class FakeHost : public LoopHost {
public:
    QStringList log;
    BusyFlag busy;
    bool isUpdating = false;
    // Preset results of refreshAlarm and refreshOutBox. They don't follow the tables, so a row
    // added to the database shows up here only if the test sets the count too.
    int alarmRows = 0, outboxRows = 0;
    bool alarmOpen = false, outboxOpen = false;
    int icon = 0;
    // Milliseconds. The 30 seconds differ on purpose from the 120000 that the two minutes in init
    // ask for, so a first tick re-arms. Tests that want no "interval" entry set 120000 first.
    int interval = 30000;
    // thisDay is the day the loop last worked with, currDay the day the calendar stands on. They
    // are kept apart because the calendar may be on another day than today.
    QDate thisDay, currDay;
    bool todayShown = false;
    DateTime cutoff;
    bool ran = false;
    // Not owned. It stays null unless a test points it at a local sender, and with null a tick
    // simply has no hand-over.
    MailSenderControl* sender = nullptr;

    BusyFlag& busyFlag() override { return busy; }
    bool updating() const override { return isUpdating; }
    void setStatusBarWord(const QString& text) override { log << "status " + text; }
    // The time passed in is ignored; only the preset count decides whether the loop sees new rows.
    int refreshAlarm(const DateTime&) override {
        log << "refreshAlarm";
        return alarmRows;
    }
    int refreshOutBox(const DateTime&) override {
        log << "refreshOutBox";
        return outboxRows;
    }
    bool popupOpen(Popup p) const override { return p == Popup::Alarm ? alarmOpen : outboxOpen; }
    // Opening is remembered, so the next tick finds the window open and takes the refresh path
    // instead of opening it again.
    void openPopup(Popup p) override {
        log << "open " + name(p);
        (p == Popup::Alarm ? alarmOpen : outboxOpen) = true;
    }
    void refreshPopup(Popup p) override { log << "refresh " + name(p); }
    int currIcon() const override { return icon; }
    void setCurrIcon(int i) override {
        log << QString("icon %1").arg(i);
        icon = i;
    }
    // The tests' number for the alarm icon; "icon 6" in the expected logs comes from here.
    int alarmIcon() const override { return 6; }
    DateTime signInTime() const override { return cutoff; }
    // Handed out by reference, so the loop can set the mark itself; stepsInOrder checks that it
    // did.
    bool& sendMailRan() override { return ran; }
    MailSenderControl* mailSender() override { return sender; }
    int alarmInterval() const override { return interval; }
    void setAlarmInterval(int ms) override {
        log << QString("interval %1").arg(ms);
        interval = ms;
    }
    void startAutomaticUpdateCheck() override { log << "update check"; }
    QDate thisDate() const override { return thisDay; }
    void setThisDate(const QDate& d) override {
        log << "thisDate " + d.toString(Qt::ISODate);
        thisDay = d;
    }
    QDate currDate() const override { return currDay; }
    // The log entry also tells whether the busy flag was held during the call, which dateChange
    // needs in order to check the calendar moves inside the guarded part.
    void followCalendar(const QDate& d) override {
        log << "calendar " + d.toString(Qt::ISODate) + (busy.isBusy() ? " held" : " free");
        currDay = d;
    }
    void refreshRmdSum() override { log << "refreshRmdSum"; }
    bool todayPageShown() const override { return todayShown; }
    void runAlarmMailTick() override { log << "alarmMail"; }
};

// A sender that only records; idle until started.
class FakeSender : public MailSenderControl {
public:
    // Must be set before the sender is used, since request and start write through it without a
    // null check. The tests share the host's log, so sender steps and host steps appear in one
    // order.
    QStringList* log = nullptr;
    SenderFileState now = SenderFileState::NotChanged;
    bool starts = true;
    SenderFileState state() const override { return now; }
    // Leaves the sender Pending, as a written request does with the real file. Until something
    // sets it idle again, it looks like a run still going on.
    bool request(const QString& user, const DateTime& cutoff) override {
        *log << "request " + currUserText(user, cutoff);
        now = SenderFileState::Pending;
        return true;
    }
    bool markIdle(bool changed) override {
        now = changed ? SenderFileState::Changed : SenderFileState::NotChanged;
        return true;
    }
    // Logged before the result is given, so the log counts attempts and not successes.
    bool start() override {
        *log << "start sender";
        return starts;
    }
};

// Notes whether the busy flag was held while each box was shown.
class BusyWatchingPrompter : public ScriptedPrompter {
public:
    // Keeps a reference to the flag, so the host that owns it must outlive the prompter.
    explicit BusyWatchingPrompter(const BusyFlag& flag) : mFlag(flag) {}
    QList<bool> heldAtBox;
    BoxAnswer message(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                      BoxAnswer preset) override {
        // The flag is sampled before the scripted answer is fetched, at the moment a real box
        // would begin to block.
        heldAtBox << mFlag.isBusy();
        return ScriptedPrompter::message(title, text, icon, buttons, preset);
    }

private:
    const BusyFlag& mFlag;
};

} // namespace

class TestLoop : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stepsInOrder();
    void quietTick();
    void updatingDoesNothing();
    void iconRules_data();
    void iconRules();
    void alarmSwitchedOffStillSignals();
    void rearmAndUpdateCheck_data();
    void rearmAndUpdateCheck();
    void postponementLastsOneTick();
    void dateChange_data();
    void dateChange();
    void rollOverJudgedOnOwnUser();
    void busyGateRetriesOnce();
    void forcedCheck();
    void forcedCheckNeedsMarker();
    void forcedCheckIdleDuringUpdate();
    void senderStartFailureShownOncePerRun();
    void sound_data();
    void sound();
    void statusWord();

private:
    // The loop works on the objects declared above it. It stands last so that it is destroyed
    // first, and cleanup follows the same order.
    std::unique_ptr<EngineFixture> f;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FixedSettings> settings;
    std::unique_ptr<SignInState> state;
    std::unique_ptr<MainLoop> loop;
};

// Every test starts on 10 March at 09:00 with the loop and the calendar already on that day, so no
// date change happens unless a test moves thisDay back. Two minutes in gnRmdInterval make 120000
// ms, the interval most tests expect.
void TestLoop::init() {
    f = std::make_unique<EngineFixture>();
    f->inst.clock().set(at("2026-03-10 09:00:00"));
    host = std::make_unique<FakeHost>();
    host->thisDay = host->currDay = QDate(2026, 3, 10);
    settings = std::make_unique<FixedSettings>();
    settings->soundFile = QStringLiteral("sounds/ormbel.wav");
    state = std::make_unique<SignInState>();
    state->gcUserName = QStringLiteral("Anna");
    state->gnRmdInterval = 2;
    loop = std::make_unique<MainLoop>(f->inst.ctx(), *state, *settings, *host);
}

// The loop goes before the fixture whose context it uses. Host, settings and state can stay until
// the next init replaces them, as no loop is left to use them.
void TestLoop::cleanup() {
    loop.reset();
    f.reset();
}

// Meets every condition at once, so that each step leaves its entry and the complete order can be
// compared. Changing the order of the loop's steps has to show up here.
void TestLoop::stepsInOrder() {
    FakeSender sender;
    sender.log = &host->log;
    host->sender = &sender;
    // The cut-off must lie before the line's due time and that before the clock: 08:00, then
    // 08:30, then 09:00. Otherwise no request would be logged.
    host->cutoff = at("2026-03-10 08:00:00");
    host->alarmRows = 2;
    host->outboxRows = 1;
    // Both days are set to yesterday: thisDay to cause the date change, currDay so that the
    // calendar follows it.
    host->thisDay = host->currDay = QDate(2026, 3, 9);
    settings->autoCheckOn = true;
    // A due mail line after the cut-off, so the hand-over runs.
    f->add(f->oneTime("Anna", at("2026-03-10 08:30:00"),
                      f->mailLine("Dora", "dora@x.com", f->words.st.waiting)));

    QVERIFY(loop->tickBody(f->now()));
    // The icon is set once for the alarm rows and once for the outbox rows. The calendar moves
    // before thisDate is stored, because the old day is needed to tell whether it stood there. It
    // reads "free" because tickBody is called directly, without the gate in tick that holds the
    // flag.
    QCOMPARE(host->log,
             QStringList({"status 10 March 2026 , Tuesday", "refreshAlarm", "icon 6", "open alarm",
                          "refreshOutBox", "icon 6", "open outbox", "request Anna,03/10/2026 08:00",
                          "start sender", "interval 120000", "update check", "refreshRmdSum",
                          "calendar 2026-03-10 free", "thisDate 2026-03-10"}));
    // The relative name from the settings is resolved against the installation folder.
    QCOMPARE(f->inst.sound().lastPlayed, f->inst.home() + "/sounds/ormbel.wav");
    QVERIFY(host->ran);
}

// With the interval already right, no rows, no sender and no date change, a tick only writes the
// status word and reads both lists. The false result means nothing changed.
void TestLoop::quietTick() {
    host->interval = 120000;
    QVERIFY(!loop->tickBody(f->now()));
    QCOMPARE(host->log,
             QStringList({"status 10 March 2026 , Tuesday", "refreshAlarm", "refreshOutBox"}));
    QCOMPARE(f->inst.sound().lastPlayed, QString());
}

// An update under way stops the tick before its first step, so even the status word and the re-arm
// from 30000 are left out.
void TestLoop::updatingDoesNothing() {
    host->isUpdating = true;
    host->alarmRows = 1;
    host->thisDay = QDate(2026, 3, 9);
    QVERIFY(!loop->tickBody(f->now()));
    QVERIFY(host->log.isEmpty());
    QCOMPARE(host->interval, 30000);
    QCOMPARE(host->thisDay, QDate(2026, 3, 9)); // the next tick makes up the change
}

// The icon before and after a tick with the alarm window open. Icons 5 and 6 both count as alarm
// icons and are cleared; 7 is left alone, since an open alarm window says nothing about failed
// sending.
void TestLoop::iconRules_data() {
    QTest::addColumn<bool>("alarmOpen");
    QTest::addColumn<int>("outboxRows");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("window open, nothing new: alarm icon off") << true << 0 << 6 << 0;
    QTest::newRow("classic alarm icon off") << true << 0 << 5 << 0;
    QTest::newRow("send-failure icon stays") << true << 0 << 7 << 7;
    QTest::newRow("outbox rows keep it on") << true << 1 << 6 << 6;
}

// Only the final icon is compared, not the way there, so a loop that clears the icon and sets it
// again for outbox rows passes too.
void TestLoop::iconRules() {
    QFETCH(bool, alarmOpen);
    QFETCH(int, outboxRows);
    QFETCH(int, before);
    QFETCH(int, after);
    host->alarmOpen = alarmOpen;
    host->alarmRows = 3; // not looked at: the open window refreshes itself
    host->outboxRows = outboxRows;
    host->icon = before;
    loop->tickBody(f->now());
    QCOMPARE(host->icon, after);
    QVERIFY(host->log.contains("refresh alarm"));
    QVERIFY(!host->log.contains("refreshAlarm"));
}

// The switch holds back only the window. As the window never opens, the rows still count as new on
// the second tick, so icon and sound come again. Both are reset in each pass to prove that this
// very tick set them.
void TestLoop::alarmSwitchedOffStillSignals() {
    settings->alarm = false;
    host->alarmRows = 1;
    for (int i = 0; i < 2; ++i) {
        f->inst.sound().lastPlayed.clear();
        host->log.clear();
        host->icon = 0;
        QVERIFY(loop->tickBody(f->now()));
        QVERIFY(!host->log.contains("open alarm"));
        QCOMPARE(host->icon, 6);
        QVERIFY(!f->inst.sound().lastPlayed.isEmpty());
    }
}

// Seen from 10 March, 7 March is three days back and asks for a check, while 8 March is two days
// back and does not. An invalid date stands for no check so far, and the switch wins over it.
void TestLoop::rearmAndUpdateCheck_data() {
    QTest::addColumn<bool>("autoCheck");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("check");
    QTest::newRow("never checked") << true << QDate() << true;
    QTest::newRow("three days ago") << true << QDate(2026, 3, 7) << true;
    QTest::newRow("two days ago") << true << QDate(2026, 3, 8) << false;
    QTest::newRow("switched off") << false << QDate() << false;
}

// The update check hangs on the re-arm: it can start only in a tick that changes the interval. The
// first tick goes from 30000 to 120000 and may check; the second finds 120000 and does neither.
void TestLoop::rearmAndUpdateCheck() {
    QFETCH(bool, autoCheck);
    QFETCH(QDate, last);
    QFETCH(bool, check);
    settings->autoCheckOn = autoCheck;
    settings->last = last;
    loop->tickBody(f->now());
    QCOMPARE(host->interval, 120000);
    QCOMPARE(host->log.contains("update check"), check);
    host->log.clear();
    loop->tickBody(f->now()); // the interval already fits: no re-arm, no check
    QVERIFY(!host->log.contains("update check"));
    QVERIFY(!host->log.join(';').contains("interval"));
}

// A postponement is nothing but a longer interval on the host. The tick it leads to puts the
// configured one back, here from 3600000 ms to 120000.
void TestLoop::postponementLastsOneTick() {
    host->interval = 120000;
    host->setAlarmInterval(60 * 60000); // the alarm window's postpone menu
    host->log.clear();
    loop->tickBody(f->now());
    QCOMPARE(host->interval, 120000);
    // 99 minutes would be 5940000 ms; the limit of 60 minutes gives the 3600000 expected below.
    state->gnRmdInterval = 99; // read clamped
    loop->tickBody(f->now());
    QCOMPARE(host->interval, 3600000);
}

// The calendar follows the new day only if it stood on the old one. A user who has moved to
// another day, here 15 January, is left there.
void TestLoop::dateChange_data() {
    QTest::addColumn<QDate>("calendar");
    QTest::addColumn<bool>("follows");
    QTest::newRow("calendar on the old day") << QDate(2026, 3, 9) << true;
    QTest::newRow("calendar elsewhere") << QDate(2026, 1, 15) << false;
}

void TestLoop::dateChange() {
    QFETCH(QDate, calendar);
    QFETCH(bool, follows);
    // Thirty seconds past midnight, so the first tick of the new day finds thisDay still on the
    // 9th.
    f->inst.clock().set(at("2026-03-10 00:00:30"));
    host->interval = 120000;
    host->thisDay = QDate(2026, 3, 9);
    host->currDay = calendar;
    {
        // Does what tick does around the body. tickBody itself never asks for the flag, so it runs
        // here although the flag is held; the gate is in tick alone.
        BusyFlag::Scope hold(host->busy);
        loop->tickBody(f->now());
    }
    QVERIFY(host->log.contains("refreshRmdSum"));
    QCOMPARE(host->log.contains("calendar 2026-03-10 held"), follows);
    // thisDate moves in both rows. If it stayed behind for a calendar elsewhere, each later tick
    // would see the date change again.
    QCOMPARE(host->currDay, follows ? QDate(2026, 3, 10) : calendar);
    QCOMPARE(host->thisDay, QDate(2026, 3, 10));

    // Same date: the lists are rebuilt only after a change while Today is shown.
    host->log.clear();
    host->todayShown = true;
    loop->tickBody(f->now());
    QVERIFY(!host->log.contains("refreshRmdSum"));
    // A new alarm row makes the tick count as a change, and together with the Today page that is
    // enough for a rebuild without a new date.
    host->alarmRows = 1;
    loop->tickBody(f->now());
    QVERIFY(host->log.contains("refreshRmdSum"));
}

// Whether an event is done is judged by the lines of the row's own user, not by those of the
// signed-in one. Four finished rows cover an open event, two done ones and one not yet due.
void TestLoop::rollOverJudgedOnOwnUser() {
    f->inst.clock().set(at("2026-03-10 09:30:00"));
    const StatusWords& w = f->words.st;
    // Builds a finished row due at 09:00, half an hour before the clock. Unit 2 with a daydesc of
    // 09:00 repeats daily, so rolling on leads from 10 to 11 March.
    auto recurring = [&](const QString& user, const QString& lines) {
        ReminderRow r = f->oneTime(user, at("2026-03-10 09:00:00"), lines);
        r.recurrence = f->words.rec.units[2];
        r.daydesc = QStringLiteral("09:00");
        r.starttime = at("2026-03-01 00:00:00");
        r.finished = true;
        return f->add(r);
    };
    // Bob's row as Anna's session sees it: Bob's own line is the one that counts.
    const qint64 bobOpen =
        recurring("Bob", f->userLine("Bob", w.waiting) + f->mailLine("Dora", "dora@x.com", w.ok));
    // The mirror case: Bob is done and Anna's line is open. The row moves on a day, and Bob's line
    // goes back to waiting for the next occurrence.
    const qint64 bobDone =
        recurring("Bob", f->userLine("Bob", w.ok) + f->userLine("Anna", w.waiting));
    const qint64 annas = recurring("Anna", f->userLine("Anna", w.ok));
    // Due at 10:00, after the clock, so it must stay finished and isn't counted.
    ReminderRow later = f->oneTime("Anna", at("2026-03-10 10:00:00"), f->userLine("Anna", w.ok));
    later.recurrence = f->words.rec.units[2];
    later.daydesc = QStringLiteral("10:00");
    later.finished = true;
    const qint64 notYet = f->add(later);

    // Three counts bobOpen as well, although its time stays: it only loses the finished mark, so
    // that Bob's open line is shown again.
    QCOMPARE(rollOverFinished(f->db(), f->words, f->now()), 3);
    QCOMPARE(f->row(bobOpen).nexttime, at("2026-03-10 09:00:00"));
    QVERIFY(!f->row(bobOpen).finished);
    QCOMPARE(f->row(bobDone).nexttime, at("2026-03-11 09:00:00"));
    QCOMPARE(f->row(bobDone).lostreason,
             f->userLine("Bob", w.waiting) + f->userLine("Anna", w.waiting));
    QCOMPARE(f->row(annas).nexttime, at("2026-03-11 09:00:00"));
    QVERIFY(!f->row(annas).finished);
    QVERIFY(f->row(notYet).finished);

    host->interval = 120000;
    QVERIFY(!loop->tickBody(f->now())); // nothing left to roll: no change mark
}

// A tick that finds the flag held does nothing but leave one retry pending. Two blocked ticks must
// end in a single run, hence one status entry.
void TestLoop::busyGateRetriesOnce() {
    host->interval = 120000;
    {
        BusyFlag::Scope hold(host->busy);
        loop->tick();
        loop->tick();
        QVERIFY(host->log.isEmpty());
        QVERIFY(loop->retryPending());
    }
    // The wait runs the event loop, which the retry needs. It comes after the scope has let the
    // flag go, as a retry would otherwise find it busy again. The 3000 ms are only an upper limit.
    QTRY_VERIFY_WITH_TIMEOUT(!loop->retryPending(), 3000);
    QCOMPARE(host->log.filter("status").size(), 1);
    QVERIFY(!host->busy.isBusy());
}

// A check asked for by the user opens both windows even with their switches off, and leaves those
// switches as they were. It also ends a postponement, 360 minutes here, and runs the send-failure
// work last.
void TestLoop::forcedCheck() {
    settings->alarm = settings->outbox = settings->errlog = false;
    host->interval = 360 * 60000; // a postponement in force
    host->alarmRows = host->outboxRows = 1;
    loop->showNotificationWindow();
    QVERIFY(host->log.contains("open alarm"));
    QVERIFY(host->log.contains("open outbox"));
    QCOMPARE(host->log.last(), QString("alarmMail"));
    QCOMPARE(host->interval, 120000);
    QVERIFY(!settings->alarm && !settings->outbox && !settings->errlog);
    QVERIFY(!host->busy.isBusy());
}

// The fixture supplies the marker file, so the removal must succeed. Without it the forced check
// stops before its first step, although an alarm row is waiting.
void TestLoop::forcedCheckNeedsMarker() {
    QVERIFY(QFile::remove(f->inst.ctx().paths.marker("rmd")));
    host->alarmRows = 1;
    loop->showNotificationWindow();
    QVERIFY(host->log.isEmpty());
}

// Leaving early must not leave traces: the alarm switch is still off and the busy flag is free, so
// later ticks aren't blocked.
void TestLoop::forcedCheckIdleDuringUpdate() {
    host->isUpdating = true;
    host->alarmRows = 1;
    settings->alarm = false;
    loop->showNotificationWindow();
    QVERIFY(host->log.isEmpty()); // the send-failure work waits too
    QVERIFY(!settings->alarm);
    QVERIFY(!host->busy.isBusy());
}

void TestLoop::senderStartFailureShownOncePerRun() {
    BusyWatchingPrompter prompter(host->busy);
    // Kept so the fixture's context can get it back at the end, before the local prompter goes out
    // of scope.
    Prompter* const before = f->inst.ctx().prompter;
    f->inst.ctx().prompter = &prompter;
    FakeSender sender;
    sender.log = &host->log;
    sender.starts = false;
    host->sender = &sender;
    host->cutoff = at("2026-03-10 08:00:00");
    f->add(f->oneTime("Anna", at("2026-03-10 08:30:00"),
                      f->mailLine("Dora", "dora@x.com", f->words.st.waiting)));

    // Every tick tries again; the box comes once, after the flag is let go, so no tick waits
    // behind it.
    for (int i = 0; i < 3; ++i)
        loop->tick();
    // The forced check hands over too, so three ticks and this call make the four starts counted
    // below, with still only one box.
    loop->showNotificationWindow();
    QCOMPARE(host->log.count("start sender"), 4);
    // One entry means one box; false means the flag was already free when it was shown.
    QCOMPARE(prompter.heldAtBox, QList<bool>{false});
    QCOMPARE(prompter.log.last().text, f->inst.ctx().w("gCanNotOpen"));
    QVERIFY(!loop->retryPending());

    // A start that works ends the run of failures; the next failure is shown again.
    sender.starts = true;
    loop->tick();
    // The start that worked left the sender Pending. Without this line the next ticks would take
    // the run as still going on and not try to start at all.
    sender.now = SenderFileState::NotChanged; // the sender's run is over
    sender.starts = false;
    loop->tick();
    loop->tick();
    // Four earlier attempts, one that worked and two more failures. Only the first of those two
    // brings a box, which makes two in all.
    QCOMPARE(host->log.count("start sender"), 7);
    QCOMPARE(prompter.heldAtBox, QList<bool>({false, false}));
    f->inst.ctx().prompter = before;
}

// Blanks around the name are cut off, and a name of blanks only counts as no file, so nothing is
// played.
void TestLoop::sound_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("played"); // relative to the installation
    QTest::newRow("on") << true << " sounds/ormbel.wav "
                        << "sounds/ormbel.wav";
    QTest::newRow("off") << false << "sounds/ormbel.wav"
                         << "";
    QTest::newRow("no file") << true << "  "
                             << "";
}

void TestLoop::sound() {
    QFETCH(bool, on);
    QFETCH(QString, file);
    QFETCH(QString, played);
    settings->playSound = on;
    settings->soundFile = file;
    loop->playSound();
    QCOMPARE(f->inst.sound().lastPlayed,
             played.isEmpty() ? QString() : f->inst.home() + "/" + played);
    // An absolute path is played as it stands, without the installation folder in front. With
    // sound switched off nothing has been played in either half, so the recorded name is still
    // empty.
    settings->soundFile = "/usr/share/sounds/x.wav";
    loop->playSound();
    QCOMPARE(f->inst.sound().lastPlayed, on ? QString("/usr/share/sounds/x.wav") : QString());
}

// The day has no leading zero, and there is a blank on both sides of the comma. Month and weekday
// are English words.
void TestLoop::statusWord() {
    QCOMPARE(statusBarWord(QDate(2026, 3, 1)), QString("1 March 2026 , Sunday"));
    QCOMPARE(statusBarWord(QDate(2026, 12, 31)), QString("31 December 2026 , Thursday"));
}

// No display is needed, but the core application it creates gives the event loop that the retry in
// busyGateRetriesOnce waits on.
QTEST_GUILESS_MAIN(TestLoop)
#include "tst_loop.moc"
