#pragma once
// One settings row held in memory with every column of its table, values normalised to the
// column's declared type so that a copy compares equal to the stored row exactly when every
// column holds the same value (an int and a 0/1 flag, a bool and a number never differ by type).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace ormbel {

class Database;

class SettingsRow {
public:
    enum class Kind { Integer, Real, Text };
    struct Column {
        QString name;
        Kind kind = Kind::Text;
    };
    using Columns = std::vector<Column>;

    // The table's columns in their declared order.
    static Columns columnsOf(Database& db, const QString& table);

    SettingsRow() = default;
    // A row read from the table; columns missing from the record take their empty value.
    SettingsRow(const Columns& columns, const QVariantMap& record);

    // Column names compare without regard to case, like SQL's. An unknown column is a
    // ProgramError: every caller names columns of our own schema.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    qint64 number(const QString& column) const { return value(column).toLongLong(); }
    bool flag(const QString& column) const { return number(column) != 0; }
    void set(const QString& column, const QVariant& value);

    const Columns& columns() const { return mColumns; }
    // Name → value of every column but the listed ones.
    QVariantMap toMap(const QStringList& except = {}) const;

    bool operator==(const SettingsRow& other) const;

private:
    int indexOf(const QString& column) const;
    static QVariant normalised(Kind kind, const QVariant& v);

    Columns mColumns;
    std::vector<QVariant> mValues;
};

} // namespace ormbel
