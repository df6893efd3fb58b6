/*
 * Reads and writes the user rows of opass, by normalised name or by passid. New passwords are
 * written in the stored form that Passwords makes, and check compares typed text with that form.
 * For a sign-in the order is find, check, then upgrade, because upgrade stores the typed text
 * without checking it again.
 */
#include "core/windows/UserAccounts.h"

#include "core/base/Names.h"
#include "core/base/Passwords.h"
#include "core/storage/Database.h"
#include "core/storage/Installation.h"

namespace ormbel {
namespace {
UserRow toRow(const QVariantMap& r) {
    return {r.value(QStringLiteral("passid")).toLongLong(),
            r.value(QStringLiteral("user")).toString(),
            r.value(QStringLiteral("realname")).toString(),
            r.value(QStringLiteral("password")).toString()};
}
} // namespace

std::optional<UserRow> UserAccounts::find(const QString& name) {
    const QString wanted = normName(name);
    // A blank name and the option template's name give no user, even if opass holds such a row.
    if (wanted.isEmpty() || wanted == normName(QLatin1String(Installation::factoryUser())))
        return std::nullopt;
    const auto rows =
        mDb.rows(QStringLiteral("SELECT * FROM opass WHERE norm(user) = ? ORDER BY passid LIMIT 1"),
                 {wanted});
    if (rows.empty())
        return std::nullopt;
    return toRow(rows.front());
}

std::optional<UserRow> UserAccounts::findById(qint64 passid) {
    const auto rows = mDb.rows(QStringLiteral("SELECT * FROM opass WHERE passid = ?"), {passid});
    if (rows.empty())
        return std::nullopt;
    return toRow(rows.front());
}

QStringList UserAccounts::users() {
    QStringList out;
    for (const auto& r : mDb.rows(QStringLiteral("SELECT user FROM opass ORDER BY passid")))
        out << r.value(QStringLiteral("user")).toString();
    return out;
}

// A blank name comes back as free, since find gives nothing for it; callers have to rule it out
// themselves.
bool UserAccounts::taken(const QString& name) {
    return sameName(name, QLatin1String(Installation::factoryUser())) || find(name).has_value();
}

qint64 UserAccounts::add(const QString& user, const QString& realname, const QString& password) {
    return mDb.insert(QStringLiteral("opass"),
                      {{QStringLiteral("user"), trimBlanks(user)},
                       {QStringLiteral("realname"), trimBlanks(realname)},
                       {QStringLiteral("password"), Passwords::storedForm(password)}});
}

// The password is replaced on every call, so an empty one is stored as the new password and does
// not mean "keep the old one".
void UserAccounts::change(qint64 passid, const QString& realname, const QString& password) {
    mDb.exec(QStringLiteral("UPDATE opass SET realname = ?, password = ? WHERE passid = ?"),
             {trimBlanks(realname), Passwords::storedForm(password), passid});
}

void UserAccounts::remove(qint64 passid) {
    mDb.exec(QStringLiteral("DELETE FROM opass WHERE passid = ?"), {passid});
}

bool UserAccounts::check(const UserRow& row, const QString& typed) {
    return Passwords::check(row.password, typed);
}

void UserAccounts::upgrade(const UserRow& row, const QString& typed) {
    if (!Passwords::isLegacy(row.password))
        return;
    // Matching the old stored form as well means that a password changed since the row was read is
    // left alone, not overwritten with the earlier one.
    mDb.exec(QStringLiteral("UPDATE opass SET password = ? WHERE passid = ? AND password = ?"),
             {Passwords::storedForm(typed), row.passid, row.password});
}

} // namespace ormbel
