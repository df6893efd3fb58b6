// The fast search against the step-by-step search on many generated rules: every unit, every 1
// to 3, short and long gaps, month ends, leap years and the turn of 2100.
#include "LiteralCalCyc.h"
#include "core/testing/TestInstallation.h"
#include "reminders/engine/Recurrence.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using ormbel::reminders::testing::literalCalCyc;
using ormbel::testing::TestInstallation;

namespace {

// One generated case. The single desc is handed to all four description parameters of both
// searches, so a case does not depend on which of them a unit reads.
struct Rule {
    QString unit;
    int every;
    QString desc;
    DateTime start;
    DateTime ref;
    bool include;

    QString describe() const {
        return QStringLiteral("%1 every %2 [%3] from %4 ref %5 %6")
            .arg(unit)
            .arg(every)
            .arg(desc, start.toStorage(), ref.toStorage(),
                 include ? QStringLiteral("include") : QStringLiteral("exclude"));
    }
};

// Draws rules from a seeded generator, so a run repeats exactly for the same seed. The picks share
// one stream: adding, dropping or moving a draw changes the rules that come after it. The words
// are held by reference and must outlive the generator.
class Generator {
public:
    Generator(quint32 seed, const RecurrenceWords& words) : mRng(seed), mWords(words) {}

    // Gives 0 to n - 1, so n must be above zero.
    int pick(int n) { return static_cast<int>(mRng.bounded(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // A stored word in a random letter case.
    QString anyCase(const QString& w) {
        switch (pick(3)) {
        case 0:
            return w.toUpper();
        case 1:
            return w.toLower();
        default:
            return w;
        }
    }

    QString time() {
        // About 8 in 100 items are blank. The next test applies to the remaining 92, so the odd
        // times below come out at about 4.6 in 100, not 5.
        if (chance(8))
            return QStringLiteral(" ");
        if (chance(5))
            return QStringList{"24:00", "9:60", "x", "12"}.at(pick(4));
        // Half of the ordinary times fall on the full hour, which makes equal times within one
        // list more likely.
        const int h = pick(24), m = chance(50) ? 0 : pick(60);
        // The unpadded form writes five past nine as 9:5, the padded one as 09:05; both searches
        // must read them alike.
        return chance(30) ? QStringLiteral("%1:%2").arg(h).arg(m)
                          : QString::asprintf("%02d:%02d", h, m);
    }

    QString weekday() {
        if (chance(4))
            return QStringLiteral("Funday");
        return anyCase(mWords.weekdays[static_cast<std::size_t>(pick(7))]);
    }

    QString daySpec() {
        // Of ten values, 0 to 4 give a day number, 5 gives the last day of the month, and 6 to 9
        // give an ordinal with a weekday. Half of the day numbers are drawn from 28 to 31, days
        // that some months lack.
        const int k = pick(10);
        if (k < 5)
            return QString::number(chance(50) ? 28 + pick(4) : 1 + pick(31));
        if (k == 5)
            return anyCase(mWords.last + QLatin1Char(' ') + mWords.day);
        const QString ord =
            chance(20) ? mWords.last : mWords.ordinals[static_cast<std::size_t>(pick(5))];
        return anyCase(ord) + QLatin1Char(' ') + weekday();
    }

    QString desc(Unit u) {
        QStringList items;
        // One to three entries, joined with commas and neither sorted nor cleared of duplicates.
        // For weeks, months and years an entry is a pair of day and time, so three entries give
        // six items. Minutes and hours add nothing and get an empty text.
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            switch (u) {
            case Unit::Days:
                items << time();
                break;
            case Unit::Weeks:
                items << weekday() << time();
                break;
            case Unit::Months:
                items << daySpec() << time();
                break;
            case Unit::Years: {
                // February comes up in about 45 of 100 entries: 40 directly, and a twelfth of the
                // other 60.
                const int month = chance(40) ? 2 : 1 + pick(12);
                QString spec = daySpec();
                // The day drawn above is replaced, not skipped, so the draw has been made either
                // way.
                if (month == 2 && chance(40))
                    spec = QStringLiteral("29");
                items << QStringLiteral("%1/%2").arg(month).arg(spec) << time();
                break;
            }
            default:
                break;
            }
        }
        return items.join(QLatin1Char(','));
    }

    DateTime instant() {
        // Plenty of month ends, 29 Februaries and the years around 2100.
        static const int kYears[] = {1996, 1999, 2000, 2023, 2024, 2025, 2026, 2028, 2096, 2099};
        const int y = chance(50) ? kYears[pick(10)] : 1995 + pick(40);
        const int m = 1 + pick(12);
        const int len = QDate(y, m, 1).daysInMonth();
        // Four in ten dates are one of the last three days of the month: with len 29 that is 27,
        // 28 or 29.
        const int d = chance(40) ? len - pick(3) : 1 + pick(len);
        const int sec = chance(30) ? 0 : pick(86400);
        return DateTime::fromDate(QDate(y, m, d), sec);
    }

    // The reference decides how far the search has to travel. One case in ten puts it up to 40
    // days before the start, one puts it exactly on the start, and the rest spread it over
    // maxGapDays after the start.
    Rule rule(Unit u, std::int64_t maxGapDays) {
        Rule r;
        // The units are numbered from 1, while the word array is indexed from 0.
        r.unit = anyCase(mWords.units[static_cast<std::size_t>(static_cast<int>(u) - 1)]);
        r.every = 1 + pick(3);
        r.desc = desc(u);
        r.start = instant();
        r.include = chance(50);
        const int kind = pick(10);
        // maxGapDays is 64 bits wide because the gap in seconds can pass the range of int: 36500
        // days are 3,153,600,000 seconds.
        if (kind == 0)
            r.ref = r.start.addSecs(-pick(86400 * 40)); // reference before the start
        else if (kind == 1)
            r.ref = r.start;
        else
            r.ref = r.start.addSecs(
                static_cast<std::int64_t>(mRng.bounded(static_cast<quint64>(maxGapDays * 86400))));
        return r;
    }

private:
    QRandomGenerator mRng;
    const RecurrenceWords& mWords;
};

} // namespace

// Both searches run through fast() and slow(), which take the same arguments, so a difference in
// results comes from the searches and not from the call.
class TestRecurrenceOracle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesTheStepByStepSearch_data();
    void matchesTheStepByStepSearch();
    void walksMatch_data();
    void walksMatch();
    void tenYearMinuteRule();

private:
    DateTime fast(const Rule& r, const DateTime& from, const DateTime& ref, bool include) const;
    DateTime slow(const Rule& r, const DateTime& from, const DateTime& ref, bool include) const;

    std::unique_ptr<TestInstallation> mInst;
    RecurrenceWords mWords;
};

// Runs once before the test functions, which all rely on mWords being filled, except that the
// words are not used to spell the unit in tenYearMinuteRule.
void TestRecurrenceOracle::initTestCase() {
    mInst = std::make_unique<TestInstallation>();
    mWords = RecurrenceWords::from(mInst->ctx().words);
}

DateTime TestRecurrenceOracle::fast(const Rule& r, const DateTime& from, const DateTime& ref,
                                    bool include) const {
    return _tCalCyc(mWords, from, r.every, r.unit, r.desc, r.desc, r.desc, r.desc, ref, include);
}

DateTime TestRecurrenceOracle::slow(const Rule& r, const DateTime& from, const DateTime& ref,
                                    bool include) const {
    return literalCalCyc(mWords, from, r.every, r.unit, r.desc, r.desc, r.desc, r.desc, ref,
                         include);
}

void TestRecurrenceOracle::matchesTheStepByStepSearch_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxGapDays");
    // Minute and hour oracles cost one pass per step, so their gaps stay shorter.
    QTest::newRow("minutes") << static_cast<int>(Unit::Minutes) << 300 << 200;
    QTest::newRow("hours") << static_cast<int>(Unit::Hours) << 400 << 3650;
    QTest::newRow("days") << static_cast<int>(Unit::Days) << 600 << 3650;
    QTest::newRow("weeks") << static_cast<int>(Unit::Weeks) << 600 << 3650;
    QTest::newRow("months") << static_cast<int>(Unit::Months) << 1000 << 7300;
    // 36500 days are about a hundred years, so starts from 1995 on can have references well past
    // 2100.
    QTest::newRow("years") << static_cast<int>(Unit::Years) << 1000 << 36500;
}

void TestRecurrenceOracle::matchesTheStepByStepSearch() {
    QFETCH(int, unit);
    QFETCH(int, count);
    QFETCH(int, maxGapDays);
    // Adding the unit to the seed gives each row its own sequence, which stays the same when
    // another row is run alone or its count changes.
    Generator gen(0x0b3e1u + static_cast<quint32>(unit), mWords);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const Rule r = gen.rule(static_cast<Unit>(unit), maxGapDays);
        const DateTime expected = slow(r, r.start, r.ref, r.include);
        const DateTime actual = fast(r, r.start, r.ref, r.include);
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("%1: fast %2, step by step %3")
                                 .arg(r.describe(), actual.toStorage(), expected.toStorage())));
        // Adds 1 for a valid result. Two searches that both find nothing also agree, so without
        // this count a generator of empty rules would pass.
        found += expected.isValid();
    }
    // The generator must mostly produce rules that have occurrences.
    QVERIFY2(found > count / 2, qPrintable(QString::number(found)));
}

void TestRecurrenceOracle::walksMatch_data() {
    QTest::addColumn<int>("unit");
    for (int u = static_cast<int>(Unit::Minutes); u <= static_cast<int>(Unit::Years); ++u)
        QTest::newRow(qPrintable(QStringLiteral("unit %1").arg(u))) << u;
}

void TestRecurrenceOracle::walksMatch() {
    // The month and day-list walks: each result plus one second is the next start.
    QFETCH(int, unit);
    Generator gen(0x5eedu + static_cast<quint32>(unit), mWords);
    for (int i = 0; i < 60; ++i) {
        // Just the start and the rule text are used here; the walk sets its own reference and
        // include flag.
        const Rule r = gen.rule(static_cast<Unit>(unit), 1);
        DateTime t = r.start;
        for (int step = 0; step < 40; ++step) {
            // The same instant serves as start and reference, with include set, so an occurrence
            // exactly at t counts. The added second then moves the walk past it.
            const DateTime expected = slow(r, t, t, true);
            QCOMPARE(fast(r, t, t, true), expected);
            // Both searches have agreed by now that there is no further occurrence, so the walk
            // ends early.
            if (expected.isEmpty())
                break;
            t = expected.addSecs(1);
        }
    }
}

// The span holds 3653 days, or 5,260,320 one-minute steps, a long way for the step-by-step search.
void TestRecurrenceOracle::tenYearMinuteRule() {
    Rule r{QStringLiteral("Minutes"),
           1,
           {},
           DateTime::fromParts(2016, 1, 1, 0, 0, 0),
           DateTime::fromParts(2026, 1, 1, 0, 0, 30),
           false};
    QCOMPARE(fast(r, r.start, r.ref, false), slow(r, r.start, r.ref, false));
    // Pins the answer without the oracle: from 00:00:30 the next full minute is 00:01:00.
    QCOMPARE(fast(r, r.start, r.ref, false), DateTime::fromParts(2026, 1, 1, 0, 1, 0));
}

QTEST_GUILESS_MAIN(TestRecurrenceOracle)
#include "tst_recurrence_oracle.moc"
