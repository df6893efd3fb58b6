/*
 * Decides how a typed entry is to be run and hands it to the Launcher. classifyRun() sorts it into
 * command, program or document, runFileQuietly() makes the matching call and reports success, and
 * _vRunFile() adds a message box on failure. openWebAddress() is a separate, stricter way in that
 * takes web addresses only.
 */
#include "core/platform/RunFile.h"

#include "core/base/AppContext.h"
#include "core/base/Prompter.h"
#include "core/platform/Launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ormbel {

QString firstWord(const QString& entry) {
    qsizetype b = 0;
    while (b < entry.size() && entry.at(b) == QLatin1Char(' '))
        ++b;
    qsizetype e = b;
    while (e < entry.size() && entry.at(e) != QLatin1Char(' '))
        ++e;
    return entry.mid(b, e - b).trimmed();
}

RunKind classifyRun(const QString& entry, const QString& workDir) {
    // Only the first word decides: "ls a.txt" is a Command because "ls" has no mark, while
    // "readme.txt" goes on to the file check.
    const QString word = firstWord(entry);
    // A folder part ('/', '\\', a drive or URL colon) or an extension makes it a file.
    static const QString kFileMarks = QStringLiteral("/\\:.");
    bool bare = !word.isEmpty();
    for (const QChar c : word)
        if (kFileMarks.contains(c))
            bare = false;
    if (bare)
        return RunKind::Command;
    // The whole entry is taken as the path here, so a file name with blanks is found; whatever
    // isn't an executable file becomes a Document, even when it doesn't exist.
    const QFileInfo f(QDir(workDir).absoluteFilePath(entry));
    if (f.isFile() && f.isExecutable())
        return RunKind::Program;
    return RunKind::Document;
}

bool runFileQuietly(Launcher& launcher, const QString& entry, bool testing,
                    const QString& workDir) {
    if (entry.trimmed().isEmpty())
        return false;
    switch (classifyRun(entry, workDir)) {
    case RunKind::Command:
        return launcher.runCommand(entry, testing);
    case RunKind::Program:
        return launcher.startProgram(QDir(workDir).absoluteFilePath(entry), {});
    case RunKind::Document:
        break;
    }
    return launcher.openDocument(entry);
}

void _vRunFile(AppContext& ctx, const QString& tcFile, int tnTestOrNot) {
    // A tnTestOrNot of 0 means testing, which asks for a visible terminal; it matters only for
    // entries classed as Command.
    if (runFileQuietly(*ctx.launcher, tcFile, tnTestOrNot == 0, ctx.paths.home))
        return;
    ctx.prompter->message(ctx.w(QStringLiteral("gAttention")), ctx.w(QStringLiteral("gCanNotOpen")),
                          BoxIcon::Stop, BoxButtons::Ok);
}

bool openWebAddress(Launcher& launcher, const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address without a scheme is refused, as is any scheme but http and https, so a local path
    // or "file:" never reaches the launcher from here.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return launcher.openDocument(url.toString(QUrl::FullyEncoded));
}

} // namespace ormbel
