#pragma once
// The Launcher on a Linux desktop. Documents and web addresses go to the desktop's opener
// (xdg-open, or the fallback when it is missing); command lines run through /bin/sh -c, in a
// terminal that stays open when asked to be visible and one exists; programs start directly.
// Everything starts detached in the program folder, and nothing waits for it.
#include "core/platform/Launcher.h"

#include <QStringList>
#include <functional>

namespace ormbel {

class LinuxLauncher : public Launcher {
public:
    // opener and terminal are program names looked up on PATH, or paths.
    explicit LinuxLauncher(QString workDir, QString opener = QStringLiteral("xdg-open"),
                           QString terminal = QStringLiteral("x-terminal-emulator"));

    // A URL with a scheme (or "www.…") is passed on as it is; anything else must be an existing
    // file or folder, resolved in the program folder. False when it is neither.
    bool openDocument(const QString& target) override;
    bool runCommand(const QString& commandLine, bool visible) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

    // What opens documents and web addresses when the opener program is missing (the program
    // passes the toolkit's desktop services); it gets a URL or an absolute path.
    void setFallbackOpener(std::function<bool(const QString&)> open) {
        mFallback = std::move(open);
    }

    const QString& workDir() const { return mWorkDir; }

private:
    bool start(const QString& program, const QStringList& arguments);
    QString findProgram(const QString& name) const;

    QString mWorkDir;
    QString mOpener;
    QString mTerminal;
    std::function<bool(const QString&)> mFallback;
};

// True for text that names a web address or another URL rather than a local path.
bool looksLikeUrl(const QString& target);

} // namespace ormbel
