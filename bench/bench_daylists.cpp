// The Today, Tomorrow and Lost lists of one user with 10,000 events, 1,000 of them recurring
// (minute and hour rules started years ago among them): the whole build from rows in memory,
// the build with its table read, and the occurrence expansion against the literal walk from
// each starttime (one search per occurrence), with the ratio printed at the end.
#include "EngineFixture.h"
#include "core/storage/Database.h"
#include "reminders/daylists/DayLists.h"
#include "reminders/engine/StatusLines.h"

#include "RatioReporter.h"
#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace ormbel;
using namespace ormbel::reminders;
using Fixture = ormbel::reminders::testing::EngineFixture;

namespace {

const QString kUser = QStringLiteral("Anna");

// One set of data serves all the benchmarks, with now fixed so that each run builds the same
// lists. The rules are parsed ahead, which keeps parsing out of the expansion timings.
struct Data {
    std::unique_ptr<Fixture> fixture;
    std::vector<ReminderRow> rows;
    DateTime now;
    std::vector<std::pair<RecurrenceRule, ReminderRow>> rules; // the recurring rows, parsed
};

// unit indexes the recurrence words: 0 minutes, 1 hours, 2 days, 3 weeks, 4 months, 5 years. For 0
// and 1 desc would land in yeardesc, so the calls for those units pass it empty.
ReminderRow recurringRow(const Fixture& f, int unit, int every, const QString& desc,
                         const DateTime& start, const DateTime& now) {
    ReminderRow r = f.oneTime(kUser, start,
                              f.userLine(kUser, f.words.st.waiting) +
                                  f.mailLine("Dora", "dora@x.com", f.words.st.waiting));
    r.recurrence = f.words.rec.units[unit];
    r.every = every;
    r.starttime = start;
    (unit == 2 ? r.daydesc : unit == 3 ? r.weekdesc : unit == 4 ? r.monthdesc : r.yeardesc) = desc;
    // Parsed only once the description is in place, then searched from now, so nexttime is the
    // occurrence due at the fixed moment and not the first one after start.
    r.nexttime = RecurrenceRule::parse(f.words.rec, every, r.recurrence, r.daydesc, r.weekdesc,
                                       r.monthdesc, r.yeardesc)
                     .next(start, now, true);
    return r;
}

std::unique_ptr<Data> gData;

// Dereferences without a check, so it may be called only after main() has assigned gData and
// before it resets it.
Data& data() {
    return *gData;
}

// Writes the events to the fixture's database in one transaction, then selects them after the
// commit, so that rows and rules hold what the table returns.
std::unique_ptr<Data> makeData() {
    {
        auto made = std::make_unique<Data>();
        Data& x = *made;
        x.fixture = std::make_unique<Fixture>();
        auto& f = *x.fixture;
        x.now = DateTime::fromParts(2026, 3, 10, 12, 0, 0);
        f.inst.clock().set(x.now);
        Database& db = f.db();
        Transaction tx(db);
        // 9,000 one-time events every 3 h 53 min around now, the past ones mostly done.
        for (int i = 0; i < 9000; ++i) {
            // Event 4500 falls exactly on now; event 0 lies 4500 * 13980 s, about 728 days, before
            // it.
            const DateTime t = x.now.addSecs((i - 4500) * 13980LL);
            ReminderRow r = f.oneTime(kUser, t, f.userLine(kUser, f.words.st.waiting));
            // Of the 4,500 past events those with i divisible by 10 stay open, 450 in all.
            r.finished = t < x.now && i % 10 != 0;
            f.add(r);
        }
        // 1,000 recurring events.
        const DateTime longAgo = DateTime::fromParts(2021, 5, 17, 8, 13, 0);
        const QStringList days = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};
        for (int i = 0; i < 1000; ++i) {
            // Each start is a day and 61 seconds later than the one before, which varies the time
            // of day too. The last, i = 999, is 11 February 2024 at 01:08:39, still well before
            // now.
            const DateTime start = longAgo.addDays(i % 1500).addSecs(i * 61);
            ReminderRow r;
            // The bands give 5 minute, 45 hour, 450 day, 300 week, 150 month and 50 year rules.
            // For example, i = 500 gives "Thursday,09:00,Sunday,18:00" and i = 950 gives
            // "3/27,07:45". Days of the month stop at 28, so each month has them.
            if (i < 5)
                r = recurringRow(f, 0, 1 + 7 * i, {}, start, x.now); // minute rules
            else if (i < 50)
                r = recurringRow(f, 1, 1 + i % 5, {}, start, x.now); // hour rules
            else if (i < 500)
                r = recurringRow(f, 2, 1 + i % 3, QStringLiteral("08:30,12:15,19:00"), start,
                                 x.now);
            else if (i < 800)
                r = recurringRow(f, 3, 1 + i % 2,
                                 days[i % 7] + ",09:00," + days[(i + 3) % 7] + ",18:00", start,
                                 x.now);
            else if (i < 950)
                r = recurringRow(f, 4, 1 + i % 4,
                                 QStringLiteral("%1,10:00,Last Friday,17:00").arg(1 + i % 28),
                                 start, x.now);
            else
                r = recurringRow(f, 5, 1,
                                 QStringLiteral("%1/%2,07:45").arg(1 + i % 12).arg(1 + i % 28),
                                 start, x.now);
            f.add(r);
        }
        tx.commit();
        x.rows = ReminderTable::select(db);
        for (const ReminderRow& r : x.rows)
            if (!r.recurrence.isEmpty())
                x.rules.emplace_back(RecurrenceRule::parse(f.words.rec, r.every, r.recurrence,
                                                           r.daydesc, r.weekdesc, r.monthdesc,
                                                           r.yeardesc),
                                     r);
        return made;
    }
}

// The walk from starttime, one search per occurrence, as the month model walks.
std::vector<DateTime> walkFromStart(const RecurrenceRule& rule, const ReminderRow& r,
                                    const DateTime& from, const DateTime& to) {
    std::vector<DateTime> out;
    // Occurrences before from are walked through one by one: a one-minute rule from May 2021 takes
    // about 2.5 million steps to reach March 2026. The end to is exclusive, endtime is inclusive,
    // and an empty endtime sets no limit.
    for (DateTime t = rule.next(r.starttime, r.starttime, true); t.isValid() && t < to;) {
        if (t >= from && (r.endtime.isEmpty() || t <= r.endtime))
            out.push_back(t);
        // Asking again from t itself would find t once more, so the search resumes one second
        // later.
        const DateTime after = t.addSecs(1);
        t = rule.next(after, after, true);
    }
    return out;
}

std::size_t expandFast() {
    const Data& d = data();
    // The window is today and tomorrow: from 10 March 2026 00:00 up to, but not including, 12
    // March 00:00.
    const DateTime from = d.now.startOfDay(), to = from.addDays(2);
    std::size_t n = 0;
    for (const auto& [rule, r] : d.rules)
        n += occurrencesIn(rule, r.starttime, from, to, r.endtime).size();
    return n;
}

std::size_t expandLiteral() {
    const Data& d = data();
    const DateTime from = d.now.startOfDay(), to = from.addDays(2);
    std::size_t n = 0;
    for (const auto& [rule, r] : d.rules)
        n += walkFromStart(rule, r, from, to).size();
    return n;
}

void benchBuild(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDayLists(d.rows, d.fixture->words, kUser, d.now));
}

void benchWithTable(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(_vRefreshRmdSum(d.fixture->db(), d.fixture->words, kUser, d.now));
}

void benchExpandFast(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(expandFast());
}

void benchExpandLiteral(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(expandLiteral());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gData = makeData();
    const Data& d = data();
    // Both expansions must agree on every rule before anything is timed, since a ratio between
    // unequal results would mean nothing.
    for (const auto& [rule, r] : d.rules) {
        const DateTime from = d.now.startOfDay(), to = from.addDays(2);
        if (occurrencesIn(rule, r.starttime, from, to, r.endtime) !=
            walkFromStart(rule, r, from, to)) {
            std::fprintf(stderr, "event %lld: the expansions disagree\n",
                         static_cast<long long>(r.rmdid));
            return 1;
        }
    }
    const DayLists lists = buildDayLists(d.rows, d.fixture->words, kUser, d.now);
    std::printf("%zu events, %zu recurring, %zu read: Today %zu rows, Tomorrow %zu, Lost %zu\n",
                d.rows.size(), d.rules.size(),
                dayListCandidates(d.fixture->db(), kUser, d.now).size(), lists.today.size(),
                lists.tomorrow.size(), lists.lost.size());

    benchmark::RegisterBenchmark("day lists/build from rows", benchBuild)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("day lists/build with table read", benchWithTable)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("expansion/fast", benchExpandFast)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("expansion/literal walk", benchExpandLiteral)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys must equal the names registered above. operator[] yields 0 for a benchmark that a
    // filter left out, and the check below then drops the ratio.
    const double fast = reporter.times["expansion/fast"];
    const double literal = reporter.times["expansion/literal walk"];
    if (fast > 0 && literal > 0)
        std::printf("\nexpansion: literal walk / fast = %.0f\n", literal / fast);
    benchmark::Shutdown();
    gData.reset(); // the database closes while Qt is still up
    return 0;
}
