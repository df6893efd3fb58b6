/*
 * Picks the folder and mailbox for error reports from the settings file, with fallbacks when a
 * value is missing or blank. reportFolder() only chooses and creates nothing; ensureReportFolder()
 * makes the folder where that is allowed.
 */
#include "core/error/ReportFiles.h"

#include "core/storage/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ormbel {
namespace {

QString ownFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("Merrowby/Ormbel"));
}

QString setting(const Paths& paths, const QString& key) {
    return QSettings(paths.settings(), QSettings::IniFormat).value(key).toString().trimmed();
}

} // namespace

QString reportFolder(const Paths& paths, const QString& sharedFolder) {
    const QString configured = setting(paths, QStringLiteral("report/folder"));
    // A configured folder wins even when it doesn't exist; "logs" with a home of /opt/app gives
    // /opt/app/logs.
    if (!configured.isEmpty())
        return QDir(paths.home).absoluteFilePath(configured);
    const QFileInfo shared(sharedFolder);
    if (shared.isDir() && shared.isWritable())
        return shared.absoluteFilePath();
    return ownFolder();
}

bool ensureReportFolder(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return true;
    // Compared as text, so pass the folder just as reportFolder() returned it; any other absent
    // folder gives false.
    return folder == ownFolder() && QDir().mkpath(folder);
}

QString reportMailbox(const Paths& paths) {
    const QString box = setting(paths, QStringLiteral("report/mailbox"));
    return box.isEmpty() ? QString::fromLatin1(kDefaultReportMailbox) : box;
}

} // namespace ormbel
