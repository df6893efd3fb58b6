// The Today, Tomorrow and Lost lists on real tables: stored rows, the expansion of recurring
// events (checked against the literal walk from starttime), occurrence statuses, the validity
// window, other users, and a build on both sides of midnight.
#include "EngineFixture.h"
#include "LiteralCalCyc.h"
#include "core/storage/Database.h"
#include "reminders/daylists/DayLists.h"
#include "reminders/engine/Recurrence.h"
#include "reminders/engine/StatusLines.h"

#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

namespace {

// The order matters: recurring() uses these values as indexes into words.rec.units, and the data
// rows carry them as int.
enum UnitIx { kMin, kHour, kDay, kWeek, kMonth, kYear };

// Cuts hour and minute out of the storage form: "2026-06-08 09:00:00" gives "09:00". Order and
// duplicates are kept, so comparing with a list also checks the sorting.
QStringList timesOf(const std::vector<EventListRow>& rows) {
    QStringList out;
    for (const EventListRow& r : rows)
        out << r.cldtime.toStorage().mid(11, 5);
    return out;
}

} // namespace

class TestDayLists : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dailyPendingMorning();
    void dailyPendingEvening();
    void allDayTimes();
    void alarmBeforeShowsInLostEarly();
    void validityWindow_data();
    void validityWindow();
    void everyTwoDaysKeepsPhase();
    void expansionMatchesWalk_data();
    void expansionMatchesWalk();
    void ruleThatCannotAdvance_data();
    void ruleThatCannotAdvance();
    void onlyTheUsersRows();
    void lostOrderAndSnooze();
    void acrossMidnight();
    void snoozedOffRuleShowsBeside();

private:
    ReminderRow recurring(UnitIx unit, int every, const QString& desc, const QString& start,
                          const QString& next, const QString& lines = {}) const;
    DayLists build() {
        return _vRefreshRmdSum(f->db(), f->words, QStringLiteral("Anna"), f->now());
    }
    QString wait() const { return f->userLine("Anna", f->words.st.waiting); }

    // Made anew by init() before each test function and each of its data rows, so no stored row or
    // moved clock carries over.
    std::unique_ptr<EngineFixture> f;
};

void TestDayLists::init() {
    f = std::make_unique<EngineFixture>();
    // Noon splits the day for the tests below: 09:00 is overdue and 17:00 still to come, unless a
    // test moves the clock.
    f->inst.clock().set(at("2026-06-08 12:00:00")); // a Monday
}
void TestDayLists::cleanup() {
    f.reset();
}

// Starts from a one-time row and turns it into a recurring one. The start given here replaces the
// one oneTime() derives from nexttime, since the expansion needs the true beginning of the rule.
// Only the descriptor of the chosen unit is filled; minute and hour rules have none, so desc is
// dropped for them. Empty lines stand for Anna's waiting line.
ReminderRow TestDayLists::recurring(UnitIx unit, int every, const QString& desc,
                                    const QString& start, const QString& next,
                                    const QString& lines) const {
    ReminderRow r = f->oneTime(QStringLiteral("Anna"), at(next), lines.isEmpty() ? wait() : lines);
    r.subject = QStringLiteral("Pills");
    r.recurrence = f->words.rec.units[unit];
    r.every = every;
    r.starttime = at(start);
    switch (unit) {
    case kDay:
        r.daydesc = desc;
        break;
    case kWeek:
        r.weekdesc = desc;
        break;
    case kMonth:
        r.monthdesc = desc;
        break;
    case kYear:
        r.yeardesc = desc;
        break;
    default:
        break;
    }
    return r;
}

// The 09:00 occurrence is pending and is the stored row. 17:00 today and both times tomorrow are
// derived from the rule and still open, as they come after the pending one.
void TestDayLists::dailyPendingMorning() {
    const qint64 id =
        f->add(recurring(kDay, 1, "09:00,17:00", "2026-06-01 08:00:00", "2026-06-08 09:00:00"));
    const DayLists l = build();
    QCOMPARE(timesOf(l.today), QStringList({"09:00", "17:00"}));
    QCOMPARE(timesOf(l.tomorrow), QStringList({"09:00", "17:00"}));

    const EventListRow& stored = l.today[0];
    QCOMPARE(stored.rmdid, id);
    QCOMPARE(stored.lostreason, wait());
    QCOMPARE(stored.OldTime, at("2026-06-08 09:00:00"));
    QCOMPARE(stored.AlarmTime, QString("09:00"));
    const EventListRow& later = l.today[1];
    QVERIFY(!later.finished);
    QCOMPARE(later.OldTime, at("2026-06-08 09:00:00")); // back to the pending occurrence
    QCOMPARE(later.nexttime, at("2026-06-08 17:00:00"));
    for (const EventListRow& t : l.tomorrow) {
        // IsToday is expected true on tomorrow's rows and false on today's first row, the reverse
        // of what the name suggests.
        QVERIFY(t.IsToday);
        QVERIFY(!t.finished);
    }
    QVERIFY(!l.today[0].IsToday);
    QCOMPARE(l.lost.size(), std::size_t(1)); // 09:00 is overdue
}

// With 17:00 pending, the 09:00 occurrence lies before it and must appear as done, although only
// one row is stored. Nothing is lost, since 17:00 is still ahead at noon.
void TestDayLists::dailyPendingEvening() {
    // Bob's line belongs to his own copy: it keeps its status in every derived row.
    const QString lines = wait() + f->userLine("Bob", f->words.st.retry) +
                          f->mailLine("Dora", "dora@x.com", f->words.st.waiting);
    f->add(recurring(kDay, 1, "09:00,17:00", "2026-06-01 08:00:00", "2026-06-08 17:00:00", lines));
    const DayLists l = build();
    QCOMPARE(timesOf(l.today), QStringList({"09:00", "17:00"}));
    const EventListRow& done = l.today[0];
    QVERIFY(done.finished && done.oldfinished);
    QCOMPARE(done.OldTime, at("2026-06-08 09:00:00"));
    // In the derived row Anna's line and the e-mail line turn to OK while Bob's stays on retry;
    // storedLostReason still holds the lines as they are in the table.
    QCOMPARE(done.lostreason, f->userLine("Anna", f->words.st.ok) +
                                  f->userLine("Bob", f->words.st.retry) +
                                  f->mailLine("Dora", "dora@x.com", f->words.st.ok));
    QCOMPARE(done.OldLostReason, done.lostreason);
    QCOMPARE(done.storedLostReason, lines);
    QCOMPARE(l.today[1].lostreason, lines); // the stored row
    QVERIFY(l.lost.empty());
}

// A time of 00:00 means the whole day, shown as an empty AlarmTime. The blank time in the daily
// rule gives midnight as well: 9 June is pending, so 8 June comes out as a done occurrence beside
// the one-time event.
void TestDayLists::allDayTimes() {
    f->add(f->oneTime("Anna", at("2026-06-08 00:00:00"), wait()));
    f->add(recurring(kDay, 1, " ", "2026-06-01 08:00:00", "2026-06-09 00:00:00"));
    const DayLists l = build();
    QCOMPARE(l.today.size(), std::size_t(2)); // the one-time event and the done occurrence
    for (const EventListRow& r : l.today)
        QCOMPARE(r.AlarmTime, QString());
    QCOMPARE(l.tomorrow.size(), std::size_t(1));
    QCOMPARE(l.tomorrow[0].AlarmTime, QString());
}

// The alarm is due 86,400 seconds ahead: 9 June 10:00 less one day is 8 June 10:00, already past
// at noon. The event is therefore in the lost list while it still stands under tomorrow.
void TestDayLists::alarmBeforeShowsInLostEarly() {
    ReminderRow r = f->oneTime("Anna", at("2026-06-09 10:00:00"), wait());
    r.beforesec = 86400;
    f->add(r);
    const DayLists l = build();
    QVERIFY(l.today.empty());
    QCOMPARE(l.tomorrow.size(), std::size_t(1));
    QCOMPARE(l.lost.size(), std::size_t(1));
    QCOMPARE(l.lost[0].OldTime, at("2026-06-09 10:00:00"));
    QCOMPARE(l.lost[0].cldtime, DateTime());
}

// The event is at 10:00 on 8 June in each case. The starts at 11:00 come too late for it, and the
// ends at 09:59:59 miss it by one second.
void TestDayLists::validityWindow_data() {
    QTest::addColumn<bool>("recur");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("one-time before its start") << false << "2026-06-08 11:00:00"
                                               << "";
    QTest::newRow("one-time after its end") << false << "2026-06-01 00:00:00"
                                            << "2026-06-08 09:59:59";
    QTest::newRow("recurring before its start") << true << "2026-06-08 11:00:00"
                                                << "";
    QTest::newRow("recurring after its end") << true << "2026-06-01 00:00:00"
                                             << "2026-06-08 09:59:59";
}

void TestDayLists::validityWindow() {
    QFETCH(bool, recur);
    QFETCH(QString, start);
    QFETCH(QString, end);
    ReminderRow r = recur ? recurring(kDay, 1, "10:00", start, "2026-06-08 10:00:00")
                          : f->oneTime("Anna", at("2026-06-08 10:00:00"), wait());
    // Set for both kinds of row, because oneTime() puts its own start one second before the event,
    // which would hide the case under test.
    r.starttime = at(start);
    r.endtime = at(end);
    f->add(r);
    const DayLists l = build();
    QVERIFY(l.today.empty());
    // Also holds for the recurring row that starts at 11:00, though its 10:00 on 9 June would lie
    // after that start: a stored nexttime outside the window drops the whole row.
    QVERIFY(l.tomorrow.empty());
    QVERIFY(l.lost.empty());
}

// Tomorrow must stay empty. An expansion that counted from today or took each day alone would list
// 10 June too.
void TestDayLists::everyTwoDaysKeepsPhase() {
    // From 1 June every 2 days: 9 June is an occurrence, 10 June is not.
    f->inst.clock().set(at("2026-06-09 06:00:00"));
    f->add(recurring(kDay, 2, "09:00", "2026-06-01 00:00:00", "2026-06-09 09:00:00"));
    const DayLists l = build();
    QCOMPARE(timesOf(l.today), QStringList({"09:00"}));
    QVERIFY(l.tomorrow.empty());
}

// Each rule has an occurrence on 8 or 9 June 2026, and most start far enough back to show a phase
// error. The three-week rule begins in the week of Sunday 9 November 2025; 30 weeks, or ten steps,
// lead to the week of 7 June and so to Tuesday the 9th. The two-month rule runs December,
// February, April, June.
void TestDayLists::expansionMatchesWalk_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("start");
    QTest::newRow("days every 3") << int(kDay) << 3 << "07:30,21:15"
                                  << "2026-04-30 10:00:00";
    QTest::newRow("weeks every 2") << int(kWeek) << 2 << "Sunday,09:00,Monday,18:30,Tuesday,07:00"
                                   << "2026-05-24 00:00:00";
    QTest::newRow("weeks every 3 late start") << int(kWeek) << 3 << "Tuesday,08:00"
                                              << "2025-11-10 12:00:00";
    QTest::newRow("months every 2") << int(kMonth) << 2 << "8,08:00,9,23:00,Last Day,08:00"
                                    << "2025-12-15 00:00:00";
    QTest::newRow("months second monday") << int(kMonth) << 1 << "Second Monday,10:00"
                                          << "2020-01-01 00:00:00";
    QTest::newRow("years 6/8") << int(kYear) << 1 << "6/8,12:30,6/9, "
                               << "2001-03-01 00:00:00";
    // A day of 1,440 minutes isn't a multiple of 7, nor are 24 hours a multiple of 5 below, so the
    // times differ from day to day and the phase must be carried all the way from the start.
    QTest::newRow("minutes every 7, long ago") << int(kMin) << 7 << ""
                                               << "2025-11-20 08:13:27";
    // Starts one second before midnight: the seconds are dropped, so the first step from 23:59
    // lands on 00:00 of the next day.
    QTest::newRow("minutes every 1") << int(kMin) << 1 << ""
                                     << "2026-05-30 23:59:59";
    QTest::newRow("hours every 5") << int(kHour) << 5 << ""
                                   << "2026-05-09 04:47:00";
}

// Checks the built lists against the slow walk for one rule at a time. The row is stored with the
// fast rule's next occurrence as its nexttime, then today and tomorrow together must equal the
// walk's occurrences from 8 June 00:00 up to, but not including, 10 June 00:00.
void TestDayLists::expansionMatchesWalk() {
    QFETCH(int, unit);
    QFETCH(int, every);
    QFETCH(QString, desc);
    QFETCH(QString, start);
    const auto u = static_cast<UnitIx>(unit);
    // The nexttime given here is only a placeholder; it is replaced once the rule has worked out
    // the pending occurrence.
    const ReminderRow proto = recurring(u, every, desc, start, "2026-06-08 00:00:00");
    // The pending occurrence: the first of the walk not earlier than now.
    const RecurrenceRule rule =
        RecurrenceRule::parse(f->words.rec, every, proto.recurrence, proto.daydesc, proto.weekdesc,
                              proto.monthdesc, proto.yeardesc);
    ReminderRow r = proto;
    r.nexttime = rule.next(r.starttime, f->now(), true);
    QVERIFY(r.nexttime.isValid());
    f->add(r);

    // The literal walk: one search per occurrence from starttime, as the month model walks.
    const DateTime from = at("2026-06-08 00:00:00"), to = at("2026-06-10 00:00:00");
    QStringList walked;
    for (DateTime t = r.starttime;;) {
        // Passing t as both base and ref makes each call return the first hit it finds, so no
        // occurrence is jumped over.
        t = literalCalCyc(f->words.rec, t, every, r.recurrence, r.daydesc, r.weekdesc, r.monthdesc,
                          r.yeardesc, t, true);
        if (t.isEmpty() || t >= to)
            break;
        if (t >= from)
            walked << t.toStorage();
        // Steps off the occurrence just found; without it a day, week, month or year rule would
        // return the same time for ever. For minute and hour rules the extra second is dropped
        // again inside the walk, so the phase holds.
        t = t.addSecs(1);
    }
    // Without this, a rule giving nothing on either side would pass as a match.
    QVERIFY(!walked.isEmpty());

    const DayLists l = build();
    QStringList listed;
    // Today is read before tomorrow, so the joined list must be in time order like the walk, with
    // no time missing or doubled at midnight.
    for (const auto* list : {&l.today, &l.tomorrow})
        for (const EventListRow& e : *list)
            listed << e.cldtime.toStorage();
    QCOMPARE(listed, walked);
    QVERIFY(r.nexttime >= f->now());
    // Whatever lies before the pending occurrence counts as done; the pending one and all later
    // ones are open.
    for (const EventListRow& e : l.today)
        QCOMPARE(e.finished, e.cldtime < r.nexttime);
}

void TestDayLists::ruleThatCannotAdvance_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("every");
    QTest::newRow("unknown unit") << "Fortnights" << 1;
    QTest::newRow("every 0") << "Days" << 0;
}

// Such a row is shown once, at its stored 17:00. The 09:00 in its descriptor must not appear, nor
// anything tomorrow, as the rule can't be expanded.
void TestDayLists::ruleThatCannotAdvance() {
    QFETCH(QString, unit);
    QFETCH(int, every);
    ReminderRow r =
        recurring(kDay, every, "09:00,17:00", "2026-06-01 08:00:00", "2026-06-08 17:00:00");
    // Replaces the valid unit set by recurring(), so the first case fails on the unit and the
    // second on the zero step.
    r.recurrence = unit;
    f->add(r);
    const DayLists l = build();
    QCOMPARE(timesOf(l.today), QStringList({"17:00"}));
    QVERIFY(l.tomorrow.empty());
}

void TestDayLists::onlyTheUsersRows() {
    ReminderRow mine = recurring(kDay, 1, "10:00", "2026-06-01 00:00:00", "2026-06-08 10:00:00");
    // Owner names are compared without regard to blanks and case, so this row is Anna's; the last
    // check shows that the lists keep the stored spelling.
    mine.user = QStringLiteral(" ANNA ");
    f->add(mine);
    ReminderRow bobs = mine;
    bobs.user = QStringLiteral("Bob");
    f->add(bobs);
    // Overdue since 08:00, so it would show up in today's and the lost list if the owner weren't
    // checked.
    f->add(f->oneTime("Bob", at("2026-06-08 08:00:00"), f->userLine("Bob", f->words.st.waiting)));
    const DayLists l = build();
    QCOMPARE(l.today.size(), std::size_t(1));
    QCOMPARE(l.tomorrow.size(), std::size_t(1));
    QCOMPARE(l.lost.size(), std::size_t(1));
    for (const auto* list : {&l.today, &l.tomorrow, &l.lost})
        QCOMPARE(list->front().user, QString(" ANNA "));
}

// The lost list runs from the latest to the earliest, so 8 June 11:00 comes before 7 June 10:00.
// The snoozed row isn't due until 12:30 and the finished one is left out, though both still count
// for today.
void TestDayLists::lostOrderAndSnooze() {
    const qint64 a = f->add(f->oneTime("Anna", at("2026-06-07 10:00:00"), wait()));
    const qint64 b = f->add(f->oneTime("Anna", at("2026-06-08 11:00:00"), wait()));
    ReminderRow snoozed = f->oneTime("Anna", at("2026-06-08 11:30:00"), wait());
    snoozed.snooze = 3600; // due at 12:30
    f->add(snoozed);
    ReminderRow done = f->oneTime("Anna", at("2026-06-08 08:00:00"), wait());
    done.finished = true;
    f->add(done);
    const DayLists l = build();
    QCOMPARE(l.lost.size(), std::size_t(2));
    QCOMPARE(l.lost[0].rmdid, b);
    QCOMPARE(l.lost[1].rmdid, a);
    QCOMPARE(l.today.size(), std::size_t(3)); // the finished one too, ticked
}

// Builds the lists twice over the same rows, 30 seconds before and 30 seconds after midnight,
// without rolling the recurring row on in between. What stood under tomorrow must move to today,
// and the occurrence left pending at 23:59 becomes lost.
void TestDayLists::acrossMidnight() {
    f->add(recurring(kDay, 1, "00:00,23:59", "2026-06-01 00:00:00", "2026-06-08 23:59:00"));
    f->add(f->oneTime("Anna", at("2026-06-09 07:00:00"), wait()));
    f->inst.clock().set(at("2026-06-08 23:59:30"));
    DayLists l = build();
    QCOMPARE(timesOf(l.today), QStringList({"00:00", "23:59"}));
    QCOMPARE(timesOf(l.tomorrow), QStringList({"00:00", "07:00", "23:59"}));

    f->inst.clock().set(at("2026-06-09 00:00:30"));
    l = build();
    QCOMPARE(timesOf(l.today), QStringList({"00:00", "07:00", "23:59"}));
    // The midnight occurrence of 9 June has an empty AlarmTime like an all-day event, although the
    // rule names 00:00 outright.
    QCOMPARE(l.today[0].AlarmTime, QString());
    QCOMPARE(l.today[0].OldTime, at("2026-06-08 23:59:00")); // later than the pending one
    QCOMPARE(timesOf(l.tomorrow), QStringList({"00:00", "23:59"}));
    QCOMPARE(l.lost.size(), std::size_t(1)); // 23:59 of the day before
}

// The rule gives 09:00, while nexttime stands at 12:10. Today therefore holds two rows: the 09:00
// occurrence, done because it lies before nexttime, and the stored row itself. Tomorrow follows
// the rule alone.
void TestDayLists::snoozedOffRuleShowsBeside() {
    // A snooze moved nexttime off the rule: the stored row shows at its own time as well.
    ReminderRow r = recurring(kDay, 1, "09:00", "2026-06-01 00:00:00", "2026-06-08 12:10:00");
    r.snooze = 1;
    f->add(r);
    const DayLists l = build();
    QCOMPARE(timesOf(l.today), QStringList({"09:00", "12:10"}));
    QVERIFY(l.today[0].finished);
    QCOMPARE(timesOf(l.tomorrow), QStringList({"09:00"}));
}

// Runs on a core application without a GUI, so the tests need no display. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDayLists)
#include "tst_daylists.moc"
