// The recurrence search: the program's search against the step-by-step one on the same rules,
// with the ratio of their times printed at the end.
#include "LiteralCalCyc.h"
#include "core/base/LanguageWords.h"
#include "core/storage/LanguageTable.h"
#include "reminders/engine/Recurrence.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace ormbel;
using namespace ormbel::reminders;

namespace {

const RecurrenceWords& words() {
    static const RecurrenceWords w = [] {
        LanguageWords lw;
        for (const LanguageRow& row :
             LanguageTable::parseTsv(QStringLiteral(ORMBEL_DATA_DIR "/language/english.tsv")))
            lw.set(QLatin1Char('g') + row.lname, row.lcaption);
        return RecurrenceWords::from(lw);
    }();
    return w;
}

struct Case {
    const char* name;
    int every;
    QString unit;
    QString desc;
    DateTime start;
    DateTime ref;
    bool include;
};

// Built on first use: date-times need the calendar set up, which static tables can't rely on.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // A minute rule rolled over ten years after its start: 5.2 million steps.
        {"ten-year minute rule", 1, "Minutes", "", DateTime::fromParts(2016, 1, 1, 0, 0, 1),
         DateTime::fromParts(2026, 1, 1, 0, 0, 30), false},
        // 29 February every year, across the 2100 gap, from a start a century back.
        {"yearly 29 February", 1, "Years", "2/29,09:00", DateTime::fromParts(1904, 2, 29, 9, 0, 1),
         DateTime::fromParts(2100, 1, 1), false},
        // The fifth Friday of every month, from a start 26 years back.
        {"monthly fifth Friday", 1, "Months", "Fifth Friday,09:00", DateTime::fromParts(2000, 1, 1),
         DateTime::fromParts(2026, 3, 10, 9, 0, 0), true},
    };
    return all;
}

DateTime fast(const Case& c) {
    return _tCalCyc(words(), c.start, c.every, c.unit, c.desc, c.desc, c.desc, c.desc, c.ref,
                    c.include);
}

DateTime literal(const Case& c) {
    return testing::literalCalCyc(words(), c.start, c.every, c.unit, c.desc, c.desc, c.desc, c.desc,
                                  c.ref, c.include);
}

void benchFast(benchmark::State& state, const Case* c) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fast(*c));
}

void benchLiteral(benchmark::State& state, const Case* c) {
    for (auto _ : state)
        benchmark::DoNotOptimize(literal(*c));
}

} // namespace

int main(int argc, char** argv) {
    for (const Case& c : cases()) {
        if (fast(c) != literal(c)) {
            std::fprintf(stderr, "%s: the searches disagree (%s against %s)\n", c.name,
                         qPrintable(fast(c).toStorage()), qPrintable(literal(c).toStorage()));
            return 1;
        }
        benchmark::RegisterBenchmark((std::string("fast/") + c.name).c_str(), benchFast, &c);
        benchmark::RegisterBenchmark((std::string("step-by-step/") + c.name).c_str(), benchLiteral,
                                     &c);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const Case& c : cases()) {
        const double f = reporter.times[std::string("fast/") + c.name];
        const double l = reporter.times[std::string("step-by-step/") + c.name];
        if (f > 0 && l > 0)
            std::printf("%-24s step-by-step / fast = %.0f (result %s)\n", c.name, l / f,
                        qPrintable(fast(c).toStorage()));
    }
    benchmark::Shutdown();
    return 0;
}
