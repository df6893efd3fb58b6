/*
 * Works out the start-up settings from the command line and the environment: the installation
 * folder, the run mode, Qt's platform and the folder of shipped files.
 */
#include "core/startup/StartupOptions.h"

#include <QDir>
#include <QFileInfo>

namespace ormbel {

StartupOptions parseStartupOptions(const QStringList& args, const QString& exeDir) {
    StartupOptions o;
    o.exeDir = QDir(exeDir).absolutePath();
    o.home = o.exeDir;
    o.mode = qEnvironmentVariable("ORMBEL_DEVELOPMENT") == QLatin1String("1") ? RunMode::Development
                                                                              : RunMode::Installed;
    const QString flag = QStringLiteral("--home");
    // Both "--home dir" and "--home=dir" are taken; with several the last wins, and other
    // arguments are skipped. A missing or empty value ends the parse with an error text.
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (args[i] == flag) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                o.error = QStringLiteral("--home needs the folder of an installation.");
                return o;
            }
            value = args[++i];
        } else if (args[i].startsWith(flag + QLatin1Char('='))) {
            // The flag has 6 characters, so the value of "--home=/x" starts at index 7, after the
            // equals sign.
            value = args[i].mid(flag.size() + 1);
            if (value.isEmpty()) {
                o.error = QStringLiteral("--home needs the folder of an installation.");
                return o;
            }
        } else {
            continue;
        }
        o.home = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(value));
        o.homeGiven = true;
    }
    return o;
}

void preferX11Platform() {
    // A platform the user has set is kept, and without DISPLAY the choice is left to Qt.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QString findDataDir(const QString& exeDir) {
    const QString fromEnv = qEnvironmentVariable("ORMBEL_DATA_DIR");
    // A variable that doesn't name an existing folder is passed over in favour of "data" beside
    // the executable; the result is empty when that is missing too.
    if (!fromEnv.isEmpty() && QFileInfo(fromEnv).isDir())
        return QDir(fromEnv).absolutePath();
    const QString beside = QDir(exeDir).filePath(QStringLiteral("data"));
    return QFileInfo(beside).isDir() ? beside : QString();
}

} // namespace ormbel
