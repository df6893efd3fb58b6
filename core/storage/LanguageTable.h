#pragma once
// A language table file: language/<name>.sqlite with one table "language" whose rows, in table
// order, are the words of one language.
#include <QString>
#include <vector>

namespace ormbel {

class Database;

struct LanguageRow {
    QString lname;
    QString lcaption;
    QString needtrans;
    QString projname;
};

namespace LanguageTable {

inline QString tableName() { return QStringLiteral("language"); }

// The file of a language; the name must be a plain file name (no separators, no "..").
// Returns empty text when the name is not acceptable.
QString pathFor(const QString& languageDir, const QString& name);

std::vector<LanguageRow> read(Database& db);
// Opens the file read-only. Throws ProgramError when it is missing or no language table.
std::vector<LanguageRow> readFile(const QString& path);
void append(Database& db, const LanguageRow& row);

// Reads the source form: a header line "lname\tlcaption\tneedtrans\tprojname", then one row per
// line. Throws ProgramError on a malformed line.
std::vector<LanguageRow> parseTsv(const QString& tsvPath);
// Writes a fresh table file from rows, replacing any existing file atomically.
void writeFile(const QString& path, const std::vector<LanguageRow>& rows);

} // namespace LanguageTable
} // namespace ormbel
