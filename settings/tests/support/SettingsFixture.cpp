/*
 * Builds a test installation around one signed-in user and gives tests direct SQL access to its
 * rows. factory() reads through row(), which ends the program unless exactly one row matches, so a
 * wrong WHERE clause cannot pass unnoticed.
 */
#include "SettingsFixture.h"

#include "core/storage/Database.h"

#include <QTest>

namespace ormbel::testing {

SettingsFixture::SettingsFixture(const QString& user) {
    state.gcUserName = user;
    // The context keeps only a pointer to this member. mInst is declared last in the class and so
    // destroyed first, before the entry it points to.
    ctx().autostart = &autostart;
    mInst.addUser(user);
}

QVariantMap SettingsFixture::row(const QString& table, const QString& where,
                                 const QVariantList& binds) {
    // Both parts go into one arg() call, so a percent sign followed by a digit inside the WHERE
    // text is not taken as another placeholder.
    const auto rows =
        db().rows(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where), binds);
    if (rows.size() != 1)
        qFatal("expected one %s row for %s, found %d", qPrintable(table), qPrintable(where),
               int(rows.size()));
    return rows.front();
}

QVariantMap SettingsFixture::factory() {
    return row(QStringLiteral("\"option\""), QStringLiteral("norm(user) = '-=FACTORY=-'"));
}

void SettingsFixture::setFactory(const QVariantMap& values) {
    // A column name cannot be a bound parameter, so it is quoted into the statement, while the
    // value is bound.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        db().exec(QStringLiteral("UPDATE \"option\" SET %1 = ? WHERE norm(user) = '-=FACTORY=-'")
                      .arg(quoteIdent(it.key())),
                  {it.value()});
}

} // namespace ormbel::testing
