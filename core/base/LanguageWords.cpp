/*
 * Keeps captions in a hash and fills it from the rows of a language table file. Lookups and
 * inserts normalize the name in the same way, so " gattention" and "GATTENTION" reach one entry. A
 * new way in must do so too, or its words won't be found.
 */
#include "core/base/LanguageWords.h"

#include "core/base/Names.h"
#include "core/base/UserError.h"
#include "core/storage/Database.h"
#include "core/storage/LanguageTable.h"

namespace ormbel {

QString LanguageWords::word(const QString& name) const {
    const auto it = mWords.constFind(name.trimmed().toUpper());
    if (it == mWords.constEnd())
        throw ProgramError(QStringLiteral("Variable '%1' is not found").arg(name.trimmed()));
    return it.value();
}

bool LanguageWords::has(const QString& name) const {
    return mWords.contains(name.trimmed().toUpper());
}

void LanguageWords::set(const QString& name, const QString& caption) {
    mWords.insert(name.trimmed().toUpper(), caption.trimmed());
}

LanguageWords LanguageWords::loadFile(const QString& path) {
    const auto rows = LanguageTable::readFile(path);
    LanguageWords words;
    // The order matters: set() overwrites, so where both tags supply the same name, the
    // "ORMBELMAIN," caption wins.
    for (const char* tag : {"SENDMAIL,", "ORMBELMAIN,"}) {
        for (const auto& row : rows) {
            if (normName(row.projname).contains(QLatin1String(tag)))
                words.set(QLatin1Char('g') + row.lname.trimmed(), row.lcaption);
        }
    }
    return words;
}

} // namespace ormbel
