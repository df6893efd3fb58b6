/*
 * Builds an installation in a temporary folder and points the context at the fakes held beside it.
 * The constructor first fills in the clock, home and fakes, then creates the files, then loads the
 * words. The context keeps bare pointers to members declared before it, so it is destroyed ahead
 * of them.
 */
#include "core/testing/TestInstallation.h"

#include "core/storage/Database.h"
#include "core/storage/Installation.h"
#include "core/storage/LanguageTable.h"

#include <QByteArray>

namespace ormbel::testing {

TestInstallation::TestInstallation(const QString& language)
    : mHome(mDir.path() + QStringLiteral("/ormbel")),
      mClock(DateTime::fromParts(2026, 3, 10, 9, 0, 0)) {
    mCtx.clock = &mClock;
    mCtx.paths.home = mHome;
    mCtx.prompter = &mPrompter;
    mCtx.launcher = &mLauncher;
    mCtx.sound = &mSound;
    Installation::createFresh(mCtx.paths, QStringLiteral(ORMBEL_DATA_DIR));
    // Loaded after createFresh, because the words are read from the language folder of the
    // installation just laid out.
    mCtx.words = LanguageWords::loadFile(
        LanguageTable::pathFor(mCtx.paths.languageDir(), language));
}

// Trims the three values before the insert, so " abc " and "abc" both store the password as
// "YWJj"; an omitted password is stored as empty text.
qint64 TestInstallation::addUser(const QString& user, const QString& password,
                                 const QString& realname) {
    // The older stored form (Base64 of the password as typed) is valid for sign-in everywhere.
    return db().insert(QStringLiteral("opass"),
                       {{QStringLiteral("user"), user.trimmed()},
                        {QStringLiteral("realname"), realname.trimmed()},
                        {QStringLiteral("password"),
                         QString::fromLatin1(password.trimmed().toUtf8().toBase64())}});
}

} // namespace ormbel::testing
