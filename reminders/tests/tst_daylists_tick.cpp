// The finished tick on list rows: the recipient choice and its application to the list row and
// the table, on stored and on expanded occurrences, and a line that the mail sender changed
// after the list was built.
#include "EngineFixture.h"
#include "core/storage/Database.h"
#include "reminders/daylists/DayLists.h"
#include "reminders/daylists/FinishedTick.h"
#include "reminders/engine/StatusLines.h"

#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

class TestDayListsTick : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectWho_data();
    void selectWho();
    void menuMarksDoneRecipients();

    void checkAllDueThenUncheck();
    void checkAllAfterSnoozeKeepsTheGrid();
    void checkAllFutureWeekly();
    void checkAllLaterOccurrence();
    void uncheckEarlierOccurrence();
    void oneRecipientOnLaterOccurrence();
    void oneTimeCheckAll();
    void senderChangeSurvives();
    void siblingRowsLearnStoredLines();
    void subEventMirrorsParent();
    void goneRow();

private:
    // "A:W|B:OK|mail:R": Anna, Bob (program users), mail = Dora's address.
    QString lines(const QString& spec) const;
    ReminderRow daily(const QString& next, const QString& lineSpec) const;
    DayLists build() {
        return _vRefreshRmdSum(f->db(), f->words, QStringLiteral("Anna"), f->now());
    }
    EventListRow* find(std::vector<EventListRow>& list, const QString& time);

    std::unique_ptr<EngineFixture> f;
};

void TestDayListsTick::init() {
    f = std::make_unique<EngineFixture>();
    f->inst.clock().set(at("2026-06-08 12:00:00")); // a Monday
}
void TestDayListsTick::cleanup() {
    f.reset();
}

QString TestDayListsTick::lines(const QString& spec) const {
    return f->lines(spec);
}

ReminderRow TestDayListsTick::daily(const QString& next, const QString& lineSpec) const {
    ReminderRow r = f->oneTime("Anna", at(next), lines(lineSpec));
    r.recurrence = f->words.rec.units[2];
    r.daydesc = QStringLiteral("09:00,17:00");
    r.starttime = at("2026-06-01 08:00:00");
    return r;
}

EventListRow* TestDayListsTick::find(std::vector<EventListRow>& list, const QString& time) {
    for (EventListRow& e : list)
        if (e.cldtime.toStorage().mid(11, 5) == time)
            return &e;
    qFatal("no row at %s", qPrintable(time));
    return nullptr;
}

void TestDayListsTick::selectWho_data() {
    QTest::addColumn<QString>("lineSpec");
    QTest::addColumn<int>("choice"); // menu index; -2 = no menu expected
    QTest::addColumn<int>("answer"); // 1 Yes, 0 No, -1 no question expected
    QTest::addColumn<QString>("expected");
    QTest::newRow("one open") << "A:W|B:W" << -2 << -1 << kCheckAll;
    QTest::newRow("one done") << "A:OK" << -2 << -1 << kUncheckAll;
    QTest::newRow("retry is open") << "A:R" << -2 << -1 << kCheckAll;
    QTest::newRow("none relevant") << "B:W" << -2 << -1 << kCheckAll;
    QTest::newRow("open one of open and done") << "A:W|mail:OK" << 3 << -1 << kCheckAll;
    QTest::newRow("done one of open and done") << "A:W|mail:OK" << 4 << -1 << kUncheckAll;
    QTest::newRow("own of three") << "A:W|mail:W|B:OK" << 3 << -1 << "Ormbel User,Anna,:Completed";
    QTest::newRow("mail of three")
        << "A:OK|mail:OK|B:W" << 4 << -1 << "E-mail,Dora,dora@x.com:Waiting";
    QTest::newRow("cancelled mail opened") << "A:W|mail:Cancel" << 4 << -1 << kUncheckAll;
    QTest::newRow("check all yes") << "A:W|mail:W" << 0 << 1 << kCheckAll;
    QTest::newRow("check all no") << "A:W|mail:W" << 0 << 0 << QString();
    QTest::newRow("uncheck all yes") << "A:OK|mail:W" << 1 << 1 << kUncheckAll;
    QTest::newRow("nothing chosen") << "A:OK|mail:W" << -1 << -1 << QString();
    QTest::newRow("separator") << "A:OK|mail:W" << 2 << -1 << QString();
}

void TestDayListsTick::selectWho() {
    QFETCH(QString, lineSpec);
    QFETCH(int, choice);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    ScriptedPrompter& p = f->inst.prompter();
    if (choice != -2)
        p.menuChoices.push_back(choice);
    if (answer >= 0)
        p.answers.push_back(answer ? BoxAnswer::Yes : BoxAnswer::No);
    const QString got = _cSelectWho(f->inst.ctx(), f->words.st, "anna", lines(lineSpec));
    QCOMPARE(got, expected);
    QCOMPARE(p.log.size(), qsizetype((choice != -2) + (answer >= 0)));
    if (answer >= 0) {
        QCOMPARE(p.log.last().buttons, BoxButtons::YesNo);
        QCOMPARE(p.log.last().preset, BoxAnswer::No); // Enter never ticks every recipient
    }
}

void TestDayListsTick::menuMarksDoneRecipients() {
    ScriptedPrompter& p = f->inst.prompter();
    const QString got =
        _cSelectWho(f->inst.ctx(), f->words.st, "Anna", lines("A:W|mail:OK|B:OK|mail:Cancel"));
    QCOMPARE(got, QString());
    QCOMPARE(p.log.size(), qsizetype(1));
    QCOMPARE(p.log[0].text, QString("Check All|Uncheck All||Ormbel User,Anna|"
                                    "E-mail,Dora,dora@x.com|E-mail,Dora,dora@x.com"));
    QCOMPARE(p.log[0].marked, QList<bool>({false, false, false, false, true, true}));
}

void TestDayListsTick::checkAllDueThenUncheck() {
    ReminderRow r = daily("2026-06-08 09:00:00", "A:W|B:W|mail:R");
    r.snooze = 120;
    const qint64 id = f->add(r);
    DayLists l = build();
    EventListRow* row = find(l.today, "09:00");

    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), *row, kCheckAll, &l),
             TickOutcome::Applied);
    QVERIFY(row->finished && row->SetNextOk);
    QCOMPARE(row->lostreason, lines("A:OK|B:W|mail:OK"));
    ReminderRow stored = f->row(id);
    QCOMPARE(stored.nexttime, at("2026-06-08 17:00:00"));
    QCOMPARE(stored.lostreason, lines("A:W|B:W|mail:R")); // a retry line stays retry
    QCOMPARE(stored.snooze, qint64(0));
    QVERIFY(!stored.finished);

    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), *row, kCheckAll, &l),
             TickOutcome::Nothing);
    QCOMPARE(f->row(id), stored);

    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), *row, kUncheckAll, &l),
             TickOutcome::Applied);
    stored = f->row(id);
    QCOMPARE(stored.nexttime, at("2026-06-08 09:00:00"));
    QCOMPARE(stored.snooze, qint64(120));
    QCOMPARE(stored.lostreason, lines("A:W|B:W|mail:W"));
    QVERIFY(!stored.finished && !row->finished && !row->SetNextOk);
}

void TestDayListsTick::checkAllAfterSnoozeKeepsTheGrid() {
    // Hourly from 08:00; the 11:00 occurrence was snoozed ten minutes at 11:55:37.
    f->inst.clock().set(at("2026-06-08 12:05:40"));
    ReminderRow r = f->oneTime("Anna", at("2026-06-08 12:05:37"), lines("A:W"));
    r.recurrence = f->words.rec.units[1];
    r.starttime = at("2026-06-08 08:00:00");
    r.snooze = 1;
    const qint64 id = f->add(r);
    DayLists l = build();
    QCOMPARE(find(l.today, "13:00")->cldtime, at("2026-06-08 13:00:00"));
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), l.lost.front(), kCheckAll, &l),
             TickOutcome::Applied);
    QCOMPARE(f->row(id).nexttime, at("2026-06-08 13:00:00"));
}

void TestDayListsTick::checkAllFutureWeekly() {
    ReminderRow r = f->oneTime("Anna", at("2026-06-09 10:00:00"), lines("A:W|mail:W"));
    r.recurrence = f->words.rec.units[3];
    r.weekdesc = QStringLiteral("Tuesday,10:00");
    r.starttime = at("2026-05-01 00:00:00");
    const qint64 id = f->add(r);
    DayLists l = build();
    EventListRow* row = find(l.tomorrow, "10:00");
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), *row, kCheckAll, &l),
             TickOutcome::Applied);
    const ReminderRow stored = f->row(id);
    QVERIFY(stored.finished);
    QCOMPARE(stored.nexttime, at("2026-06-09 10:00:00"));
    QCOMPARE(stored.lostreason, lines("A:OK|mail:OK"));
}

void TestDayListsTick::checkAllLaterOccurrence() {
    // Ticking an expanded occurrence ahead of its time marks the event done up to it.
    const qint64 id = f->add(daily("2026-06-08 09:00:00", "A:W"));
    DayLists l = build();
    EventListRow* row = find(l.tomorrow, "09:00");
    QCOMPARE(row->OldTime, at("2026-06-08 09:00:00"));
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), *row, kCheckAll, &l),
             TickOutcome::Applied);
    const ReminderRow stored = f->row(id);
    QVERIFY(stored.finished);
    QCOMPARE(stored.nexttime, at("2026-06-09 09:00:00"));
    QCOMPARE(stored.lostreason, lines("A:OK"));
    QCOMPARE(row->cldtime, at("2026-06-09 09:00:00"));
}

void TestDayListsTick::uncheckEarlierOccurrence() {
    const qint64 id = f->add(daily("2026-06-08 17:00:00", "A:W|mail:W"));
    DayLists l = build();
    EventListRow* row = find(l.today, "09:00");
    QVERIFY(row->finished);
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), *row, kUncheckAll, &l),
             TickOutcome::Applied);
    const ReminderRow stored = f->row(id);
    QCOMPARE(stored.nexttime, at("2026-06-08 09:00:00")); // the earlier of the two
    QCOMPARE(stored.lostreason, lines("A:W|mail:W"));
    QVERIFY(!stored.finished);
}

void TestDayListsTick::oneRecipientOnLaterOccurrence() {
    const qint64 id = f->add(daily("2026-06-08 09:00:00", "A:W|mail:W"));
    DayLists l = build();
    EventListRow* row = find(l.today, "17:00");
    const QString choice = QStringLiteral("E-mail,Dora,dora@x.com:") + f->words.st.ok;
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), *row, choice, &l),
             TickOutcome::Applied);
    const ReminderRow stored = f->row(id);
    QCOMPARE(stored.nexttime, at("2026-06-08 17:00:00"));
    QCOMPARE(stored.lostreason, lines("A:W|mail:OK"));
    QVERIFY(!stored.finished);
    QCOMPARE(row->lostreason, stored.lostreason);
}

void TestDayListsTick::oneTimeCheckAll() {
    ReminderRow r = f->oneTime("Anna", at("2026-06-08 10:00:00"), lines("A:W|B:W"));
    r.snooze = 300;
    const qint64 id = f->add(r);
    DayLists l = build();
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), l.lost.front(), kCheckAll, &l),
             TickOutcome::Applied);
    const ReminderRow stored = f->row(id);
    QVERIFY(stored.finished);
    QCOMPARE(stored.snooze, qint64(0));
    QCOMPARE(stored.lostreason, lines("A:OK|B:W"));
    QVERIFY(l.lost.front().finished);
}

void TestDayListsTick::senderChangeSurvives() {
    const qint64 id = f->add(f->oneTime("Anna", at("2026-06-08 10:00:00"), lines("A:W|mail:W")));
    DayLists l = build();
    // The mail sender delivers the mail after the list was built.
    ReminderTable::updateFields(f->db(), id, {{"lostreason", lines("A:W|mail:OK")}});
    const QString choice = QStringLiteral("Ormbel User,Anna,:") + f->words.st.ok;
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), l.today.front(), choice, &l),
             TickOutcome::Applied);
    QCOMPARE(f->row(id).lostreason, lines("A:OK|mail:OK"));
}

void TestDayListsTick::siblingRowsLearnStoredLines() {
    const qint64 id = f->add(daily("2026-06-08 09:00:00", "A:W|mail:W"));
    DayLists l = build();
    const QString mailOk = QStringLiteral("E-mail,Dora,dora@x.com:") + f->words.st.ok;
    _vRemindEverybody(f->db(), f->words, f->now(), *find(l.today, "17:00"), mailOk, &l);
    QCOMPARE(find(l.tomorrow, "09:00")->storedLostReason, lines("A:W|mail:OK"));
    // The first tick's mail line is the list's own change, not another writer's: an uncheck on
    // a sibling row opens it again.
    _vRemindEverybody(f->db(), f->words, f->now(), *find(l.tomorrow, "09:00"), kUncheckAll, &l);
    QCOMPARE(f->row(id).lostreason, lines("A:W|mail:W"));
}

void TestDayListsTick::subEventMirrorsParent() {
    ReminderRow parent = f->oneTime("Bob", at("2026-06-08 10:00:00"), lines("B:W|A:W"));
    const qint64 pid = f->add(parent);
    ReminderRow sub = f->oneTime("Anna", at("2026-06-08 10:00:00"), lines("A:W"));
    sub.parentid = pid;
    sub.ctluser = QStringLiteral("Bob");
    f->add(sub);
    DayLists l = build();
    QCOMPARE(l.today.size(), std::size_t(1));
    _vRemindEverybody(f->db(), f->words, f->now(), l.today.front(), kCheckAll, &l);
    QCOMPARE(f->row(pid).lostreason, lines("B:W|A:OK"));
}

void TestDayListsTick::goneRow() {
    const qint64 id = f->add(f->oneTime("Anna", at("2026-06-08 10:00:00"), lines("A:W")));
    DayLists l = build();
    ReminderTable::remove(f->db(), id);
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), l.today.front(), kCheckAll, &l),
             TickOutcome::Gone);
    QCOMPARE(f->db().scalar("SELECT count(*) FROM reminder").toInt(), 0);
    QCOMPARE(_vRemindEverybody(f->db(), f->words, f->now(), l.today.front(), QString(), &l),
             TickOutcome::Nothing);
}

QTEST_GUILESS_MAIN(TestDayListsTick)
#include "tst_daylists_tick.moc"
