/*
 * Finds a user's option and note rows by normalised name and adds them when they are missing, and
 * empties the program's tables for the developer wipe. A new option row starts as a copy of the
 * template row, so ensureOption gives nothing when it needs the template and there is none.
 */
#include "core/windows/UserRows.h"

#include "core/base/Names.h"
#include "core/storage/Database.h"
#include "core/storage/Installation.h"

namespace ormbel::UserRows {
namespace {
QString factory() {
    return QLatin1String(Installation::factoryUser());
}
} // namespace

std::optional<QVariantMap> ensureOption(Database& db, const QString& user) {
    const QString wanted = normName(user);
    // The template is never a user's row, whatever a user is called.
    if (wanted != normName(factory())) {
        auto rows = db.rows(QStringLiteral("SELECT * FROM option WHERE norm(user) = ? "
                                           "ORDER BY optid LIMIT 1"),
                            {wanted});
        if (!rows.empty())
            return rows.front();
    }
    auto templ =
        db.rows(QStringLiteral("SELECT * FROM option WHERE norm(user) = ? ORDER BY optid LIMIT 1"),
                {normName(factory())});
    if (templ.empty())
        return std::nullopt;
    QVariantMap copy = templ.front();
    // The template's key must not go into the insert, as the copy needs its own. The new key is
    // put into the map afterwards, so a created row reaches the caller with the same fields as a
    // found one.
    copy.remove(QStringLiteral("optid"));
    copy.insert(QStringLiteral("user"), trimBlanks(user));
    const qint64 id = db.insert(QStringLiteral("option"), copy);
    copy.insert(QStringLiteral("optid"), id);
    return copy;
}

QString ensureNote(Database& db, const QString& user) {
    // Both sides are normalised before comparing, so a row stored below with the name as given is
    // found again next time.
    const auto rows = db.rows(
        QStringLiteral("SELECT note FROM note WHERE norm(user) = ? ORDER BY noteid LIMIT 1"),
        {normName(user)});
    if (!rows.empty())
        return rows.front().value(QStringLiteral("note")).toString();
    db.insert(QStringLiteral("note"),
              {{QStringLiteral("user"), user}, {QStringLiteral("note"), QString()}});
    return {};
}

void wipeAll(Database& db) {
    Transaction tx(db);
    // A table name cannot be bound as a parameter, so it is quoted into the statement text.
    for (const char* table : {"reminder", "contact", "ErrorLog", "note", "sendlog", "opass"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdent(QLatin1String(table))));
    // Exact text on purpose: the wipe keeps only the template as shipped.
    db.exec(QStringLiteral("DELETE FROM option WHERE trim(user, ' ') <> ?"), {factory()});
    db.exec(QStringLiteral("UPDATE account SET language = '', prelanguage = '' WHERE accid = "
                           "(SELECT min(accid) FROM account)"));
    tx.commit();
}

} // namespace ormbel::UserRows
