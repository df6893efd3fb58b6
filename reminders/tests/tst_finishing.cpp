// Finishing and roll-over of one-time and recurring rows with other users' lines, and the
// SubEvent bookkeeping, on real tables.
#include "EngineFixture.h"
#include "core/storage/Database.h"
#include "reminders/engine/Finishing.h"
#include "reminders/engine/Recurrence.h"
#include "reminders/engine/StatusLines.h"

#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

// The slots store rows, call an engine function by row id and read the rows back, so they check
// what reached the tables. Status lines are written in the short form that lines() expands, for
// input and expected result alike.
class TestFinishing : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refreshFinished_data();
    void refreshFinished();
    void storedRowDecides();
    void goneRow();

    void changeParent();
    void deleteFromParent_data();
    void deleteFromParent();
    void notASubEvent();
    void subEventsNotNamed();
    void deleteAllSubEvents();
    void actionWords();

private:
    // Lines from "A:W|B:OK|mail:C": A Anna, B Bob, C Carl (program users), mail an address.
    QString lines(const QString& spec) const;
    // Any code other than W, R and OK gives the cancel word, so a mistyped code does not fail by
    // itself.
    QString statusWord(const QString& code) const;
    // A parent of Anna naming Anna, Bob and Carl, with SubEvents for Bob and Carl.
    void makeFamily(const QString& bobSubLine, const QString& parentLines);

    std::unique_ptr<EngineFixture> f;
    // Set by makeFamily() and overwritten by each further call; a test that needs two families has
    // to copy the ids first.
    qint64 mParent = 0, mBob = 0, mCarl = 0;
};

void TestFinishing::init() {
    f = std::make_unique<EngineFixture>();
}
void TestFinishing::cleanup() {
    f.reset();
}

QString TestFinishing::statusWord(const QString& code) const {
    const StatusWords& w = f->words.st;
    return code == "W" ? w.waiting : code == "R" ? w.retry : code == "OK" ? w.ok : w.cancel;
}

// The part before the colon is the person, the part after it the status, so "C:C" means Carl,
// cancelled. Lines come out in the order of the items, and comparisons with stored text depend on
// that order.
QString TestFinishing::lines(const QString& spec) const {
    QString out;
    for (const QString& item : spec.split('|', Qt::SkipEmptyParts)) {
        const QString who = item.section(':', 0, 0);
        const QString status = statusWord(item.section(':', 1, 1));
        if (who == "mail")
            out += f->mailLine("Dora", "dora@x.com", status);
        else
            out += f->userLine(who == "A" ? "Anna" : who == "B" ? "Bob" : "Carl", status);
    }
    return out;
}

void TestFinishing::refreshFinished_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("before");
    // The flag handed to _vRefreshFinished. When set, a recurring row whose lines are all done
    // moves on to its next occurrence; one-time rows come out the same either way.
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("snooze"); // starts at 300
    QTest::addColumn<QString>("nextAfter");
    QTest::addColumn<QString>("after");
    // The clock reads 2026-03-10 09:00:00.
    QTest::newRow("one-time, own line open")
        << "Anna"
        << "" << 1 << ""
        << "2026-03-09 10:00:00"
        << "A:W|mail:OK" << true << false << 0 << "2026-03-09 10:00:00"
        << "A:W|mail:OK";
    // Cancel counts as done like OK. Bob's line is still waiting but does not hold the row open:
    // it counts in his own SubEvent, not in Anna's row.
    QTest::newRow("one-time, all done")
        << "Anna"
        << "" << 1 << ""
        << "2026-03-09 10:00:00"
        << "A:OK|mail:C|B:W" << true << true << 0 << "2026-03-09 10:00:00"
        << "A:OK|mail:C|B:W";
    QTest::newRow("one-time, all done, no roll flag")
        << "Anna"
        << "" << 1 << ""
        << "2026-03-09 10:00:00"
        << "A:OK" << false << true << 0 << "2026-03-09 10:00:00"
        << "A:OK";
    // The nexttime of 12 March is itself still ahead, so the search starts after it and gives 13
    // March. Anna's line and the mail line wait again for the new occurrence, while Bob's keeps
    // its OK.
    QTest::newRow("recurring ahead: the occurrence after nexttime")
        << "Anna"
        << "Days" << 1 << "09:00"
        << "2026-03-12 09:00:00"
        << "A:OK|B:OK|mail:C" << true << false << 0 << "2026-03-13 09:00:00"
        << "A:W|B:OK|mail:W";
    // Missed days are not made up one by one: from 1 March the row goes straight to 10 March
    // 09:00, which equals the clock and still counts.
    QTest::newRow("recurring behind: the first not earlier than now")
        << "Anna"
        << "Days" << 1 << "09:00"
        << "2026-03-01 09:00:00"
        << "A:OK" << true << false << 0 << "2026-03-10 09:00:00"
        << "A:W";
    // The start is 1 January: the even days after it are the rule's days.
    QTest::newRow("recurring every 2 keeps its phase")
        << "Anna"
        << "Days" << 2 << "08:00"
        << "2026-03-02 08:00:00"
        << "A:OK" << true << false << 0 << "2026-03-12 08:00:00"
        << "A:W";
    // Without the flag a finished occurrence stays as it is. Even the snooze keeps its 300, unlike
    // in every other row of this table.
    QTest::newRow("recurring all done, no roll flag: untouched")
        << "Anna"
        << "Days" << 1 << "09:00"
        << "2026-03-01 09:00:00"
        << "A:OK" << false << false << 300 << "2026-03-01 09:00:00"
        << "A:OK";
    // Retry counts as open, so the row stays at its occurrence. Only the snooze is cleared.
    QTest::newRow("recurring with an open line")
        << "Anna"
        << "Weeks" << 1 << "Monday,09:00"
        << "2026-03-02 09:00:00"
        << "A:OK|mail:R" << true << false << 0 << "2026-03-02 09:00:00"
        << "A:OK|mail:R";
    QTest::newRow("minutes stay on their grid")
        << "Anna"
        << "Minutes" << 15 << ""
        << "2026-03-10 08:45:00"
        << "A:OK" << true << false << 0 << "2026-03-10 09:00:00"
        << "A:W";
    QTest::newRow("minutes ahead: the next step")
        << "Anna"
        << "Minutes" << 15 << ""
        << "2026-03-10 09:15:00"
        << "A:OK" << true << false << 0 << "2026-03-10 09:30:00"
        << "A:W";
    // A snooze moved nexttime off the start's grid; the roll-over goes back to it.
    QTest::newRow("hours after a snooze: back on the grid")
        << "Anna"
        << "Hours" << 1 << ""
        << "2026-03-10 08:05:37"
        << "A:OK" << true << false << 0 << "2026-03-10 09:00:00"
        << "A:W";
    // The start is midnight on 1 January, so steps of two hours fall on even hours. The snoozed
    // time 10:05:37 is ahead of the clock, and the first step after it is 12:00.
    QTest::newRow("hours snoozed ahead: the step after it")
        << "Anna"
        << "Hours" << 2 << ""
        << "2026-03-10 10:05:37"
        << "A:OK" << true << false << 0 << "2026-03-10 12:00:00"
        << "A:W";
    // 9 March is an odd number of days after the start, put there by a snooze. Counting goes from
    // the start, not from that date: 10 March fits, but its 08:00 has passed, so 12 March is next.
    QTest::newRow("every 2 days after a snooze keeps its phase")
        << "Anna"
        << "Days" << 2 << "08:00"
        << "2026-03-09 10:00:00"
        << "A:OK" << true << false << 0 << "2026-03-12 08:00:00"
        << "A:W";
    QTest::newRow("another user's row is judged for that user")
        << "Bob"
        << "" << 1 << ""
        << "2026-03-09 10:00:00"
        << "B:W|mail:OK" << true << false << 0 << "2026-03-09 10:00:00"
        << "B:W|mail:OK";
    // Anna's line is open, but the row belongs to Bob and his line is done, so the row is
    // finished.
    QTest::newRow("another user's row, the creator's line does not count")
        << "Bob"
        << "" << 1 << ""
        << "2026-03-09 10:00:00"
        << "A:W|B:OK" << true << true << 0 << "2026-03-09 10:00:00"
        << "A:W|B:OK";
    // Only the owner's line returns to waiting. The other program user's line keeps its OK, just
    // as Bob's does in Anna's rows.
    QTest::newRow("another user's recurring row rolls its own line")
        << "Bob"
        << "Days" << 1 << "09:00"
        << "2026-03-01 09:00:00"
        << "B:OK|A:OK" << true << false << 0 << "2026-03-10 09:00:00"
        << "B:W|A:OK";
    // A step of 0 could never reach a later time, so the row is treated as one-time and finishes
    // despite its unit.
    QTest::newRow("every 0 is one-time") << "Anna"
                                         << "Days" << 0 << "09:00"
                                         << "2026-03-01 09:00:00"
                                         << "A:OK" << true << true << 0 << "2026-03-01 09:00:00"
                                         << "A:OK";
    QTest::newRow("unknown unit is one-time")
        << "Anna"
        << "Fortnights" << 1 << "09:00"
        << "2026-03-01 09:00:00"
        << "A:OK" << true << true << 0 << "2026-03-01 09:00:00"
        << "A:OK";
    // The rule is valid in form, but 30 February does not exist. With nothing to move to, the row
    // finishes and its lines stay done.
    QTest::newRow("no occurrence left: done, nexttime kept")
        << "Anna"
        << "Years" << 1 << "2/30,09:00"
        << "2026-03-01 09:00:00"
        << "A:OK" << true << true << 0 << "2026-03-01 09:00:00"
        << "A:OK";
}

void TestFinishing::refreshFinished() {
    QFETCH(QString, user);
    QFETCH(QString, unit);
    QFETCH(int, every);
    QFETCH(QString, desc);
    QFETCH(QString, next);
    QFETCH(QString, before);
    QFETCH(bool, skip);
    QFETCH(bool, finished);
    QFETCH(int, snooze);
    QFETCH(QString, nextAfter);
    QFETCH(QString, after);
    ReminderRow r = f->oneTime(user, at(next), lines(before));
    r.recurrence = unit;
    r.every = every;
    // Every data row shares this start. It is the origin from which the steps of minutes, hours
    // and days are counted, so changing it would shift the expected times.
    r.starttime = at("2026-01-01 00:00:00");
    // Each unit reads its own descriptor column. The default branch also takes minutes, hours and
    // unknown units.
    switch (unitOf(f->words.rec, unit)) {
    case Unit::Weeks:
        r.weekdesc = desc;
        break;
    case Unit::Years:
        r.yeardesc = desc;
        break;
    default:
        r.daydesc = desc;
    }
    r.snooze = 300;
    const qint64 id = f->add(r);
    // The result tells whether the row exists, not whether it changed: it is true for the
    // untouched row as well.
    QVERIFY(_vRefreshFinished(f->db(), f->words, id, skip, f->now()));
    const ReminderRow got = f->row(id);
    QCOMPARE(got.finished, finished);
    QCOMPARE(got.snooze, qint64{snooze});
    QCOMPARE(got.nexttime.toStorage(), nextAfter);
    QCOMPARE(got.lostreason, lines(after));
    // The pure form agrees with what was stored.
    ReminderRow mem = r;
    applyRefreshFinished(mem, f->words, f->now(), skip);
    // The id is filled in by hand so that the comparison of whole rows turns on the fields that
    // the refresh works out.
    mem.rmdid = id;
    QCOMPARE(mem, got);
}

void TestFinishing::storedRowDecides() {
    // The mail sender completes the mail line from its own connection after a list loaded the
    // row; the roll-over goes by the row as stored, and keeps the sender's other changes.
    ReminderRow r = f->oneTime("Anna", at("2026-03-09 09:00:00"), lines("A:OK|mail:W"));
    r.recurrence = "Days";
    r.daydesc = "09:00";
    r.starttime = at("2026-01-01 00:00:00");
    const qint64 id = f->add(r);
    {
        // A connection of its own, closed at the end of the scope, so the change reaches the row
        // from outside the fixture's connection.
        Database sender(f->inst.ctx().paths.database());
        sender.exec("UPDATE reminder SET lostreason = ?, JustSendMail = 1 WHERE rmdid = ?",
                    {lines("A:OK|mail:OK"), id});
    }
    // Going by the lines first stored, the mail would still be open and nothing would roll. With
    // the sender's OK all is done, and the daily rule gives 10 March 09:00, exactly the clock
    // time.
    QVERIFY(_vRefreshFinished(f->db(), f->words, id, true, f->now()));
    const ReminderRow got = f->row(id);
    QCOMPARE(got.nexttime, at("2026-03-10 09:00:00"));
    QCOMPARE(got.lostreason, lines("A:W|mail:W"));
    QVERIFY(got.JustSendMail);
}

void TestFinishing::goneRow() {
    const QString before = f->dump();
    QVERIFY(!_vRefreshFinished(f->db(), f->words, 4711, true, f->now()));
    // Inside an enclosing change, a gone row does not spoil it.
    Transaction tx(f->db());
    f->add(f->oneTime("Anna", at("2026-03-11 09:00:00"), lines("A:W")));
    // A missing row makes the call return false, without an exception and without marking the
    // enclosing transaction as failed. The commit below must still store the row added above.
    QVERIFY(!_vRefreshFinished(f->db(), f->words, 4711, true, f->now()));
    _vChangeParentStatus(f->db(), f->words.st, 4711, ParentAction::Chg);
    tx.commit();
    QVERIFY(f->dump() != before);
}

void TestFinishing::makeFamily(const QString& bobSubLine, const QString& parentLines) {
    ReminderRow p = f->oneTime("Anna", at("2026-03-11 09:00:00"), lines(parentLines));
    p.remindwho = "Ormbel User,Anna, ,Ormbel User,Bob, ,Ormbel User,Carl, ";
    // The parent goes in first because both SubEvents need its id. They are copies of it with
    // their own user, recipient and line, and Carl's line is always waiting.
    mParent = f->add(p);
    ReminderRow bob = p;
    bob.parentid = mParent;
    bob.user = "Bob";
    bob.remindwho = "Ormbel User,Bob, ";
    bob.lostreason = lines(bobSubLine);
    mBob = f->add(bob);
    ReminderRow carl = bob;
    carl.user = "Carl";
    carl.remindwho = "Ormbel User,Carl, ";
    carl.lostreason = lines("C:W");
    mCarl = f->add(carl);
}

void TestFinishing::changeParent() {
    makeFamily("B:OK", "A:W|B:W|C:W|mail:W");
    // Chg copies the status from the SubEvent's line into the parent's line for the same user. The
    // lines of Anna, Carl and the mail recipient must come out unchanged.
    _vChangeParentStatus(f->db(), f->words.st, mBob, ParentAction::Chg);
    QCOMPARE(f->row(mParent).lostreason, lines("A:W|B:OK|C:W|mail:W"));
    // The SubEvent's line may spell the user in other letters.
    f->db().exec("UPDATE reminder SET lostreason = ? WHERE rmdid = ?",
                 {f->userLine("CARL", f->words.st.cancel), mCarl});
    _vChangeParentStatus(f->db(), f->words.st, mCarl, ParentAction::Chg);
    QCOMPARE(f->row(mParent).lostreason, lines("A:W|B:OK|C:C|mail:W"));
}

void TestFinishing::deleteFromParent_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("remindwho");
    QTest::addColumn<QString>("after");
    // An entry is type, name and address, with a space for the empty address. Taking out "Ormbel
    // User,Bob, " with the comma after it leaves the two neighbours properly joined.
    QTest::newRow("from the middle: entry and its comma") << "Bob"
                                                          << "Ormbel User,Anna, ,Ormbel User,Carl, "
                                                          << "A:W|C:W|mail:W";
    // The last entry has no comma after it, so the one before it remains and the text ends in ",
    // ,".
    QTest::newRow("at the end: the comma before stays") << "Carl"
                                                        << "Ormbel User,Anna, ,Ormbel User,Bob, ,"
                                                        << "A:W|B:W|mail:W";
}

void TestFinishing::deleteFromParent() {
    QFETCH(QString, who);
    QFETCH(QString, remindwho);
    QFETCH(QString, after);
    // Bob's SubEvent reads OK while the parent still shows him waiting: the line goes anyway.
    makeFamily("B:OK", "A:W|B:W|C:W|mail:W");
    _vChangeParentStatus(f->db(), f->words.st, who == "Bob" ? mBob : mCarl, ParentAction::Del);
    const ReminderRow p = f->row(mParent);
    QCOMPARE(p.remindwho, remindwho);
    QCOMPARE(p.lostreason, lines(after));
}

void TestFinishing::notASubEvent() {
    makeFamily("B:OK", "A:W|B:W|C:W");
    const QString before = f->dump();
    _vChangeParentStatus(f->db(), f->words.st, mParent, ParentAction::Del);
    _vChangeParentStatus(f->db(), f->words.st, 999, ParentAction::Chg);
    // Bob's SubEvent now points to a parent that is gone. Passing his status on must then change
    // nothing and raise no error.
    ReminderTable::remove(f->db(), mParent);
    const QString orphaned = f->dump();
    _vChangeParentStatus(f->db(), f->words.st, mBob, ParentAction::Chg);
    QCOMPARE(f->dump(), orphaned);
    QVERIFY(before != orphaned);
}

void TestFinishing::subEventsNotNamed() {
    makeFamily("B:W", "A:W|B:W|C:W");
    ReminderRow bobby = f->row(mBob);
    bobby.user = "Bobby";
    bobby.remindwho = "Ormbel User,Bobby, ";
    const qint64 idBobby = f->add(bobby);
    // Bob's entry in other letters still names him; Carl is gone; Bobby is not Bob.
    _vDelSubEventNotInRemindwho(f->db(), f->words.st, mParent,
                                "Ormbel User,Anna, ,ORMBEL USER,bob, ,E-mail,Carl,carl@x.com");
    // An entry keeps a SubEvent only if both type and name fit, ignoring case. Carl is still
    // listed, but as a mail recipient, so his SubEvent goes.
    QVERIFY(ReminderTable::load(f->db(), mBob));
    QVERIFY(!ReminderTable::load(f->db(), mCarl));
    QVERIFY(!ReminderTable::load(f->db(), idBobby));
    // The reverse of the first call: the list names Bobby, and Bob must not be kept just because
    // that name begins with his.
    _vDelSubEventNotInRemindwho(f->db(), f->words.st, mParent,
                                "Ormbel User,Anna, ,Ormbel User,Bobby, ");
    QVERIFY(!ReminderTable::load(f->db(), mBob));
    QVERIFY(ReminderTable::load(f->db(), mParent));
}

void TestFinishing::deleteAllSubEvents() {
    makeFamily("B:W", "A:W|B:W|C:W");
    // The second makeFamily() overwrites the members, so the first family's ids are kept here. The
    // second family shows that the deletion stays within one parent.
    const qint64 first = mParent, firstBob = mBob;
    makeFamily("B:W", "A:W|B:W|C:W");
    _vDelSubEventall(f->db(), first);
    QVERIFY(!ReminderTable::load(f->db(), firstBob));
    QVERIFY(ReminderTable::load(f->db(), first));
    QVERIFY(ReminderTable::load(f->db(), mBob));
    const QString before = f->dump();
    // Top-level rows carry parentid 0. Taken literally, this call would delete every parent in the
    // table, so id 0 has to do nothing.
    _vDelSubEventall(f->db(), 0);
    QCOMPARE(f->dump(), before);
}

void TestFinishing::actionWords() {
    QCOMPARE(parentActionOf(" del "), ParentAction::Del);
    QCOMPARE(parentActionOf("CHG"), ParentAction::Chg);
    // Only the exact short words count, after trimming and in any case. A longer word that begins
    // with one gives an empty result instead of a deletion.
    QVERIFY(!parentActionOf("Delete"));
}

QTEST_GUILESS_MAIN(TestFinishing)
#include "tst_finishing.moc"
