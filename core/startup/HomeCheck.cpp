/*
 * Decides whether the start-up can use an installation folder, and branches on whether the
 * database file exists. An existing file is opened twice, first to identify it and then to bring
 * its schema up to date. Without one, the folder itself is judged, and a new installation is laid
 * out if it qualifies. ProgramError from storage is turned into a Refused result with a text for
 * the user, so the caller only has to look at the outcome.
 */
#include "core/startup/HomeCheck.h"

#include "core/base/UserError.h"
#include "core/storage/Database.h"
#include "core/storage/Installation.h"
#include "core/storage/Paths.h"
#include "core/storage/Schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ormbel {
namespace {

// Canonical paths resolve links and dots, so two spellings of one folder compare equal. A path
// that doesn't exist has an empty canonical path; the check on ca keeps two missing folders from
// counting as the same.
bool sameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool emptyOrMissing(const QString& dir) {
    const QFileInfo f(dir);
    if (!f.exists())
        return true;
    // A plain file at this path gives false. Hidden and system entries count as content, so a
    // folder holding just a dot file is not empty.
    return f.isDir() &&
           QDir(dir)
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
               .isEmpty();
}

// The shipped files a new installation takes from the program's own folder.
void copyFromProgramFolder(const QString& exeDir, const Paths& paths) {
    const QDir src(exeDir);
    for (const QString& sub :
         {QStringLiteral("language"), QStringLiteral("images"), QStringLiteral("sounds")}) {
        QDirIterator it(src.filePath(sub), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The path below the program folder is kept: images/a/b.png there is asked for as
            // images/a/b.png in the installation.
            const QString to = paths.file(src.relativeFilePath(from));
            // Files already present win, including those Installation::ensure has just laid out.
            if (QFileInfo::exists(to) || QFileInfo(from).isSymLink())
                continue;
            // QFile::copy doesn't create folders, so the target's folder must exist first.
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
        }
    }
    const QString help = QFileInfo(paths.helpFile()).fileName();
    if (!QFileInfo::exists(paths.helpFile()) && QFileInfo::exists(src.filePath(help)))
        QFile::copy(src.filePath(help), paths.helpFile());
}

HomeCheck refused(const QString& text) {
    return {HomeCheck::Outcome::Refused, text};
}

} // namespace

HomeCheck checkHome(const Paths& paths, const QString& exeDir, const QString& dataDir) {
    const QString dbPath = paths.database();
    const QFileInfo dbFile(dbPath);
    if (dbFile.exists()) {
        if (!dbFile.isFile())
            return refused(QStringLiteral("Can not open the database [%1] !").arg(dbPath));
        bool ours = false;
        try {
            // Read-only first: a file that isn't ours must not be changed in any way.
            Database probe(dbPath, Database::Mode::ReadOnly);
            ours = Schema::isOurs(probe);
        } catch (const ProgramError&) {
            return refused(QStringLiteral("Can not open the database [%1] !").arg(dbPath));
        }
        if (!ours)
            return refused(QStringLiteral("The file [%1] is not an Ormbel database; it was "
                                          "left as it is.")
                               .arg(dbPath));
        try {
            Database db(dbPath);
            Schema::apply(db);
        } catch (const ProgramError& e) {
            return refused(
                QStringLiteral("Can not open the database [%1] !\n\n%2").arg(dbPath, e.text()));
        }
        return {HomeCheck::Outcome::Ready, {}};
    }

    // The program's own folder is never empty, so it is exempt from the emptiness test; it also
    // needs no copy of its own files.
    const bool ownFolder = sameFolder(paths.home, exeDir);
    if (!ownFolder && !emptyOrMissing(paths.home))
        return refused(QStringLiteral("There is no Ormbel installation in [%1], and the folder "
                                      "is not empty. Choose an empty folder for a new "
                                      "installation.")
                           .arg(paths.home));
    try {
        Installation::ensure(
            paths, dataDir.isEmpty() ? QDir(exeDir).filePath(QStringLiteral("data")) : dataDir);
        if (!ownFolder)
            copyFromProgramFolder(exeDir, paths);
    } catch (const ProgramError& e) {
        return refused(QStringLiteral("Can not create an installation in [%1] !\n\n%2")
                           .arg(paths.home, e.text()));
    }
    return {HomeCheck::Outcome::Created, {}};
}

} // namespace ormbel
