#pragma once
// One SQLite connection with the program's settings: rollback journal, full sync, a busy wait,
// untrusted schema, and the registered function norm() that compares names the program's way.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace ormbel {

class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens (ReadWrite creates the file when missing). Throws ProgramError on failure.
    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return mPath; }
    QSqlDatabase& handle() { return mDb; }

    // Runs one statement with bound values; throws ProgramError on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    // Every row as a name → value map.
    std::vector<QVariantMap> rows(const QString& sql, const QVariantList& binds = {});
    // Inserts one row from a name → value map and returns its key.
    qint64 insert(const QString& table, const QVariantMap& values);

    bool hasTable(const QString& table);
    QStringList columns(const QString& table);
    // The change counter of a table; moves on every write from any connection.
    qint64 stamp(const QString& table);
    int userVersion();

private:
    void open(Mode mode);

    QString mPath;
    QString mName;
    QSqlDatabase mDb;
};

// Begins on construction; rolls back unless commit() was called. Nests by counting, so an
// inner scope joins the outer transaction.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& mDb;
    bool mDone = false;
};

// Quotes an identifier taken from our own tables (never from typed text).
QString quoteIdent(const QString& name);

} // namespace ormbel
