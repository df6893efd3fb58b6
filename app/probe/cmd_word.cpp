// word KEY [LANGUAGE] [--home DIR]: the caption of a language word.
#include "ProbeCommand.h"

#include "core/base/Names.h"
#include "core/base/UserError.h"
#include "core/storage/LanguageTable.h"
#include "core/storage/Paths.h"

#include <QFileInfo>

namespace ormbel::probe {
namespace {

// KEY is a word's name ("gAttention", the table's key with a leading g) or the key itself.
const LanguageRow* findWord(const std::vector<LanguageRow>& rows, const QString& key) {
    const QString wanted = normName(key);
    // The reading with a leading g goes first: "gAttention" is looked up without its first letter.
    // A key that itself begins with g is found by the second loop, unless its remainder is also a
    // key.
    if (wanted.startsWith(QLatin1Char('G')))
        for (const auto& r : rows)
            if (normName(r.lname) == wanted.mid(1))
                return &r;
    for (const auto& r : rows)
        if (normName(r.lname) == wanted)
            return &r;
    return nullptr;
}

// Returns 2 for wrong arguments and 1 when the table or the word is missing or reading throws.
int word(const QStringList& args, QTextStream& out, QTextStream& err) {
    // Naming --home here keeps its folder from being counted as KEY or LANGUAGE.
    const QStringList pos = positional(args, {QStringLiteral("--home")});
    if (pos.isEmpty() || pos.size() > 2)
        return usageError(err, "word KEY [LANGUAGE] [--home DIR]");
    const QString home = homeOption(args);
    const QString language = pos.size() > 1 ? pos.at(1) : QStringLiteral("english");
    const QString path = LanguageTable::pathFor(Paths{home}.languageDir(), language);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        err << "no language table " << language << " in " << Paths{home}.languageDir() << "\n";
        return 1;
    }
    try {
        // findWord() returns a pointer into this vector, so rows must stay alive and unchanged
        // until the caption is printed.
        const auto rows = LanguageTable::readFile(path);
        const LanguageRow* row = findWord(rows, pos.at(0));
        if (!row) {
            err << "no word " << pos.at(0) << " in " << language << "\n";
            return 1;
        }
        out << row->lcaption.trimmed() << "\n";
        return 0;
    } catch (const ProgramError& e) {
        err << e.text() << "\n";
        return 1;
    }
}

} // namespace

// Stands inside the namespace, so the plain name word reaches the function.
ORMBEL_PROBE_COMMAND(word, "word", "word KEY [LANGUAGE] [--home DIR]   caption of a language word",
                     word);

} // namespace ormbel::probe
