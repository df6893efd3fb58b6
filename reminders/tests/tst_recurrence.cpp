// The recurrence search and its date helpers, case by case, with the English and the Chinese
// words.
#include "core/testing/TestInstallation.h"
#include "reminders/engine/DateRules.h"
#include "reminders/engine/Recurrence.h"

#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using ormbel::testing::TestInstallation;

namespace {
// Test times are written as they are stored, and results go back through toStorage, so a failed
// row shows readable times on both sides.
DateTime dt(const QString& s) {
    return DateTime::fromStorage(s);
}
// Empty text gives an invalid QDate, and two invalid dates compare equal. That is how an empty
// expected column checks for no date.
QDate d(const QString& s) {
    return QDate::fromString(s, Qt::ISODate);
}
} // namespace

// Most tests are tables of text rows: a _data slot fills the table, and Qt Test runs the slot of
// the matching name once for each row. The searches go through _tCalCyc or RecurrenceRule, and the
// smaller helpers are also checked alone, so a failing search can be traced to the step it rests
// on.
class TestRecurrence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void calCyc_data();
    void calCyc();
    void readsOnlyTheUnitsDescriptor();
    void unrecognisedRulesReturnAtOnce_data();
    void unrecognisedRulesReturnAtOnce();
    void longGaps();
    void emptyReferenceIsNow();
    void following_data();
    void following();

    void timeItem_data();
    void timeItem();
    void monthDate_data();
    void monthDate();
    void dateFromYMandWeekNo_data();
    void dateFromYMandWeekNo();
    void weekDate_data();
    void weekDate();
    void localNumbers();

    void chineseWords_data();
    void chineseWords();

private:
    // The installations stay alive for the whole run because chineseWords still asks both contexts
    // for unit words after the set-up.
    std::unique_ptr<TestInstallation> mEn;
    std::unique_ptr<TestInstallation> mZh;
    RecurrenceWords mWords;
    RecurrenceWords mZhWords;
};

// Qt Test calls this slot once before the first test. The word sets must be filled here, since the
// searches and most helpers recognise units, weekdays and ordinals only through them.
void TestRecurrence::initTestCase() {
    mEn = std::make_unique<TestInstallation>();
    mZh = std::make_unique<TestInstallation>(QStringLiteral("simplifieldchinese"));
    mWords = RecurrenceWords::from(mEn->ctx().words);
    mZhWords = RecurrenceWords::from(mZh->ctx().words);
}

// The desc column holds the descriptor of the row's own unit; calCyc places it in the right
// argument. An empty expected value means the search finds no occurrence.
void TestRecurrence::calCyc_data() {
    QTest::addColumn<QString>("unit"); // as stored
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("desc"); // the unit's descriptor
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("ref"); // empty: the start
    QTest::addColumn<bool>("include");
    QTest::addColumn<QString>("expected");

    // Days. 8 June 2026 is a Monday.
    QTest::newRow("daily: later item same day") << "Days" << 1 << "09:00,17:30"
                                                << "2026-06-08 10:00:00"
                                                << "" << false << "2026-06-08 17:30:00";
    // The reference is the start itself and falls exactly on an item. With include set the lower
    // bound is inclusive, so the start is the answer.
    QTest::newRow("daily: start counts when included") << "Days" << 1 << "09:00,17:30"
                                                       << "2026-06-08 09:00:00"
                                                       << "" << true << "2026-06-08 09:00:00";
    // The same rule without include: the bound becomes exclusive, 09:00 drops out and the next
    // item of the day wins.
    QTest::newRow("daily: start skipped when not included") << "Days" << 1 << "09:00,17:30"
                                                            << "2026-06-08 09:00:00"
                                                            << "" << false << "2026-06-08 17:30:00";
    // The result is the earliest matching time, not the first one listed, so 09:00 wins although
    // 17:30 comes first.
    QTest::newRow("daily: order of items does not matter") << "Days" << 1 << "17:30,09:00"
                                                           << "2026-06-08 08:00:00"
                                                           << "" << true << "2026-06-08 09:00:00";
    // The 09:00 of 8 June has passed at 18:00. The step of 2 counts from the day of the start,
    // which leads to 10 June and not to the next morning.
    QTest::newRow("daily every 2: phase from the running-out period")
        << "Days" << 2 << "09:00"
        << "2026-06-08 18:00:00"
        << "" << true << "2026-06-10 09:00:00";
    // An item of one blank stands for midnight, so a start at 00:00 is itself an occurrence when
    // included.
    QTest::newRow("daily: blank item is all-day") << "Days" << 1 << " "
                                                  << "2026-06-08 00:00:00"
                                                  << "" << true << "2026-06-08 00:00:00";
    // The only time of 8 June is the excluded start, so the next midnight follows.
    QTest::newRow("daily: blank item, start skipped") << "Days" << 1 << " "
                                                      << "2026-06-08 00:00:00"
                                                      << "" << false << "2026-06-09 00:00:00";
    // A bad item is dropped on its own and does not spoil the list. 25:00, ab and 9:60 go, while
    // 11:5 is read as 11:05.
    QTest::newRow("daily: invalid items skipped") << "Days" << 1 << "25:00,ab,9:60,11:5"
                                                  << "2026-04-01 10:00:00"
                                                  << "" << true << "2026-04-01 11:05:00";
    // An empty descriptor has no items, unlike the single blank above. With a recognised unit the
    // result is then empty, not the start.
    QTest::newRow("daily: empty descriptor") << "Days" << 1 << ""
                                             << "2026-04-01 10:00:00"
                                             << "" << true << "";
    // Dropping each invalid item can leave nothing, which ends the same way as an empty
    // descriptor.
    QTest::newRow("daily: only invalid items") << "Days" << 1 << "24:00,x"
                                               << "2026-04-01 10:00:00"
                                               << "" << true << "";
    // From 1 January 2016 to 1 January 2026 is 3653 days, two more than a multiple of 3. The next
    // day in phase is number 3654, 2 January; counting from the reference instead would wrongly
    // give 1 January.
    QTest::newRow("daily every 3: long gap keeps the phase of the start")
        << "Days" << 3 << "09:00,10:00"
        << "2016-01-01 00:00:00"
        << "2026-01-01 00:00:00" << true << "2026-01-02 09:00:00";
    // The stored unit is matched without regard to outer blanks or letter case. A failed match
    // would return the start and not the next morning.
    QTest::newRow("daily: unit in capitals with blanks") << " DAYS " << 1 << "09:00"
                                                         << "2026-06-08 10:00:00"
                                                         << "" << true << "2026-06-09 09:00:00";
    QTest::newRow("daily: unit in small letters") << "days" << 1 << "09:00"
                                                  << "2026-06-08 08:00:00"
                                                  << "" << true << "2026-06-08 09:00:00";

    // Weeks run from Sunday to Saturday. 6 June 2026 is a Saturday.
    QTest::newRow("weekly: Monday next week") << "Weeks" << 1 << "Monday,09:00"
                                              << "2026-06-06 12:00:00"
                                              << "" << true << "2026-06-08 09:00:00";
    // The start is a Saturday, the last day of its week, and that week's Monday is past. The step
    // skips the week of 7 June and lands in the week of 14 June.
    QTest::newRow("weekly every 2: jump two weeks") << "Weeks" << 2 << "Monday,09:00"
                                                    << "2026-06-06 12:00:00"
                                                    << "" << true << "2026-06-15 09:00:00";
    // The Sunday of the start's own week is 31 May. The next day, 7 June, already belongs to the
    // following week, so one step is enough.
    QTest::newRow("weekly: Sunday of the same week is past") << "Weeks" << 1 << "Sunday,10:00"
                                                             << "2026-06-06 12:00:00"
                                                             << "" << true << "2026-06-07 10:00:00";
    // Friday is listed first, but its date, 12 June, comes after Monday 8 June. Pairs are compared
    // by the moment they yield.
    QTest::newRow("weekly: earliest of the list wins")
        << "Weeks" << 1 << "Friday,08:00,Monday,09:00"
        << "2026-06-07 00:00:00"
        << "" << true << "2026-06-08 09:00:00";
    // At 23:59:30 the item 23:59:00 of the same Saturday is 30 seconds past, so the search must go
    // a full week on.
    QTest::newRow("weekly: same weekday a minute too late") << "Weeks" << 1 << "Saturday,23:59"
                                                            << "2026-06-06 23:59:30"
                                                            << "" << true << "2026-06-13 23:59:00";
    // The blank after the comma is the time of the pair and means midnight. That is one second
    // after the start, in the next week.
    QTest::newRow("weekly: blank time is all-day") << "Weeks" << 1 << "Sunday, "
                                                   << "2026-06-06 23:59:59"
                                                   << "" << true << "2026-06-07 00:00:00";
    // The list is read as pairs of weekday and time. Tuesday has no time, so it forms no pair, and
    // the Monday pair before it still counts.
    QTest::newRow("weekly: dangling weekday ignored") << "Weeks" << 1 << "Monday,09:00,Tuesday"
                                                      << "2026-06-06 12:00:00"
                                                      << "" << true << "2026-06-08 09:00:00";
    // An unknown weekday leaves the rule without usable pairs, but the unit itself is known. The
    // result is therefore empty, unlike an unknown unit, which returns the start.
    QTest::newRow("weekly: unknown weekday gives none") << "Weeks" << 1 << "Funday,09:00"
                                                        << "2026-06-06 12:00:00"
                                                        << "" << true << "";
    QTest::newRow("weekly: weekday in other letter case") << "WEEKS" << 1 << "mONDAY ,09:00"
                                                          << "2026-06-06 12:00:00"
                                                          << "" << true << "2026-06-08 09:00:00";

    // Months.
    QTest::newRow("monthly 31: no clamping in April") << "Months" << 1 << "31,09:00"
                                                      << "2026-04-05 00:00:00"
                                                      << "" << true << "2026-05-31 09:00:00";
    // At 23:00 the 09:00 of 31 January has passed. February has no 31st and is passed over, not
    // shortened to its last day, so 31 March follows.
    QTest::newRow("monthly 31: February skipped") << "Months" << 1 << "31,09:00"
                                                  << "2026-01-31 23:00:00"
                                                  << "" << true << "2026-03-31 09:00:00";
    QTest::newRow("monthly 30: February skipped") << "Months" << 1 << "30,09:00"
                                                  << "2026-02-01 00:00:00"
                                                  << "" << true << "2026-03-30 09:00:00";
    // Last Day follows the length of the month, whereas a plain 31 matches only months that have
    // one.
    QTest::newRow("monthly last day, common year") << "Months" << 1 << "Last Day,09:00"
                                                   << "2026-02-01 00:00:00"
                                                   << "" << true << "2026-02-28 09:00:00";
    // Letter case and repeated blanks between the two words make no difference. 2028 is a leap
    // year, so the last day is the 29th.
    QTest::newRow("monthly last day, leap year") << "Months" << 1 << "last  day,09:00"
                                                 << "2028-02-01 00:00:00"
                                                 << "" << true << "2028-02-29 09:00:00";
    // February, March and April 2026 have four Fridays each. May begins on a Friday and so has a
    // fifth one, on the 29th.
    QTest::newRow("monthly fifth Friday: next month that has one")
        << "Months" << 1 << "Fifth Friday,09:00"
        << "2026-02-01 00:00:00"
        << "" << true << "2026-05-29 09:00:00";
    QTest::newRow("monthly last Sunday") << "Months" << 1 << "Last Sunday,09:00"
                                         << "2026-06-01 00:00:00"
                                         << "" << true << "2026-06-28 09:00:00";
    // The first Monday of June is the 1st, a day before the start, so the answer moves to July.
    // The time 9:5 reads as 09:05.
    QTest::newRow("monthly first Monday, other letter case") << "Months" << 1 << "FIRST monday,9:5"
                                                             << "2026-06-02 00:00:00"
                                                             << "" << true << "2026-07-06 09:05:00";
    // 1 November is before the start. Two months on is January, so the step must carry into the
    // next year.
    QTest::newRow("monthly every 2 across the year") << "Months" << 2 << "1,09:00"
                                                     << "2026-11-15 00:00:00"
                                                     << "" << true << "2027-01-01 09:00:00";
    // A step of 12 months visits April again and again, and April never has a 31st. The search has
    // to give up with an empty result and not run on without end.
    QTest::newRow("monthly 31 every 12 from April: never") << "Months" << 12 << "31,09:00"
                                                           << "2026-04-01 00:00:00"
                                                           << "" << true << "";
    // The same step from March, which has 31 days, finds its date in the first month visited.
    QTest::newRow("monthly 31 every 12 from March") << "Months" << 12 << "31,09:00"
                                                    << "2026-03-01 00:00:00"
                                                    << "" << true << "2026-03-31 09:00:00";
    // An invalid day takes its time with it, so the pairs behind it stay aligned. 32 and Sixth
    // Monday are dropped together with their 09:00, and 15 keeps 10:00.
    QTest::newRow("monthly: invalid day spec skipped")
        << "Months" << 1 << "32,09:00,Sixth Monday,09:00,15,10:00"
        << "2026-06-01 00:00:00"
        << "" << true << "2026-06-15 10:00:00";

    // Years.
    QTest::newRow("yearly 29 February after a leap year") << "Years" << 1 << "2/29,09:00"
                                                          << "2025-03-01 00:00:00"
                                                          << "" << true << "2028-02-29 09:00:00";
    // 2100 is divisible by 100 but not by 400, so it is no leap year. After 2096 the next 29
    // February is eight years away, in 2104.
    QTest::newRow("yearly 29 February across 2100") << "Years" << 1 << "2/29,09:00"
                                                    << "2096-03-01 00:00:00"
                                                    << "" << true << "2104-02-29 09:00:00";
    // February has a fifth Monday only in a leap year whose 29th is a Monday. From 2017 the first
    // such year is 2044, so many years without a match must not end the search.
    QTest::newRow("yearly fifth Monday of February") << "Years" << 1 << "2/Fifth Monday,09:00"
                                                     << "2017-01-01 00:00:00"
                                                     << "" << true << "2044-02-29 09:00:00";
    // The missing leap day of 2100 stretches the usual 28-year cycle: after 2072 the next match is
    // 2112. A search that stops less than 39 years after 2073 would wrongly report no occurrence.
    QTest::newRow("yearly fifth Monday of February, 39-year gap")
        << "Years" << 1 << "2/Fifth Monday,09:00"
        << "2073-01-01 00:00:00"
        << "" << true << "2112-02-29 09:00:00";
    // Steps of 2 from 2025 reach only odd years, and no odd year is a leap year.
    QTest::newRow("yearly 29 February every 2 from an odd year: never")
        << "Years" << 2 << "2/29,09:00"
        << "2025-01-01 00:00:00"
        << "" << true << "";
    // The leap day of 2024 is just past. The step visits 2026, which has none, and then 2028.
    QTest::newRow("yearly 29 February every 2 from an even year")
        << "Years" << 2 << "2/29,09:00"
        << "2024-03-01 00:00:00"
        << "" << true << "2028-02-29 09:00:00";
    // This date exists in no year, so the result must be empty after a limited search.
    QTest::newRow("yearly 2/30: never") << "Years" << 1 << "2/30,09:00"
                                        << "2026-01-01 00:00:00"
                                        << "" << true << "";
    QTest::newRow("yearly 4/31: never") << "Years" << 1 << "4/31,09:00"
                                        << "2026-01-01 00:00:00"
                                        << "" << true << "";
    // On the last day itself 09:00 has passed by noon, so the answer lies a whole year ahead.
    QTest::newRow("yearly last day of December") << "Years" << 1 << "12/Last Day,09:00"
                                                 << "2026-12-31 12:00:00"
                                                 << "" << true << "2027-12-31 09:00:00";
    QTest::newRow("yearly birthday form without leading zeros")
        << "Years" << 1 << "3/15,9:5"
        << "2026-01-01 00:00:00"
        << "" << true << "2026-03-15 09:05:00";
    // Months 13 and 0 are dropped like other invalid entries, and the valid 5/3 behind them still
    // gives the result.
    QTest::newRow("yearly: month outside 1..12 yields nothing")
        << "Years" << 1 << "13/1,09:00,0/5,09:00,5/3,08:00"
        << "2026-01-01 00:00:00"
        << "" << true << "2026-05-03 08:00:00";

    // Minutes and hours stay on the grid of the start, seconds dropped.
    QTest::newRow("hourly on its grid") << "Hours" << 1 << ""
                                        << "2026-03-10 08:00:00"
                                        << "2026-03-10 10:30:00" << true << "2026-03-10 11:00:00";
    // Dropping the second from 09:15:01 puts the grid at 09:15 and 09:30. Kept, it would shift
    // each later time by one second.
    QTest::newRow("every 15 minutes rolled over")
        << "Minutes" << 15 << ""
        << "2026-03-10 09:15:01"
        << "2026-03-10 09:20:00" << false << "2026-03-10 09:30:00";
    // For minutes and hours the first candidate is one step after the start, even with include
    // set. The daily rows above do accept an included start.
    QTest::newRow("minutes: the start itself never") << "Minutes" << 15 << ""
                                                     << "2026-03-10 09:00:00"
                                                     << "" << true << "2026-03-10 09:15:00";
    // The reference lies 5,260,320 minutes after the start and exactly on the grid, so it is
    // returned itself.
    QTest::newRow("minutes: ten-year gap")
        << "Minutes" << 1 << ""
        << "2016-01-01 00:00:00"
        << "2026-01-01 00:00:00" << true << "2026-01-01 00:00:00";
    QTest::newRow("hourly: start with seconds") << "hours" << 1 << ""
                                                << "2026-03-10 10:30:17"
                                                << "" << true << "2026-03-10 11:30:00";
    // The grid runs 08:00, 11:00, 14:00. A reference that meets it counts even without include, so
    // for these units only the start itself is ruled out.
    QTest::newRow("every 3 hours, reference on the grid")
        << "Hours" << 3 << ""
        << "2026-03-10 08:00:00"
        << "2026-03-10 14:00:00" << false << "2026-03-10 14:00:00";
}

// Runs one row of the table. The unit text goes to the search as stored; it is decoded here only
// to choose the argument for the descriptor.
void TestRecurrence::calCyc() {
    QFETCH(QString, unit);
    QFETCH(int, every);
    QFETCH(QString, desc);
    QFETCH(QString, start);
    QFETCH(QString, ref);
    QFETCH(bool, include);
    QFETCH(QString, expected);
    const Unit u = unitOf(mWords, unit);
    // Only the slot of the row's own unit gets the descriptor and the other three stay empty. With
    // an unknown unit no row value would reach the search.
    auto descFor = [&](Unit which) { return u == which ? desc : QString(); };
    // An empty ref column makes the start its own reference, the case in which include decides
    // whether the start may be returned.
    const DateTime result = _tCalCyc(
        mWords, dt(start), every, unit, descFor(Unit::Days), descFor(Unit::Weeks),
        descFor(Unit::Months), descFor(Unit::Years), dt(ref.isEmpty() ? start : ref), include);
    QCOMPARE(result.toStorage(), expected);
}

// All four descriptors are filled and all match 8 June, each at a time of its own. The time in the
// result therefore tells which one was read: 12:00 for days, 11:00 for weeks, 10:30 for months,
// 10:15 for years.
void TestRecurrence::readsOnlyTheUnitsDescriptor() {
    const DateTime start = dt("2026-06-08 10:00:00");
    QCOMPARE(_tCalCyc(mWords, start, 1, "Days", "12:00", "Monday,11:00", "8,10:30", "6/8,10:15",
                      start, true)
                 .toStorage(),
             QStringLiteral("2026-06-08 12:00:00"));
    QCOMPARE(_tCalCyc(mWords, start, 1, "Weeks", "12:00", "Monday,11:00", "8,10:30", "6/8,10:15",
                      start, true)
                 .toStorage(),
             QStringLiteral("2026-06-08 11:00:00"));
    QCOMPARE(_tCalCyc(mWords, start, 1, "Months", "12:00", "Monday,11:00", "8,10:30", "6/8,10:15",
                      start, true)
                 .toStorage(),
             QStringLiteral("2026-06-08 10:30:00"));
    QCOMPARE(_tCalCyc(mWords, start, 1, "Years", "12:00", "Monday,11:00", "8,10:30", "6/8,10:15",
                      start, true)
                 .toStorage(),
             QStringLiteral("2026-06-08 10:15:00"));
}

// A rule is not recognised when its unit matches no word or its step is below 1. The minutes row
// covers a unit that has no descriptor.
void TestRecurrence::unrecognisedRulesReturnAtOnce_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("every");
    QTest::newRow("empty unit") << "" << 1;
    QTest::newRow("unknown unit") << "Fortnights" << 1;
    QTest::newRow("every 0") << "Days" << 0;
    QTest::newRow("every below 0") << "Weeks" << -2;
    QTest::newRow("every 0 minutes") << "Minutes" << 0;
}

// Such a rule is not searched. The start comes back with include set, and the start plus one
// second without it, so the result never equals an excluded start.
void TestRecurrence::unrecognisedRulesReturnAtOnce() {
    QFETCH(QString, unit);
    QFETCH(int, every);
    const DateTime start = dt("2026-03-10 09:00:00");
    // Nearly four years after the start, so a result that took the reference into account could
    // not pass for the start.
    const DateTime later = dt("2030-01-01 00:00:00");
    const QString all = QStringLiteral("09:00");
    QCOMPARE(_tCalCyc(mWords, start, every, unit, all, all, all, all, later, true), start);
    QCOMPARE(_tCalCyc(mWords, start, every, unit, all, all, all, all, later, false),
             start.addSecs(1));
    // The returned time alone looks like an ordinary occurrence; advances() is what tells such a
    // rule from a working one.
    QVERIFY(!RecurrenceRule::parse(mWords, every, unit, all, all, all, all).advances());
}

void TestRecurrence::longGaps() {
    // Minute and daily rules a century old: the search jumps to the reference's period.
    const DateTime start = dt("1990-01-01 00:00:00");
    // The odd seconds matter: 12:34:00 is already past, so the minute rule must answer 12:35:00.
    const DateTime ref = dt("2090-06-15 12:34:56");
    QCOMPARE(_tCalCyc(mWords, start, 1, "Minutes", {}, {}, {}, {}, ref, false).toStorage(),
             QStringLiteral("2090-06-15 12:35:00"));
    // 12:46 is exactly 4,064,182 steps of 13 minutes after the start, and the step before it,
    // 12:33, is too early. A jump that lost the phase would miss this minute.
    QCOMPARE(_tCalCyc(mWords, start, 13, "Minutes", {}, {}, {}, {}, ref, false).toStorage(),
             QStringLiteral("2090-06-15 12:46:00"));
    // 09:00 of 15 June is past at 12:34:56, so the jump to the reference's day must still be able
    // to move one day on.
    QCOMPARE(_tCalCyc(mWords, start, 1, "Days", "09:00", {}, {}, {}, ref, false).toStorage(),
             QStringLiteral("2090-06-16 09:00:00"));
    // Past the last four-digit year there is no occurrence.
    QCOMPARE(_tCalCyc(mWords, dt("9999-12-31 23:30:00"), 1, "Hours", {}, {}, {}, {},
                      dt("9999-12-31 23:30:00"), true),
             DateTime());
    // 09:00 has passed on the last day of 9999, and the next one would fall in the year 10000. The
    // search returns an empty DateTime, not a five-digit year.
    QCOMPARE(_tCalCyc(mWords, dt("9999-12-31 10:00:00"), 1, "Days", "09:00", {}, {}, {},
                      dt("9999-12-31 10:00:00"), true),
             DateTime());
}

// The last argument supplies the present moment, so the test does not depend on the clock. It
// stands in for the reference only when that is empty.
void TestRecurrence::emptyReferenceIsNow() {
    const DateTime start = dt("2026-03-10 08:00:00");
    const DateTime now = dt("2026-03-10 10:30:00");
    QCOMPARE(_tCalCyc(mWords, start, 1, "Hours", {}, {}, {}, {}, {}, true, now).toStorage(),
             QStringLiteral("2026-03-10 11:00:00"));
    // At 10:30 the 09:00 of the same day is past, so the next morning is expected. Had the start
    // at 08:00 served as the reference, the answer would be 09:00 on 10 March.
    QCOMPARE(_tCalCyc(mWords, start, 1, "Days", "09:00", {}, {}, {}, {}, false, now).toStorage(),
             QStringLiteral("2026-03-11 09:00:00"));
    // A given reference wins over now.
    QCOMPARE(_tCalCyc(mWords, start, 1, "Hours", {}, {}, {}, {}, start, true, now).toStorage(),
             QStringLiteral("2026-03-10 09:00:00"));
}

// Each row has three moments: the anchor sets the grid or phase, while pending and now set how far
// the result must lie ahead.
void TestRecurrence::following_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("anchor"); // the event's starttime; empty: none
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("expected");
    QTest::newRow("15 minutes, rolled over at 09:20") << "Minutes" << 15 << ""
                                                      << "2026-03-10 09:00:00"
                                                      << "2026-03-10 09:15:00"
                                                      << "2026-03-10 09:20:00"
                                                      << "2026-03-10 09:30:00";
    // Snoozing moved the pending time to 10:05:37, but the grid still comes from the 08:00 anchor.
    // The result is 11:00 and not 11:05.
    QTest::newRow("hourly, snoozed off the grid") << "Hours" << 1 << ""
                                                  << "2026-03-10 08:00:00"
                                                  << "2026-03-10 10:05:37"
                                                  << "2026-03-10 10:05:40"
                                                  << "2026-03-10 11:00:00";
    // The anchor's 42 seconds are dropped, so the grid is 09:00, 09:15, 09:30, and the pending
    // 09:15:00 lies on it.
    QTest::newRow("start seconds are dropped") << "Minutes" << 15 << ""
                                               << "2026-03-10 09:00:42"
                                               << "2026-03-10 09:15:00"
                                               << "2026-03-10 09:20:00"
                                               << "2026-03-10 09:30:00";
    // A grid time equal to now is returned and not skipped: 12:00 itself, not 13:00.
    QTest::newRow("now on the grid counts") << "Hours" << 1 << ""
                                            << "2026-03-10 08:00:00"
                                            << "2026-03-10 10:05:37"
                                            << "2026-03-10 12:00:00"
                                            << "2026-03-10 12:00:00";
    // Without an anchor the pending time takes over as the start of the grid. Its seconds are
    // dropped as well, so 10:05:37 leads to 11:05:00.
    QTest::newRow("no start: from the pending time") << "Hours" << 1 << ""
                                                     << ""
                                                     << "2026-03-10 10:05:37"
                                                     << "2026-03-10 10:05:40"
                                                     << "2026-03-10 11:05:00";
    // The snooze to 4 June does not move the phase. Counting two days from the pending time would
    // give 6 June.
    QTest::newRow("every 2 days, snoozed to an off day") // the rule's days: 1, 3, 5 June
        << "Days" << 2 << "09:00"
        << "2026-06-01 08:00:00"
        << "2026-06-04 12:00:00"
        << "2026-06-04 12:00:05"
        << "2026-06-05 09:00:00";
    // The pending 15 June is still ahead of now, but it is the occurrence being completed. The
    // result must lie after it, or the same reminder would come up again.
    QTest::newRow("weekly, done ahead of its time") << "Weeks" << 1 << "Monday,09:00"
                                                    << "2026-05-01 00:00:00"
                                                    << "2026-06-15 09:00:00"
                                                    << "2026-06-08 12:00:00"
                                                    << "2026-06-22 09:00:00";
}

void TestRecurrence::following() {
    QFETCH(QString, unit);
    QFETCH(int, every);
    QFETCH(QString, desc);
    QFETCH(QString, anchor);
    QFETCH(QString, pending);
    QFETCH(QString, now);
    QFETCH(QString, expected);
    // The descriptor may fill all four slots because only the one of the rule's unit is read, as
    // readsOnlyTheUnitsDescriptor checks.
    const RecurrenceRule rule = RecurrenceRule::parse(mWords, every, unit, desc, desc, desc, desc);
    QCOMPARE(rule.following(dt(anchor), dt(pending), dt(now)).toStorage(), expected);
}

// Values are seconds since midnight, so 9:5 and 09:05 both give 32,700.
void TestRecurrence::timeItem_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("seconds"); // -1: no value
    QTest::newRow("two digits") << "09:05" << 9 * 3600 + 5 * 60;
    QTest::newRow("no leading zeros") << "9:5" << 9 * 3600 + 5 * 60;
    // A blank is a valid item with the value 0, the same as 00:00. It must not be confused with an
    // unreadable item, which has no value.
    QTest::newRow("single blank") << " " << 0;
    QTest::newRow("midnight") << "00:00" << 0;
    QTest::newRow("last minute") << "23:59" << 23 * 3600 + 59 * 60;
    // Hours end at 23. 24:00 is not taken as the midnight of the next day.
    QTest::newRow("hour 24") << "24:00" << -1;
    QTest::newRow("minute 60") << "9:60" << -1;
    QTest::newRow("no colon") << "0900" << -1;
    QTest::newRow("letters") << "ab:cd" << -1;
    // Missing leading zeros are accepted, but more than two digits in a part are not, even when
    // the number would be in range.
    QTest::newRow("three digits") << "009:00" << -1;
    QTest::newRow("seconds given") << "09:00:00" << -1;
}

void TestRecurrence::timeItem() {
    QFETCH(QString, item);
    QFETCH(int, seconds);
    const auto parsed = parseTimeItem(item);
    // Valid items give 0 or more, so -1 can stand for the empty optional without hiding a real
    // value.
    QCOMPARE(parsed.value_or(-1), seconds);
}

// The reference supplies only the year and month. Its day plays no part, so the result may lie
// before it: 15 with 20 June gives 15 June.
void TestRecurrence::monthDate_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected"); // empty: no date
    QTest::newRow("day 15") << "15"
                            << "2026-06-20"
                            << "2026-06-15";
    QTest::newRow("day with blanks") << " 5 "
                                     << "2026-06-20"
                                     << "2026-06-05";
    // A day the month lacks gives no date. The monthly search relies on this to pass over short
    // months instead of clamping.
    QTest::newRow("day 31 in April") << "31"
                                     << "2026-04-01"
                                     << "";
    QTest::newRow("day 30 in February") << "30"
                                        << "2028-02-01"
                                        << "";
    QTest::newRow("day 29 in a leap February") << "29"
                                               << "2028-02-10"
                                               << "2028-02-29";
    // Days start at 1; 0 does not mean the last day of the month before.
    QTest::newRow("day 0") << "0"
                           << "2026-06-01"
                           << "";
    QTest::newRow("day 32") << "32"
                            << "2026-06-01"
                            << "";
    QTest::newRow("last day") << "Last Day"
                              << "2026-02-01"
                              << "2026-02-28";
    QTest::newRow("last day, other case") << "LAST DAY"
                                          << "2026-04-09"
                                          << "2026-04-30";
    // 1 June 2026 is itself a Monday, so the first one can be day 1 of the month.
    QTest::newRow("first Monday") << "First Monday"
                                  << "2026-06-20"
                                  << "2026-06-01";
    QTest::newRow("second Sunday") << "Second Sunday"
                                   << "2026-06-20"
                                   << "2026-06-14";
    QTest::newRow("fifth Friday") << "Fifth Friday"
                                  << "2026-05-01"
                                  << "2026-05-29";
    // The 1st is a Sunday and the month has 28 days, so its Fridays end with the fourth, the 27th.
    // The fifth must not run over into March.
    QTest::newRow("fifth Friday missing") << "Fifth Friday"
                                          << "2026-02-01"
                                          << "";
    // March 2026 has five Mondays, so Last is found from the end of the month and is not simply
    // the fourth.
    QTest::newRow("last Monday") << "Last Monday"
                                 << "2026-03-01"
                                 << "2026-03-30";
    QTest::newRow("last Saturday, other case") << "last SATURDAY"
                                               << "2026-02-01"
                                               << "2026-02-28";
    // Day goes only with Last. The first day of a month is written as the number 1.
    QTest::newRow("ordinal without weekday") << "First Day"
                                             << "2026-06-01"
                                             << "";
    QTest::newRow("unknown ordinal") << "Sixth Monday"
                                     << "2026-06-01"
                                     << "";
    // The text must consist of the two words alone; a correct beginning is not enough.
    QTest::newRow("trailing word") << "Fifth Monday extra"
                                   << "2026-06-01"
                                   << "";
    QTest::newRow("nonsense") << "tomorrow"
                              << "2026-06-01"
                              << "";
}

void TestRecurrence::monthDate() {
    QFETCH(QString, spec);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QCOMPARE(_dMonthDate(mWords, spec, d(reference)), d(expected));
}

// A positive n counts from the start of the month and a negative one from its end. Weekdays run
// from 1 for Monday to 7 for Sunday, as in QDate.
void TestRecurrence::dateFromYMandWeekNo_data() {
    QTest::addColumn<QString>("yyyymm");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first Monday") << "202602" << 1 << 1 << "2026-02-02";
    // The Sundays of February 2026 are the 1st, 8th, 15th and 22nd, so -1 gives the 22nd.
    QTest::newRow("last Sunday") << "202602" << -1 << 7 << "2026-02-22";
    QTest::newRow("fifth Friday") << "202601" << 5 << 5 << "2026-01-30";
    QTest::newRow("fifth Friday missing") << "202602" << 5 << 5 << "";
    // Counting back has the same limit as counting forward: with only four Mondays in the month,
    // -5 names no date.
    QTest::newRow("fifth from the end missing") << "202602" << -5 << 1 << "";
    QTest::newRow("weekday 8") << "202603" << 1 << 8 << "";
    // 0 is neither a count from the start nor one from the end, so it gives no date.
    QTest::newRow("n 0") << "202603" << 0 << 1 << "";
    QTest::newRow("n 6") << "202603" << 6 << 1 << "";
    QTest::newRow("last Monday") << "202603" << -1 << 1 << "2026-03-30";
    // One week before the last Monday, the 30th, is the 23rd.
    QTest::newRow("second from the end") << "202603" << -2 << 1 << "2026-03-23";
    // The text has six characters like a proper year and month, but one is a dash, so checking the
    // length would not be enough.
    QTest::newRow("not a year-month") << "2026-3" << 1 << 1 << "";
    QTest::newRow("month 13") << "202613" << 1 << 1 << "";
}

void TestRecurrence::dateFromYMandWeekNo() {
    QFETCH(QString, yyyymm);
    QFETCH(int, n);
    QFETCH(int, weekday);
    QFETCH(QString, expected);
    QCOMPARE(_dGetDateFromYMandWeekNo(yyyymm, n, weekday), d(expected));
}

// The result is the named day in the Sunday-to-Saturday week that holds the reference, so it may
// lie up to six days before or after it.
void TestRecurrence::weekDate_data() {
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    // 6 June is a Saturday, the end of its week, so its Sunday is six days back and not the next
    // day.
    QTest::newRow("Sunday begins the week") << "Sunday"
                                            << "2026-06-06"
                                            << "2026-05-31";
    QTest::newRow("Saturday ends it") << "Saturday"
                                      << "2026-05-31"
                                      << "2026-06-06";
    // A Sunday opens its week, so Monday is the day after. With weeks that begin on Monday the
    // answer would be 1 June.
    QTest::newRow("Monday of a Sunday's week") << "Monday"
                                               << "2026-06-07"
                                               << "2026-06-08";
    QTest::newRow("other letter case") << "wednesday"
                                       << "2026-06-08"
                                       << "2026-06-10";
    QTest::newRow("not a weekday") << "Someday"
                                   << "2026-06-08"
                                   << "";
}

void TestRecurrence::weekDate() {
    QFETCH(QString, weekday);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QCOMPARE(_dWeekDate(mWords, weekday, d(reference)), d(expected));
}

// Ordinals give 1 to 5, or -1 for Last, and weekdays 1 to 7. These are the numbers that
// _dGetDateFromYMandWeekNo takes.
void TestRecurrence::localNumbers() {
    QCOMPARE(_nGetNumFromLocal(mWords, "First"), 1);
    QCOMPARE(_nGetNumFromLocal(mWords, " fifth "), 5);
    QCOMPARE(_nGetNumFromLocal(mWords, "Last"), -1);
    // Empty text gives the same -1 as Last, so this number alone does not show that a word was
    // recognised.
    QCOMPARE(_nGetNumFromLocal(mWords, ""), -1);
    QCOMPARE(_nGetNumFromLocalWeekday(mWords, "Monday"), 1);
    QCOMPARE(_nGetNumFromLocalWeekday(mWords, "SUNDAY"), 7);
    // A weekday must be written in full. For weekdays -1 means no match, since valid numbers start
    // at 1.
    QCOMPARE(_nGetNumFromLocalWeekday(mWords, "Mon"), -1);
    QCOMPARE(_nGetNumFromLocalWeekday(mZhWords, "星期三"), 3);
    QCOMPARE(_nGetNumFromLocal(mZhWords, "第二"), 2);
}

// The first column holds the key of the unit and not its word, so chineseWords can look it up in
// either language.
void TestRecurrence::chineseWords_data() {
    QTest::addColumn<QString>("unitKey");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("expected");
    QTest::newRow("daily") << "gDays"
                           << "09:00"
                           << "2026-06-08 10:00:00"
                           << "2026-06-09 09:00:00";
    QTest::newRow("weekly Monday") << "gWeeks"
                                   << "星期一,09:00"
                                   << "2026-06-06 12:00:00"
                                   << "2026-06-08 09:00:00";
    // Ordinal and weekday are separated by a blank, as in English. The dates match the English
    // fifth Friday row, so only the words differ.
    QTest::newRow("monthly fifth Friday") << "gMonths"
                                          << "第五 星期五,09:00"
                                          << "2026-02-01 00:00:00"
                                          << "2026-05-29 09:00:00";
    QTest::newRow("monthly last day") << "gMonths"
                                      << "最后 日,09:00"
                                      << "2026-02-01 00:00:00"
                                      << "2026-02-28 09:00:00";
    // The month stays a number before the slash; only the day part uses words. The Sundays of
    // March 2026 end with the 29th.
    QTest::newRow("yearly last Sunday of March") << "gYears"
                                                 << "3/最后 星期日,08:00"
                                                 << "2026-01-01 00:00:00"
                                                 << "2026-03-29 08:00:00";
    // The unit is the Chinese word and is recognised, but Monday is not among the Chinese
    // weekdays. The rule has no usable pair and the result is empty.
    QTest::newRow("English words mean nothing here") << "gWeeks"
                                                     << "Monday,09:00"
                                                     << "2026-06-06 12:00:00"
                                                     << "";
}

void TestRecurrence::chineseWords() {
    QFETCH(QString, unitKey);
    QFETCH(QString, desc);
    QFETCH(QString, start);
    QFETCH(QString, expected);
    // Stored units are words of the installation's language, so the key is turned into the Chinese
    // word before the search.
    const QString unit = mZh->ctx().w(unitKey);
    QCOMPARE(
        _tCalCyc(mZhWords, dt(start), 1, unit, desc, desc, desc, desc, dt(start), true).toStorage(),
        expected);
    // The English unit word is no unit in Chinese: the search returns its start.
    QCOMPARE(_tCalCyc(mZhWords, dt(start), 1, mEn->ctx().w(unitKey), desc, desc, desc, desc,
                      dt(start), true),
             dt(start));
}

QTEST_GUILESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
