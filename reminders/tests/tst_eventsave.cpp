// The event record: new-event defaults, the editor's row for a stored event, and the save with
// its checks, times, SubEvent rows and contacts, on real tables.
#include "EngineFixture.h"
#include "core/storage/Database.h"
#include "reminders/engine/EventSave.h"

#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

// refused_data() puts a SaveFocus column in the test table and refused() fetches it. QtTest passes
// such values through QVariant, so the type has to be known to the meta-type system or the column
// cannot be added.
Q_DECLARE_METATYPE(ormbel::reminders::SaveFocus)

namespace {
// Builds a recipient with an empty address. The type word is the English one, so it only fits a
// fixture with English words; chineseWords() takes the word from the fixture instead.
RemindWhoEntry user(const QString& name) {
    return {"Ormbel User", name, ""};
}
RemindWhoEntry mail(const QString& name, const QString& address) {
    return {"E-mail", name, address};
}
} // namespace

// Each slot runs between init() and cleanup(), so it starts with its own fixture and may change
// the clock, drop rows or add triggers without affecting the next one. Most slots build a buffer
// with draft(), alter a few fields, save it and compare the stored row rather than the buffer
// alone.
class TestEventSave : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newEventDefaults();
    void storedEventParts();
    void goneEventHasNoBuffer();
    void monthWords();

    void newEventSavedUnchanged();
    void oneTimeInThePastKeepsLines_data();
    void oneTimeInThePastKeepsLines();
    void oneTimeAheadWaitsAgain();
    void recurringTimes_data();
    void recurringTimes();
    void storedForms();
    void alarmBefore_data();
    void alarmBefore();
    void subEventsAddKeepDelete();
    void onlyOtherUsers();
    void contacts();
    void editSavesTheSameRow();

    void refused_data();
    void refused();
    void goneRowIsProgramError();
    void failedStepWritesNothing();
    void chineseWords();

private:
    // A new event for Anna at 2026-03-12 10:30, ahead of the clock (2026-03-10 09:00).
    EventEditRow draft();
    // The buffer is taken by reference because a save writes back into it: the row id and the
    // stored forms of the fields. Saving the same buffer twice therefore updates one row instead
    // of inserting two.
    qint64 save(EventEditRow& e, const EditorLists& lists);
    QString userLine(const QString& name, const QString& status) {
        return f->userLine(name, status);
    }
    std::vector<ReminderRow> subEvents(qint64 parent);

    // Holds the database, the word tables and the clock that the helpers read. init() must have
    // run before any helper is called.
    std::unique_ptr<EngineFixture> f;
    // The lists the editor keeps beside the row: recipients, recurrence rows and applications.
    // init() resets it to Anna alone, and tests add to it before saving.
    EditorLists mLists;
};

void TestEventSave::init() {
    f = std::make_unique<EngineFixture>();
    mLists = EditorLists{};
    mLists.remindWho = {user("Anna")};
}

void TestEventSave::cleanup() {
    f.reset();
}

// Starts from the defaults of a new event and fills in only the subject and the alarm parts. Start
// and end are left without month and day, so a save treats both as not given.
EventEditRow TestEventSave::draft() {
    // The optional is dereferenced without a check. That holds for id 0, which asks for a new
    // event; an id with no row gives an empty optional, as goneEventHasNoBuffer() shows.
    EventEditRow e = *_lCreateEventCsr(f->db(), f->words, "Anna", 0, f->now().date());
    e.row.subject = "Dentist";
    e.nx_year = 2026;
    e.nx_month = "Mar";
    e.nx_day = 12;
    e.nx_hour = 10;
    e.nx_minute = 30;
    return e;
}

// Fixes the creator to Anna and the time to the fixture's clock. A test that saves for somebody
// else has to call _lSaveRmd itself, as contacts() does for Bob.
qint64 TestEventSave::save(EventEditRow& e, const EditorLists& lists) {
    return _lSaveRmd(f->db(), f->words, "Anna", f->now(), e, lists);
}

// Finds the SubEvents through parentid. subEventsAddKeepDelete() reads the result by position and
// expects Bob before Carl, the order in which they were named.
std::vector<ReminderRow> TestEventSave::subEvents(qint64 parent) {
    return ReminderTable::select(f->db(), "parentid = ?", {parent});
}

void TestEventSave::newEventDefaults() {
    // The name is passed with spaces around it, and the expected fields hold plain "Anna": it is
    // trimmed before it reaches the recipient, the status line and the two user columns.
    const auto e = _lCreateEventCsr(f->db(), f->words, " Anna ", 0, QDate(2026, 3, 10));
    QVERIFY(e);
    QCOMPARE(e->row.rmdid, qint64{0});
    QCOMPARE(e->row.nexttime, at("2026-03-10 00:00:00"));
    QCOMPARE(e->row.every, 1);
    // In the unsaved buffer the empty address is really empty after the last comma. The save
    // stores one space there, as newEventSavedUnchanged() expects.
    QCOMPARE(e->row.remindwho, QStringLiteral("Ormbel User,Anna,"));
    QCOMPARE(e->row.lostreason, QStringLiteral("- Ormbel User,Anna, : Waiting\r\n"));
    QCOMPARE(e->row.eventtype, QStringLiteral("Alarm"));
    QCOMPARE(e->row.user, QStringLiteral("Anna"));
    QCOMPARE(e->row.ctluser, QStringLiteral("Anna"));
    QVERIFY(e->row.starttime.isEmpty() && e->row.endtime.isEmpty());
    QVERIFY(e->row.recurrence.isEmpty() && !e->row.finished && e->row.snooze == 0);
    QCOMPARE(e->nx_year, 2026);
    QCOMPARE(e->nx_month, QStringLiteral("Mar"));
    QCOMPARE(e->nx_day, 10);
    QCOMPARE(e->nx_hour + e->nx_minute, 0);
    // The year alone is filled in for the start. With an empty month and day 0 it forms no date,
    // so the start still counts as not given.
    QCOMPARE(e->st_year, 2026);
    QVERIFY(e->st_month.isEmpty());
    QCOMPARE(e->st_day + e->st_hour + e->st_minute, 0);
    QVERIFY(!e->AutoRecurrence);
}

void TestEventSave::storedEventParts() {
    ReminderRow r = f->oneTime("Anna", at("2026-05-03 09:05:00"), userLine("Anna", "Waiting"));
    // The type is in capitals on purpose: AutoRecurrence is expected to be set for it all the
    // same, while the default type Alarm leaves it off.
    r.eventtype = "BIRTHDAY";
    r.starttime = at("1990-05-03 00:00:00");
    const qint64 id = f->add(r);
    // The date argument lies in 2030, apart from both stored years, so the source of each part can
    // be told: 1990 for the start comes from the row, 2030 for the missing end comes from the
    // argument.
    const auto e = _lCreateEventCsr(f->db(), f->words, "Anna", id, QDate(2030, 1, 1));
    QVERIFY(e);
    QCOMPARE(e->row.rmdid, id);
    QCOMPARE(e->row.subject, r.subject);
    QCOMPARE(e->nx_month, QStringLiteral("May"));
    QCOMPARE(e->nx_day, 3);
    QCOMPARE(e->nx_hour, 9);
    QCOMPARE(e->nx_minute, 5);
    QCOMPARE(e->st_year, 1990);
    QCOMPARE(e->st_month, QStringLiteral("May"));
    QCOMPARE(e->end_year, 2030); // no end: the alarm date's year
    QVERIFY(e->end_month.isEmpty());
    QVERIFY(e->AutoRecurrence);
}

void TestEventSave::goneEventHasNoBuffer() {
    // No row has this id in a fresh database. The result is an empty optional, not a buffer with
    // defaults, so a vanished event cannot be mistaken for a new one.
    QVERIFY(!_lCreateEventCsr(f->db(), f->words, "Anna", 4711, QDate(2026, 3, 10)));
}

void TestEventSave::monthWords() {
    QCOMPARE(_cTransMonth(f->words, 1), QStringLiteral("Jan"));
    QCOMPARE(_cTransMonth(f->words, 12), QStringLiteral("Dec"));
    // Month numbers run from 1 to 12. Those just outside give an empty word instead of an error.
    QVERIFY(_cTransMonth(f->words, 0).isEmpty() && _cTransMonth(f->words, 13).isEmpty());
    // The month word is matched after trimming and without regard to case, and one-digit hours and
    // minutes are accepted.
    QCOMPARE(_tCToT(f->words, "2026", " feb ", "28", "9", "5"), at("2026-02-28 09:05:00"));
    // 2026 is not a leap year, so 29 February gives an empty time. The lines below do the same for
    // a word that is nearly a month, for hour 24 and for a missing year; none of them is rounded
    // to a neighbouring value.
    QVERIFY(_tCToT(f->words, "2026", "Feb", "29", "9", "5").isEmpty());
    QVERIFY(_tCToT(f->words, "2026", "Febr", "1", "9", "5").isEmpty());
    QVERIFY(_tCToT(f->words, "2026", "Feb", "1", "24", "0").isEmpty());
    QVERIFY(_tCToT(f->words, "", "Feb", "1", "9", "0").isEmpty());
}

void TestEventSave::newEventSavedUnchanged() {
    EventEditRow e = *_lCreateEventCsr(f->db(), f->words, "Anna", 0, f->now().date());
    e.row.subject = "Dentist";
    const qint64 id = save(e, mLists);
    const ReminderRow r = f->row(id);
    QCOMPARE(r.nexttime, at("2026-03-10 00:00:00"));
    // No start was given, so a one-time event gets one a second before its alarm: midnight on 10
    // March becomes 23:59:59 on 9 March. A recurring event without a start takes the clock time
    // instead, see recurringTimes_data().
    QCOMPARE(r.starttime, at("2026-03-09 23:59:59"));
    QVERIFY(r.endtime.isEmpty());
    QCOMPARE(r.every, 1);
    QVERIFY(r.recurrence.isEmpty());
    QCOMPARE(r.eventtype, QStringLiteral("Alarm"));
    QCOMPARE(r.remindwho, QStringLiteral("Ormbel User,Anna, "));
    QCOMPARE(r.lostreason, userLine("Anna", "Waiting"));
    QCOMPARE(r.user, QStringLiteral("Anna"));
    QCOMPARE(r.ctluser, QStringLiteral("Anna"));
    QVERIFY(!r.finished);
    QCOMPARE(r.parentid, qint64{0});
    QCOMPARE(e.row, r); // the buffer is left as saved
    QCOMPARE(f->db().scalar("SELECT count(*) FROM reminder").toInt(), 1);
    // Anna is a program user, and such recipients leave no contact row.
    QCOMPARE(f->db().scalar("SELECT count(*) FROM contact").toInt(), 0);
}

void TestEventSave::oneTimeInThePastKeepsLines_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("finished");
    QTest::newRow("own line done") << "Completed" << true;
    QTest::newRow("own line open") << "Waiting" << false;
}

void TestEventSave::oneTimeInThePastKeepsLines() {
    QFETCH(QString, lines);
    QFETCH(bool, finished);
    EventEditRow e = draft();
    // 9 March 10:30 is earlier than the clock, 10 March 09:00. For a one-time event in the past
    // the save keeps the status lines instead of setting them back to Waiting.
    e.nx_day = 9;
    // Dora's line is completed in both data rows, so the expected finished flag turns on Anna's
    // line alone.
    e.row.lostreason = userLine("Anna", lines) + f->mailLine("Dora", "d@x.com", "Completed");
    e.row.snooze = 600;
    // The flag goes in with the opposite of the expected value. The test can pass only if the save
    // works it out again from the lines.
    e.row.finished = !finished;
    mLists.remindWho.push_back(mail("Dora", "d@x.com"));
    const ReminderRow r = f->row(save(e, mLists));
    QCOMPARE(r.lostreason, e.row.lostreason);
    // The save may rewrite e.row, so comparing the stored row with it would not notice a change
    // made to both. The count ties the result to the input: one Waiting for the open line, none
    // for the completed one.
    QCOMPARE(r.lostreason.count("Waiting"), lines == "Waiting" ? 1 : 0);
    QCOMPARE(r.snooze, qint64{0});
    QCOMPARE(r.finished, finished);
}

// The counterpart of the past case: 12 March lies ahead of the clock, so the event is due again.
// Completed and cancelled lines both return to Waiting, for the mail recipient too, and the
// finished flag and the snooze are cleared.
void TestEventSave::oneTimeAheadWaitsAgain() {
    EventEditRow e = draft();
    e.row.lostreason = userLine("Anna", "Completed") + f->mailLine("Dora", "d@x.com", "Cancel");
    e.row.finished = true;
    e.row.snooze = 600;
    mLists.remindWho.push_back(mail("Dora", "d@x.com"));
    const ReminderRow r = f->row(save(e, mLists));
    QCOMPARE(r.nexttime, at("2026-03-12 10:30:00"));
    QCOMPARE(r.lostreason, userLine("Anna", "Waiting") + f->mailLine("Dora", "d@x.com", "Waiting"));
    QVERIFY(!r.finished);
    QCOMPARE(r.snooze, qint64{0});
}

void TestEventSave::recurringTimes_data() {
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("start"); // empty: no start given
    QTest::addColumn<QString>("nexttime");
    QTest::addColumn<QString>("starttime");
    // With daily times 08:00 and 18:00 and the clock at 09:00, today's 08:00 has gone by, so 18:00
    // today is next. The start stays as given.
    QTest::newRow("start before now: first occurrence not earlier than now")
        << "2026-03-10 09:00:00"
        << "Days"
        << "2026-03-01 08:00:00"
        << "2026-03-10 18:00:00"
        << "2026-03-01 08:00:00";
    // The same rule at its edge: 08:00 is not earlier than a clock reading 08:00:00, so it is
    // taken and not skipped for 18:00.
    QTest::newRow("an occurrence exactly now counts") << "2026-03-10 08:00:00"
                                                      << "Days"
                                                      << "2026-03-01 08:00:00"
                                                      << "2026-03-10 08:00:00"
                                                      << "2026-03-01 08:00:00";
    // Half a minute past 08:00 is enough to miss that time. The start is stored with its 30
    // seconds, not cut to the minute.
    QTest::newRow("no start: from now, seconds included") << "2026-03-10 08:00:30"
                                                          << "Days"
                                                          << ""
                                                          << "2026-03-10 18:00:00"
                                                          << "2026-03-10 08:00:30";
    // Hourly steps are counted from the start: 08:00, 09:00, 10:00, 11:00. The first one not
    // earlier than 10:30 is 11:00, not 11:30.
    QTest::newRow("hourly started 08:00 saved at 10:30") << "2026-03-10 10:30:00"
                                                         << "Hours"
                                                         << "2026-03-10 08:00:00"
                                                         << "2026-03-10 11:00:00"
                                                         << "2026-03-10 08:00:00";
    // The start becomes 10:30:17, but the steps fall on whole minutes. 10:30:00 is already past,
    // so the next is 11:30:00. The unit is in small letters here and in capitals below, and both
    // are recognised.
    QTest::newRow("hourly without a start") << "2026-03-10 10:30:17"
                                            << "hours"
                                            << ""
                                            << "2026-03-10 11:30:00"
                                            << "2026-03-10 10:30:17";
    // A start ahead of the clock takes the clock's place as the lower bound: the first daily time
    // from midnight on 1 April is 08:00 that day.
    QTest::newRow("start ahead of now") << "2026-03-10 09:00:00"
                                        << "DAYS"
                                        << "2026-04-01 00:00:00"
                                        << "2026-04-01 08:00:00"
                                        << "2026-04-01 00:00:00";
}

void TestEventSave::recurringTimes() {
    QFETCH(QString, clock);
    QFETCH(QString, unit);
    QFETCH(QString, start);
    QFETCH(QString, nexttime);
    QFETCH(QString, starttime);
    // The clock has to be set first, because draft() takes its date and save() its time from it.
    f->inst.clock().set(at(clock));
    EventEditRow e = draft();
    e.row.recurrence = unit;
    e.nx_year = 0; // the alarm parts do not count for a recurring event
    // For an empty start the parts keep the defaults from draft(), which form no date.
    if (!start.isEmpty()) {
        const DateTime s = at(start);
        e.st_year = s.year();
        e.st_month = _cTransMonth(f->words, s.month());
        e.st_day = s.day();
        e.st_hour = s.hour();
        e.st_minute = s.minute();
    }
    // The later time stands first, so taking the first list entry would give a wrong result. The
    // hourly rows carry this list too, and their expected times take nothing from it.
    mLists.daily = {"18:00", "08:00"};
    const ReminderRow r = f->row(save(e, mLists));
    QCOMPARE(r.nexttime.toStorage(), nexttime);
    QCOMPARE(r.starttime.toStorage(), starttime);
    QVERIFY(r.endtime.isEmpty());
}

void TestEventSave::storedForms() {
    EventEditRow e = draft();
    e.row.recurrence = "weeks";
    // The start is the clock time, 10 March, so Friday 13 March falls in the first week of the
    // count and the step of two weeks does not push it back.
    e.row.every = 2;
    e.row.daydesc = "07:00";         // another unit's descriptor is kept as it was
    e.row.weekdesc = "Sunday,10:00"; // the chosen unit's is rewritten from the list
    e.end_year = 2026;
    e.end_month = "Dec";
    e.end_day = 31;
    e.end_hour = 23;
    e.end_minute = 59;
    // Each row has a day and a time, and the save joins them into one comma-separated text. An
    // empty time is stored as a single space, which keeps the number of fields even.
    mLists.weekly = {{"Friday", "18:00"}, {"Monday", ""}};
    mLists.remindWho = {user("Anna"), mail("Dora", "")};
    mLists.runApps = {"notepad", "", "http://example.com"};
    const ReminderRow r = f->row(save(e, mLists));
    QCOMPARE(r.weekdesc, QStringLiteral("Friday,18:00,Monday, "));
    QCOMPARE(r.daydesc, QStringLiteral("07:00"));
    QCOMPARE(r.remindwho, QStringLiteral("Ormbel User,Anna, ,E-mail,Dora, "));
    QCOMPARE(r.runexe, QStringLiteral("notepad, ,http://example.com"));
    QCOMPARE(r.endtime, at("2026-12-31 23:59:00"));
    // Monday all-day of this week (8 March is a Sunday): earlier than now, so Friday 13 March.
    QCOMPARE(r.nexttime, at("2026-03-13 18:00:00"));
    // An end that forms no date means no end.
    e.end_month = "Feb";
    // The day is still 31, and 31 February is no date. The save goes through, updates the same row
    // and clears the end stored by the first save; compare the alarm, where an impossible date is
    // refused.
    QCOMPARE(f->row(save(e, mLists)).endtime, DateTime());
}

void TestEventSave::alarmBefore_data() {
    QTest::addColumn<int>("num");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("storedUnit");
    QTest::addColumn<qint64>("seconds");
    // With a number of 0 there is no advance notice, so the chosen unit is dropped from the row.
    QTest::newRow("none, a unit chosen") << 0 << "Hours"
                                         << "" << qint64{0};
    // The stored seconds are the number times the unit's length: 2 * 7 * 86400 = 1209600.
    QTest::newRow("2 weeks") << 2 << "Weeks"
                             << "Weeks" << qint64{1209600};
    // Months and years count as fixed lengths, whatever the calendar says: 30 * 86400 = 2592000
    // here and 365 * 86400 = 31536000 below.
    QTest::newRow("1 month of 30 days") << 1 << "months"
                                        << "months" << qint64{2592000};
    QTest::newRow("1 year of 365 days") << 1 << "Years"
                                        << "Years" << qint64{31536000};
    QTest::newRow("15 minutes, padded") << 15 << "Minutes   "
                                        << "Minutes" << qint64{900};
    QTest::newRow("3 days") << 3 << "Days"
                            << "Days" << qint64{259200};
    // An unknown unit is neither refused nor cleared: the word is stored as it is and the event
    // gets no advance time. Only a blank unit with a number is refused.
    QTest::newRow("an unknown unit counts 0") << 3 << "Fortnights"
                                              << "Fortnights" << qint64{0};
}

void TestEventSave::alarmBefore() {
    QFETCH(int, num);
    QFETCH(QString, unit);
    QFETCH(QString, storedUnit);
    QFETCH(qint64, seconds);
    EventEditRow e = draft();
    e.row.beforenum = num;
    e.row.beforeunit = unit;
    const ReminderRow r = f->row(save(e, mLists));
    QCOMPARE(r.beforeunit, storedUnit);
    QCOMPARE(r.beforesec, seconds);
}

void TestEventSave::subEventsAddKeepDelete() {
    EventEditRow e = draft();
    e.row.lostreason =
        userLine("Anna", "Waiting") + userLine("Bob", "Waiting") + userLine("Carl", "Waiting");
    mLists.remindWho = {user("Anna"), user("Bob"), user("Carl")};
    const qint64 id = save(e, mLists);
    auto subs = subEvents(id);
    // Three recipients give two SubEvents. Anna is the creator, and the parent row itself stands
    // for her.
    QCOMPARE(subs.size(), std::size_t{2});
    const ReminderRow& bob = subs[0];
    QCOMPARE(bob.user, QStringLiteral("Bob"));
    QCOMPARE(bob.ctluser, QStringLiteral("Anna"));
    QCOMPARE(bob.remindwho, QStringLiteral("Ormbel User,Bob, "));
    QCOMPARE(bob.lostreason, userLine("Bob", "Waiting"));
    QCOMPARE(bob.subject, QStringLiteral("Dentist"));
    QCOMPARE(bob.nexttime, at("2026-03-12 10:30:00"));
    QCOMPARE(subs[1].user, QStringLiteral("Carl"));
    // bob refers into subs, which is assigned anew after the next save, so the id is copied while
    // the reference still holds.
    const qint64 bobId = bob.rmdid;

    // Bob completes his; Carl is removed; Bob is spelled otherwise; the event lies ahead.
    f->db().exec("UPDATE reminder SET lostreason = ?, finished = 1, snooze = 60 WHERE rmdid = ?",
                 {userLine("Bob", "Completed"), bobId});
    e.row.subject = "Dentist, moved";
    e.row.lostreason = userLine("Anna", "Waiting") + userLine("BOB", "Completed");
    // Matching ignores case: BOB keeps Bob's SubEvent, with the same id, while Carl is no longer
    // named and his is deleted.
    mLists.remindWho = {user("Anna"), user("BOB")};
    QCOMPARE(save(e, mLists), id);
    subs = subEvents(id);
    QCOMPARE(subs.size(), std::size_t{1});
    QCOMPARE(subs[0].rmdid, bobId);
    QCOMPARE(subs[0].subject, QStringLiteral("Dentist, moved"));
    // Its line is rebuilt from the entry as the parent now spells it.
    QCOMPARE(subs[0].lostreason, userLine("BOB", "Waiting"));
    QVERIFY(!subs[0].finished);
    QCOMPARE(subs[0].snooze, qint64{0});
    QCOMPARE(subs[0].remindwho, QStringLiteral("Ormbel User,Bob, ")); // kept as it was

    // Bob completes again; the event moves into the past: his status stays.
    f->db().exec("UPDATE reminder SET lostreason = ?, finished = 1 WHERE rmdid = ?",
                 {userLine("Bob", "Completed"), bobId});
    // 9 March is behind the clock. The new time is still copied to the SubEvent, but its status is
    // left alone.
    e.nx_day = 9;
    save(e, mLists);
    subs = subEvents(id);
    // Bob's own stored line stands, in its own spelling; the parent's line for BOB is not copied
    // over it.
    QCOMPARE(subs[0].lostreason, userLine("Bob", "Completed"));
    QVERIFY(subs[0].finished);
    QCOMPARE(subs[0].nexttime, at("2026-03-09 10:30:00"));
}

// The creator is not among the recipients. A parent row is still needed to hold the event and its
// SubEvent, but nothing in it is open for Anna, so it is finished from the start while Bob's row
// stays open.
void TestEventSave::onlyOtherUsers() {
    EventEditRow e = draft();
    e.row.lostreason = userLine("Bob", "Waiting");
    mLists.remindWho = {user("Bob")};
    const qint64 id = save(e, mLists);
    QVERIFY(f->row(id).finished); // no line counts for the creator
    QCOMPARE(subEvents(id).size(), std::size_t{1});
    QVERIFY(!subEvents(id)[0].finished);
}

void TestEventSave::contacts() {
    EventEditRow e = draft();
    // Anna leads the list as a program user and adds no contact. Each of the other three, whatever
    // its type, adds one, with name and address trimmed.
    mLists.remindWho = {user("Anna"),
                        mail(" Dora ", " dora@x.com "),
                        {"SMS", "Mum", "5550100(Acme)"},
                        {"MSN", "Pal", "pal@msn"}};
    save(e, mLists);
    // Reads the table anew at each call. The order by contactid shows whether a later save changed
    // a row in place or replaced it.
    auto contacts = [&] {
        QStringList out;
        for (const auto& r : f->db().rows("SELECT * FROM contact ORDER BY contactid"))
            out << QStringList{r["user"].toString(), r["rmdtype"].toString(), r["cname"].toString(),
                               r["defaultemail"].toString()}
                       .join('|');
        return out;
    };
    QCOMPARE(contacts(), (QStringList{"Anna|E-mail|Dora|dora@x.com", "Anna|SMS|Mum|5550100(Acme)",
                                      "Anna|MSN|Pal|pal@msn"}));
    // Bob sends to a Dora too: his own row. Anna's Dora in other letters: her row, new address.
    EventEditRow b = *_lCreateEventCsr(f->db(), f->words, "Bob", 0, f->now().date());
    b.row.subject = "Call";
    EditorLists bl;
    bl.remindWho = {user("Bob"), mail("Dora", "other@x.com")};
    _lSaveRmd(f->db(), f->words, "Bob", f->now(), b, bl);
    EventEditRow a = draft();
    mLists.remindWho = {user("Anna"), mail("DORA", "dora@new.com")};
    save(a, mLists);
    // Dora's row is still first and still spelled Dora: a contact is looked up by user and by name
    // without regard to case, and only the address is replaced. Bob's row is separate because
    // contacts belong to the user who saved them.
    QCOMPARE(contacts(), (QStringList{"Anna|E-mail|Dora|dora@new.com", "Anna|SMS|Mum|5550100(Acme)",
                                      "Anna|MSN|Pal|pal@msn", "Bob|E-mail|Dora|other@x.com"}));
}

void TestEventSave::editSavesTheSameRow() {
    EventEditRow e = draft();
    const qint64 id = save(e, mLists);
    // The row is read back as an editor would do when opening it, so the parts come from storage.
    // Only the hour is changed below, and the stored minute 30 survives to give 16:30.
    EventEditRow again = *_lCreateEventCsr(f->db(), f->words, "Anna", id, f->now().date());
    again.row.subject = "Dentist at four";
    again.nx_hour = 16;
    QCOMPARE(save(again, mLists), id);
    QCOMPARE(f->db().scalar("SELECT count(*) FROM reminder").toInt(), 1);
    QCOMPARE(f->row(id).subject, QStringLiteral("Dentist at four"));
    QCOMPARE(f->row(id).nexttime, at("2026-03-12 16:30:00"));
}

void TestEventSave::refused_data() {
    // A code for what is spoiled in an otherwise valid event. refused() splits it at "+", so one
    // row can break several rules and show which check comes first.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<SaveFocus>("focus");
    QTest::newRow("no subject") << "subject"
                                << "Please specify Subject" << SaveFocus::Subject;
    QTest::newRow("no alarm year") << "year"
                                   << "Please specify Alarm time" << SaveFocus::AlarmYear;
    QTest::newRow("no alarm month") << "month"
                                    << "Please specify Alarm time" << SaveFocus::AlarmMonth;
    QTest::newRow("no alarm day") << "day"
                                  << "Please specify Alarm time" << SaveFocus::AlarmDay;
    // Month and day are both filled in but form no date together. The focus goes to the day, as it
    // does for a missing one.
    QTest::newRow("30 February") << "feb30"
                                 << "Please specify Alarm time" << SaveFocus::AlarmDay;
    QTest::newRow("no event type") << "type"
                                   << "Please specify Event type" << SaveFocus::EventType;
    QTest::newRow("no recipient") << "who"
                                  << "Please specify Remind who" << SaveFocus::RemindWhoPage;
    QTest::newRow("alarm before without unit")
        << "before"
        << "Please specify Alarm before" << SaveFocus::AlarmBeforeUnit;
    QTest::newRow("weekly without rows")
        << "weekly"
        << "Please specify Recurrence" << SaveFocus::RecurrencePage;
    // The list is not empty here, unlike in the weekly case. The rule is refused because no year
    // has a 30 February and so no next time can be found.
    QTest::newRow("yearly 2/30 never occurs")
        << "never"
        << "Please specify Recurrence" << SaveFocus::RecurrencePage;
    QTest::newRow("first failure wins") << "subject+who"
                                        << "Please specify Subject" << SaveFocus::Subject;
    QTest::newRow("type before recipients") << "type+who"
                                            << "Please specify Event type" << SaveFocus::EventType;
}

void TestEventSave::refused() {
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(SaveFocus, focus);
    // Something stored already, so "nothing written" is a real comparison.
    EventEditRow first = draft();
    save(first, mLists);
    EventEditRow e = draft();
    EditorLists lists = mLists;
    // Dora has no contact row yet. If contacts were written before the checks had passed, the dump
    // would show it.
    lists.remindWho.push_back(mail("Dora", "d@x.com"));
    for (const QString& c : change.split('+')) {
        if (c == "subject")
            e.row.subject = "  ";
        else if (c == "year")
            e.nx_year = 0;
        else if (c == "month")
            e.nx_month = "";
        else if (c == "day")
            e.nx_day = 0;
        else if (c == "feb30")
            e.nx_month = "Feb", e.nx_day = 30;
        else if (c == "type")
            e.row.eventtype = " ";
        else if (c == "who")
            lists.remindWho.clear();
        else if (c == "before")
            e.row.beforenum = 5, e.row.beforeunit = "   ";
        else if (c == "weekly")
            e.row.recurrence = "Weeks";
        else if (c == "never")
            e.row.recurrence = "Years", lists.yearly = {{"2/30", "09:00"}};
    }
    const QString before = f->dump();
    // A refused save must leave the editor's row as the user typed it, untrimmed subject included,
    // so a copy is kept for comparison.
    const EventEditRow kept = e;
    try {
        save(e, lists);
        QFAIL("the save went through");
    } catch (const SaveRefused& refusal) {
        QCOMPARE(refusal.text(), message);
        QCOMPARE(refusal.focus(), focus);
    }
    QCOMPARE(f->dump(), before);
    QCOMPARE(e.row, kept.row);
}

void TestEventSave::goneRowIsProgramError() {
    EventEditRow e = draft();
    const qint64 id = save(e, mLists);
    {
        // A second connection stands for another program deleting the event while it is open in
        // the editor. The inner scope closes it before the table is dumped.
        Database other(f->inst.ctx().paths.database());
        other.exec("DELETE FROM reminder WHERE rmdid = ?", {id});
    }
    const QString before = f->dump();
    mLists.remindWho.push_back(mail("Dora", "d@x.com"));
    try {
        // The buffer still carries the old id, so this is an update that finds no row. It has to
        // fail, not insert the event again.
        save(e, mLists);
        QFAIL("the save went through");
    } catch (const ProgramError& err) {
        QCOMPARE(err.text(), QStringLiteral("Program error"));
    }
    QCOMPARE(f->dump(), before); // no contact either
}

void TestEventSave::failedStepWritesNothing() {
    // The trigger lets the parent row in and stops the first SubEvent, so the save breaks halfway.
    // ABORT undoes only the failing statement; the parent goes away only if the save rolls back
    // its whole transaction.
    f->db().exec("CREATE TRIGGER no_subevents BEFORE INSERT ON reminder WHEN NEW.parentid != 0 "
                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EventEditRow first = draft();
    // Anna alone needs no SubEvent, so this save passes with the trigger in place and leaves
    // something to compare with.
    save(first, mLists);
    const QString before = f->dump();
    EventEditRow e = draft();
    mLists.remindWho = {user("Anna"), mail("Dora", "d@x.com"), user("Bob")};
    QVERIFY_THROWS_EXCEPTION(ProgramError, save(e, mLists));
    QCOMPARE(f->dump(), before);
    // The id must not stay in the buffer after the rollback. With 0 the retry below inserts the
    // event; with the lost id it would try to update a row that is gone.
    QCOMPARE(e.row.rmdid, qint64{0});
    f->db().exec("DROP TRIGGER no_subevents");
    const qint64 id = save(e, mLists);
    QCOMPARE(subEvents(id).size(), std::size_t{1});
}

void TestEventSave::chineseWords() {
    // Replaces the English fixture from init(). mLists still holds the English type word, so this
    // test builds its own lists.
    f = std::make_unique<EngineFixture>(QStringLiteral("simplifieldchinese"));
    EventEditRow e = *_lCreateEventCsr(f->db(), f->words, "Anna", 0, f->now().date());
    QCOMPARE(e.nx_month, QStringLiteral("3月"));
    EditorLists lists;
    lists.remindWho = {{f->words.st.ormbelUser, "Anna", ""}};
    try {
        _lSaveRmd(f->db(), f->words, "Anna", f->now(), e, lists);
        QFAIL("the save went through");
    } catch (const SaveRefused& refusal) {
        QCOMPARE(refusal.text(), QStringLiteral("请指定 事件主题"));
    }
    e.row.subject = "会议";
    // The unit is taken from the word table, so the save has to recognise the translated word, as
    // it does the weekday name below.
    e.row.recurrence = f->words.rec.units[3]; // weeks
    lists.weekly = {{"星期一", "09:00"}};
    const qint64 id = _lSaveRmd(f->db(), f->words, "Anna", f->now(), e, lists);
    // The clock reads Tuesday 10 March. Monday of that week is past, so the next one is 16 March.
    QCOMPARE(f->row(id).nexttime, at("2026-03-16 09:00:00"));
    QCOMPARE(f->row(id).lostreason,
             statusLine(f->words.st.ormbelUser + ",Anna,", f->words.st.waiting));
}

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestEventSave)
#include "tst_eventsave.moc"
