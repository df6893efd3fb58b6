// calcyc: the next occurrence of a recurrence rule, as the program computes it.
#include "ProbeCommand.h"

#include "core/base/LanguageWords.h"
#include "core/base/UserError.h"
#include "core/storage/LanguageTable.h"
#include "reminders/engine/Recurrence.h"

#include <QDir>

namespace ormbel::probe {
namespace {

// Exits with 2 for unusable arguments or an unknown unit word, 1 when a ProgramError is thrown and
// 0 once a result is printed.
int calcyc(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString home = homeOption(args);
    const QString language = option(args, QStringLiteral("--language"), QStringLiteral("english"));
    // An absent option gives an empty string, which fromStorage() turns into a default DateTime,
    // so one check below covers absent and malformed times alike.
    const DateTime start = DateTime::fromStorage(option(args, QStringLiteral("--start")));
    const DateTime ref = DateTime::fromStorage(option(args, QStringLiteral("--ref")));
    // toInt() returns 0 for text that isn't a number; the flag tells that from a typed 0, which
    // passes.
    bool everyOk = false;
    const int every = option(args, QStringLiteral("--every")).toInt(&everyOk);
    const QString unitKey = option(args, QStringLiteral("--unit"));
    if (start.isEmpty() || ref.isEmpty() || !everyOk || unitKey.isEmpty()) {
        err << "calcyc: --start and --ref take YYYY-MM-DD HH:MM:SS, --every a number, --unit a "
               "word name such as gDays\n";
        return 2;
    }
    const QString path = LanguageTable::pathFor(QDir(home).filePath("language"), language);
    try {
        const LanguageWords words = LanguageWords::loadFile(path);
        // The search is handed the language's own word for the unit, so the key has to exist in
        // the loaded table first.
        if (!words.has(unitKey)) {
            err << "calcyc: no word " << unitKey << " in " << path << "\n";
            return 2;
        }
        const DateTime result = reminders::_tCalCyc(
            reminders::RecurrenceWords::from(words), start, every, words.word(unitKey),
            option(args, QStringLiteral("--day")), option(args, QStringLiteral("--week")),
            option(args, QStringLiteral("--month")), option(args, QStringLiteral("--year")), ref,
            hasFlag(args, QStringLiteral("--include")));
        // An invalid result prints as an empty line and still exits with 0.
        out << result.toStorage() << "\n";
        return 0;
    } catch (const ProgramError& e) {
        err << "calcyc: " << e.text() << "\n";
        return 1;
    }
}

} // namespace
} // namespace ormbel::probe

ORMBEL_PROBE_COMMAND(calcyc, "calcyc",
                     "calcyc --start T --every N --unit KEY [--day D] [--week W] [--month M] "
                     "[--year Y] --ref T [--include] [--home DIR] [--language NAME]",
                     ormbel::probe::calcyc);
