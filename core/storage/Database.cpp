#include "core/storage/Database.h"

#include "core/base/Names.h"
#include "core/base/UserError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>

namespace ormbel {
namespace {

QAtomicInt gConnectionCounter;
struct TxState {
    int depth = 0;
    bool poisoned = false; // an inner scope gave up: the outer one must not commit
};
QHash<QString, TxState>& depthByConnection() {
    static thread_local QHash<QString, TxState> state;
    return state;
}

void sqlNorm(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString norm = normName(QString::fromUtf16(text, bytes / 2));
    sqlite3_result_text16(ctx, norm.utf16(), static_cast<int>(norm.size() * 2), SQLITE_TRANSIENT);
}

void registerFunctions(QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw ProgramError(QStringLiteral("The database driver gives no SQLite handle"));
    sqlite3* handle = *static_cast<sqlite3* const*>(v.data());
    sqlite3_create_function_v2(handle, "norm", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sqlNorm, nullptr, nullptr, nullptr);
}

} // namespace

Database::Database(const QString& path, Mode mode) : mPath(path) {
    mName = QStringLiteral("ormbel-%1").arg(gConnectionCounter.fetchAndAddRelaxed(1));
    mDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
    try {
        open(mode);
    } catch (...) {
        // No destructor runs for a failed constructor: release the connection and the file here.
        mDb.close();
        mDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(mName);
        throw;
    }
}

void Database::open(Mode mode) {
    const QString& path = mPath;
    mDb.setDatabaseName(path);
    if (mode == Mode::ReadOnly) {
        if (!QFileInfo::exists(path))
            throw ProgramError(QStringLiteral("Can not open %1").arg(path));
        mDb.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    if (!mDb.open())
        throw ProgramError(QStringLiteral("Can not open %1: %2").arg(path, mDb.lastError().text()));
    registerFunctions(mDb);
    exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    if (mode == Mode::ReadWrite) {
        exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    // A file that is not a database at all fails here rather than at first use.
    exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

Database::~Database() {
    mDb.close();
    mDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(mName);
    depthByConnection().remove(mName);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery q(mDb);
    q.setForwardOnly(true); // rows are read once, in order; saves SQLite a cached copy
    if (!q.prepare(sql))
        throw ProgramError(QStringLiteral("SQL error: %1 [%2]").arg(q.lastError().text(), sql),
                           sql);
    // Text columns hold empty text, never NULL: a null QString binds as "".
    for (const QVariant& b : binds)
        q.addBindValue(b.typeId() == QMetaType::QString && b.toString().isNull()
                           ? QVariant(QStringLiteral(""))
                           : b);
    if (!q.exec())
        throw ProgramError(QStringLiteral("SQL error: %1 [%2]").arg(q.lastError().text(), sql),
                           sql);
    return q;
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = exec(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

std::vector<QVariantMap> Database::rows(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = exec(sql, binds);
    std::vector<QVariantMap> out;
    const QSqlRecord r = q.record();
    QStringList names;
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), q.value(i));
        out.push_back(std::move(row));
    }
    return out;
}

qint64 Database::insert(const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    QVariantList binds;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        names << quoteIdent(it.key());
        marks << QStringLiteral("?");
        binds << it.value();
    }
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoteIdent(table), names.join(','), marks.join(','));
    return exec(sql, binds).lastInsertId().toLongLong();
}

bool Database::hasTable(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                 "lower(name)=lower(?)"),
                  {table})
               .toInt() > 0;
}

QStringList Database::columns(const QString& table) {
    QStringList out;
    for (const auto& r : rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        out << r.value(QStringLiteral("name")).toString();
    return out;
}

qint64 Database::stamp(const QString& table) {
    return scalar(QStringLiteral("SELECT stamp FROM table_stamp WHERE tablename=?"), {table})
        .toLongLong();
}

int Database::userVersion() {
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

Transaction::Transaction(Database& db) : mDb(db) {
    TxState& st = depthByConnection()[db.handle().connectionName()];
    if (st.depth == 0) {
        mDb.exec(QStringLiteral("BEGIN IMMEDIATE"));
        st.poisoned = false;
    }
    ++st.depth;
}

Transaction::~Transaction() {
    if (mDone)
        return;
    TxState& st = depthByConnection()[mDb.handle().connectionName()];
    if (--st.depth == 0) {
        QSqlQuery q(mDb.handle());
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        st.poisoned = true;
    }
}

void Transaction::commit() {
    TxState& st = depthByConnection()[mDb.handle().connectionName()];
    mDone = true;
    if (st.depth == 1) {
        st.depth = 0;
        if (st.poisoned) {
            QSqlQuery q(mDb.handle());
            q.exec(QStringLiteral("ROLLBACK"));
            throw ProgramError(QStringLiteral("A nested change failed; nothing was written"));
        }
        try {
            mDb.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            QSqlQuery q(mDb.handle());
            q.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        return;
    }
    --st.depth;
}

QString quoteIdent(const QString& name) {
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace ormbel
