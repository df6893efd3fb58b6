/*
 * Reads the name from account, checks it against opass, and passes it to the sign-in state only
 * when both lookups succeed.
 */
#include "core/startup/AutoSignIn.h"

#include "core/base/Names.h"
#include "core/base/SignInState.h"
#include "core/storage/Database.h"

namespace ormbel {

std::optional<QString> AutoSignIn::user() const {
    const QString name = trimBlanks(
        mDb.scalar(QStringLiteral("SELECT autosignin FROM account ORDER BY accid LIMIT 1"))
            .toString());
    // Stop here on a blank name, or it could match an opass row whose user is blank too.
    if (name.isEmpty())
        return std::nullopt;
    const QVariant found = mDb.scalar(
        QStringLiteral("SELECT passid FROM opass WHERE norm(user) = ? ORDER BY passid LIMIT 1"),
        {normName(name)});
    if (!found.isValid())
        return std::nullopt;
    return name;
}

bool AutoSignIn::apply(SignInState& state) const {
    const auto name = user();
    if (!name)
        return false;
    state.gcUserName = *name;
    return true;
}

} // namespace ormbel
