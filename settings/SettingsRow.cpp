/*
 * Holds a table row as two parallel vectors, columns and values, with the same index in both.
 * columnsOf() reads the column list once, and rows are built on copies of it. Each value passes
 * through normalised() on the way in, from the record or from set(), and operator== relies on
 * that.
 */
#include "settings/SettingsRow.h"

#include "core/base/UserError.h"
#include "core/storage/Database.h"

namespace ormbel {

SettingsRow::Columns SettingsRow::columnsOf(Database& db, const QString& table) {
    Columns out;
    for (const auto& r : db.rows(
             QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table})) {
        const QString type = r.value(QStringLiteral("type")).toString().toUpper();
        Kind kind = Kind::Text;
        // INT is tested first, as in SQLite's own affinity rules: BIGINT is Integer, and so is
        // FLOATING POINT, because POINT contains INT. A type matching none of the words, such as
        // VARCHAR, stays Text.
        if (type.contains(QLatin1String("INT")))
            kind = Kind::Integer;
        else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
                 type.contains(QLatin1String("DOUB")))
            kind = Kind::Real;
        out.push_back({r.value(QStringLiteral("name")).toString(), kind});
    }
    // SQLite reports an unknown table here as no rows, not as an error, so the empty list is the
    // only sign of it.
    if (out.empty())
        throw ProgramError(QStringLiteral("Table %1 is missing").arg(table));
    return out;
}

SettingsRow::SettingsRow(const Columns& columns, const QVariantMap& record) : mColumns(columns) {
    mValues.reserve(columns.size());
    for (const Column& c : columns)
        mValues.push_back(normalised(c.kind, record.value(c.name)));
}

int SettingsRow::indexOf(const QString& column) const {
    for (size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw ProgramError(QStringLiteral("Settings have no column %1").arg(column));
}

QVariant SettingsRow::value(const QString& column) const {
    return mValues[indexOf(column)];
}

void SettingsRow::set(const QString& column, const QVariant& value) {
    const int i = indexOf(column);
    mValues[i] = normalised(mColumns[i].kind, value);
}

// The keys carry the column names as the table declares them, whatever case the exceptions are
// written in.
QVariantMap SettingsRow::toMap(const QStringList& except) const {
    QVariantMap out;
    for (size_t i = 0; i < mColumns.size(); ++i)
        if (!except.contains(mColumns[i].name, Qt::CaseInsensitive))
            out.insert(mColumns[i].name, mValues[i]);
    return out;
}

// Columns are compared by position, with their names matched exactly, so both rows should come
// from the same column list.
bool SettingsRow::operator==(const SettingsRow& other) const {
    if (mColumns.size() != other.mColumns.size())
        return false;
    for (size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i].name != other.mColumns[i].name || mValues[i] != other.mValues[i])
            return false;
    return true;
}

// Empty values (NULL from an older file) read as 0 or empty text, as the columns default.
QVariant SettingsRow::normalised(Kind kind, const QVariant& v) {
    switch (kind) {
    case Kind::Integer:
        // The fixed type makes 1, true and "1" all the same stored value; text that isn't a number
        // becomes 0.
        return QVariant::fromValue<qlonglong>(v.isNull() ? 0 : v.toLongLong());
    case Kind::Real:
        return QVariant::fromValue<double>(v.isNull() ? 0.0 : v.toDouble());
    case Kind::Text:
        break;
    }
    return QVariant::fromValue<QString>(v.isNull() ? QStringLiteral("") : v.toString());
}

} // namespace ormbel
