#pragma once
// Automatic sign-in: the account row's autosignin names a program user, found without regard to
// case and surrounding blanks. The user is then signed in without a password; the name keeps its
// letters as the account row holds them.
#include <QString>
#include <optional>

namespace ormbel {

class Database;
struct SignInState;

class AutoSignIn {
public:
    explicit AutoSignIn(Database& db) : mDb(db) {}

    // The trimmed autosignin when opass has that user; nothing otherwise.
    std::optional<QString> user() const;
    // Signs the user in (gcUserName); false when there is no automatic sign-in.
    bool apply(SignInState& state) const;

private:
    Database& mDb;
};

} // namespace ormbel
