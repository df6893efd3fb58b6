#pragma once
// The program users in opass: lookups by name (trimmed, without regard to case), the user list,
// adding, changing and deleting a user. User names are unique without regard to case, and the
// option template's name is never a user's name.
#include <QString>
#include <QStringList>
#include <optional>

namespace ormbel {

class Database;

struct UserRow {
    qint64 passid = 0;
    QString user;
    QString realname;
    QString password; // the stored form
};

class UserAccounts {
public:
    explicit UserAccounts(Database& db) : mDb(db) {}

    std::optional<UserRow> find(const QString& name);
    std::optional<UserRow> findById(qint64 passid);
    // Every user in table order.
    QStringList users();
    // True when the name is taken (or is the option template's).
    bool taken(const QString& name);
    // Appends a user with the hash form of the password; returns its passid.
    qint64 add(const QString& user, const QString& realname, const QString& password);
    void change(qint64 passid, const QString& realname, const QString& password);
    void remove(qint64 passid);
    // The shared password check.
    static bool check(const UserRow& row, const QString& typed);
    // After a successful sign-in, a row still in the older form is rewritten as a hash.
    void upgrade(const UserRow& row, const QString& typed);

private:
    Database& mDb;
};

} // namespace ormbel
