// The table layer: table order, change stamps, transactions, name comparison, refused files.
#include "core/base/Names.h"
#include "core/base/UserError.h"
#include "core/storage/Database.h"
#include "core/storage/Schema.h"
#include "core/testing/TestInstallation.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace ormbel;

// The note table must start empty for the exact row lists compared below, so each test that uses
// it builds its own TestInstallation.
class TestStorage : public QObject {
    Q_OBJECT

    static qint64 addNote(Database& db, const QString& user) {
        return db.insert(QStringLiteral("note"),
                         {{QStringLiteral("user"), user}, {QStringLiteral("note"), QString()}});
    }
    // Sorting by noteid gives the rows in the order they were added, as long as new keys keep
    // growing, which the first test checks.
    static QStringList users(Database& db) {
        QStringList out;
        for (const auto& r : db.rows(QStringLiteral("SELECT user FROM note ORDER BY noteid")))
            out << r.value(QStringLiteral("user")).toString();
        return out;
    }

private slots:
    void tableOrderNeverReusesKeys() {
        testing::TestInstallation inst;
        Database& db = inst.db();
        const qint64 a = addNote(db, QStringLiteral("a"));
        addNote(db, QStringLiteral("b"));
        const qint64 c = addNote(db, QStringLiteral("c"));
        // The row with the highest key is deleted on purpose: a plain SQLite rowid is the current
        // maximum plus one, so the next insert would get this number again and d would equal c.
        db.exec(QStringLiteral("DELETE FROM note WHERE noteid = ?"), {c});
        const qint64 d = addNote(db, QStringLiteral("d"));
        QVERIFY(d > c);
        // Rewriting the oldest row must not move it to the end: the order follows the key, not the
        // last write.
        db.exec(QStringLiteral("UPDATE note SET user = 'a2' WHERE noteid = ?"), {a});
        QCOMPARE(users(db), (QStringList{"a2", "b", "d"}));
    }

    void stampMovesOnWritesFromAnyConnection_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << "INSERT INTO reminder (user, subject) VALUES ('x', 'new')";
        QTest::newRow("update") << "UPDATE reminder SET subject = 'changed'";
        QTest::newRow("delete") << "DELETE FROM reminder";
    }
    void stampMovesOnWritesFromAnyConnection() {
        QFETCH(QString, sql);
        testing::TestInstallation inst;
        Database& db = inst.db();
        // UPDATE and DELETE need a row to act on; without this one they would change nothing and
        // the stamp would have no reason to move.
        db.insert(QStringLiteral("reminder"), {{QStringLiteral("user"), QStringLiteral("x")}});
        const qint64 before = db.stamp(QStringLiteral("reminder"));
        // Serves as the control: a write to reminder has to leave the stamp of note alone.
        const qint64 otherTable = db.stamp(QStringLiteral("note"));
        {
            // The write goes through a second connection, gone again before the stamp is read, so
            // db has to notice a change it did not make itself.
            Database second(inst.ctx().paths.database());
            second.exec(sql);
        }
        QVERIFY(db.stamp(QStringLiteral("reminder")) > before);
        QCOMPARE(db.stamp(QStringLiteral("note")), otherTable);
    }

    void uncommittedTransactionRollsBack() {
        testing::TestInstallation inst;
        Database& db = inst.db();
        addNote(db, QStringLiteral("kept"));
        // Taken after "kept" is stored, so the later comparison shows that the rollback also
        // undoes the stamp moves of the two lost inserts.
        const qint64 stamp = db.stamp(QStringLiteral("note"));
        try {
            Transaction tx(db);
            addNote(db, QStringLiteral("lost1"));
            addNote(db, QStringLiteral("lost2"));
            // Unwinding destroys tx before the handler is reached, and its destructor rolls back
            // because commit() was never called.
            throw ProgramError(QStringLiteral("failed half-way"));
        } catch (const ProgramError&) {
        }
        QCOMPARE(users(db), QStringList{"kept"});
        QCOMPARE(db.stamp(QStringLiteral("note")), stamp);
        // The connection is usable afterwards.
        Transaction tx(db);
        addNote(db, QStringLiteral("after"));
        tx.commit();
        QCOMPARE(users(db), (QStringList{"kept", "after"}));
    }

    // An inner scope that ends without commit() dooms the whole nest: the outer commit() throws,
    // and the outer row is lost together with the inner one.
    void failedInnerScopeSpoilsTheOuterCommit() {
        testing::TestInstallation inst;
        Database& db = inst.db();
        {
            Transaction outer(db);
            addNote(db, QStringLiteral("outer"));
            {
                Transaction inner(db);
                addNote(db, QStringLiteral("inner"));
            } // not committed
            QVERIFY_THROWS_EXCEPTION(ProgramError, outer.commit());
        }
        QVERIFY(users(db).isEmpty());
        // A fresh outermost scope commits normally, so the failure does not stick to the
        // connection.
        Transaction tx(db);
        addNote(db, QStringLiteral("later"));
        tx.commit();
        QCOMPARE(users(db), QStringList{"later"});
    }

    void nestedScopesCommitTogether() {
        testing::TestInstallation inst;
        Database& db = inst.db();
        {
            Transaction outer(db);
            {
                Transaction inner(db);
                addNote(db, QStringLiteral("inner"));
                inner.commit();
            }
            addNote(db, QStringLiteral("outer"));
            outer.commit();
        }
        // "inner" comes first because it was inserted first, although its scope was nested in the
        // other.
        QCOMPARE(users(db), (QStringList{"inner", "outer"}));
    }

    // The accented and Cyrillic rows would fail with SQLite's built-in upper(), which converts
    // ASCII letters only. The last row shows that only blanks are trimmed: "anna\r\n" keeps its
    // line break and so differs from "ANNA".
    void normComparesTrimmedUnicodeUpperCase_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("same");
        QTest::newRow("case and blanks") << " anna "
                                         << "ANNA" << true;
        QTest::newRow("accented") << "émile"
                                  << "ÉMILE" << true;
        QTest::newRow("cyrillic") << "мария"
                                  << "МАРИЯ" << true;
        QTest::newRow("different") << "anna"
                                   << "anne" << false;
        QTest::newRow("line break kept") << "anna\r\n"
                                         << "ANNA" << false;
    }
    void normComparesTrimmedUnicodeUpperCase() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, same);
        testing::TestInstallation inst;
        addNote(inst.db(), stored);
        // The stored name passes through the SQL function norm() and the typed one through
        // normName() in C++, so a match needs both to agree. With a single row in the table, n is
        // 0 or 1.
        const int n = inst.db()
                          .scalar(QStringLiteral("SELECT count(*) FROM note WHERE norm(user) = ?"),
                                  {normName(typed)})
                          .toInt();
        QCOMPARE(n == 1, same);
    }

    void foreignFileIsRefusedAndReleased() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("not-a-db.sqlite"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 200 lines of 31 bytes make 6200 bytes, well past the 100-byte header of an SQLite file,
        // so the file is refused for its content and not for being too short.
        f.write(QByteArray("just some text, not a database\n").repeated(200));
        f.close();
        // A constructor that throws gets no destructor call, so Database has to remove its Qt
        // connection name itself before throwing; a name left behind would raise this count.
        const int connections = QSqlDatabase::connectionNames().size();
        for (const auto mode : {Database::Mode::ReadOnly, Database::Mode::ReadWrite})
            QVERIFY_THROWS_EXCEPTION(ProgramError, Database(path, mode));
        QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
    }

    void ourSchemaIsRecognised() {
        testing::TestInstallation inst;
        QVERIFY(Schema::isOurs(inst.db()));
        QCOMPARE(inst.db().userVersion(), Schema::currentVersion());
        QTemporaryDir dir;
        Database other(dir.filePath(QStringLiteral("other.sqlite")));
        // A readable database that merely has tables, here one called account, must not pass for
        // ours.
        other.exec(QStringLiteral("CREATE TABLE account (x)"));
        QVERIFY(!Schema::isOurs(other));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
