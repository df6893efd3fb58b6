#include "core/platform/LinuxLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace ormbel {

bool looksLikeUrl(const QString& target) {
    // A scheme of two letters or more: "C:" style one-letter prefixes are drives, not schemes.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QString t = target.trimmed();
    return scheme.match(t).hasMatch() || t.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

LinuxLauncher::LinuxLauncher(QString workDir, QString opener, QString terminal)
    : mWorkDir(std::move(workDir)), mOpener(std::move(opener)), mTerminal(std::move(terminal)) {}

QString LinuxLauncher::findProgram(const QString& name) const {
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo f(name);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
}

bool LinuxLauncher::start(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(mWorkDir);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached();
}

bool LinuxLauncher::openDocument(const QString& target) {
    const QString opener = findProgram(mOpener);
    if ((opener.isEmpty() && !mFallback) || target.trimmed().isEmpty())
        return false;
    QString what = target.trimmed();
    if (looksLikeUrl(what)) {
        if (what.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            what.prepend(QStringLiteral("http://"));
    } else {
        // The opener reports success even for a missing file; the shell would not.
        const QFileInfo f(QDir(mWorkDir).absoluteFilePath(target));
        if (!f.exists())
            return false;
        what = QDir::cleanPath(f.absoluteFilePath());
    }
    return opener.isEmpty() ? mFallback(what) : start(opener, {what});
}

bool LinuxLauncher::runCommand(const QString& commandLine, bool visible) {
    if (commandLine.trimmed().isEmpty())
        return false;
    const QString sh = QStringLiteral("/bin/sh");
    const bool desktop =
        qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    const QString terminal = visible && desktop ? findProgram(mTerminal) : QString();
    if (terminal.isEmpty())
        return start(sh, {QStringLiteral("-c"), commandLine});
    // The shell after the command keeps the terminal open, like an interpreter window that stays.
    return start(terminal, {QStringLiteral("-e"), sh, QStringLiteral("-c"),
                            commandLine + QStringLiteral("\nexec /bin/sh -i")});
}

bool LinuxLauncher::startProgram(const QString& program, const QStringList& arguments) {
    // A bare name is looked up on PATH, then in the program folder; a path is taken in it.
    QString path = program.contains(QLatin1Char('/')) ? QString() : findProgram(program);
    if (path.isEmpty())
        path = findProgram(QDir(mWorkDir).absoluteFilePath(program));
    if (path.isEmpty())
        return false;
    return start(path, arguments);
}

} // namespace ormbel
