#pragma once
// The signed-in user's own rows that the main window makes sure of at start: the option row
// (a copy of the template row "-=Factory=-") and the note row; and the developer wipe.
#include <QString>
#include <QVariantMap>
#include <optional>

namespace ormbel {

class Database;

namespace UserRows {

// The user's option row, copied from the template (every field but optid and user; user = the
// trimmed name) when missing. Nothing when neither the row nor a template exists.
std::optional<QVariantMap> ensureOption(Database& db, const QString& user);
// The user's note text; an empty note row is added when missing.
QString ensureNote(Database& db, const QString& user);
// Removes every row of reminder, contact, ErrorLog, note, sendlog and opass, every option row
// but the template (its user exactly "-=Factory=-" after trimming), and empties account's
// language and prelanguage. One transaction.
void wipeAll(Database& db);

} // namespace UserRows
} // namespace ormbel
