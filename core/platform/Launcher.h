#pragma once
// Runs a file, a web address or a command line the way the shell would.
#include <QString>

namespace ormbel {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a document or web address with its default program.
    virtual bool openDocument(const QString& target) = 0;
    // Runs a command line through the command interpreter; visible keeps a terminal open.
    virtual bool runCommand(const QString& commandLine, bool visible) = 0;
    // Starts an executable file directly with its arguments, without waiting.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

} // namespace ormbel
