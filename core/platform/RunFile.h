#pragma once
// Running a file, a web address or a command line by the shell's rules:
// - an entry whose first word has no folder part and no extension is a command line for the
//   command interpreter (shown in a terminal, kept open, when testing);
// - an existing executable file is started directly;
// - anything else (a document, a folder, a web address) goes to the desktop's opener.
// Nothing waits for what it starts.
#include <QString>

namespace ormbel {

struct AppContext;
class Launcher;

enum class RunKind { Command, Program, Document };

// The first word of an entry: the text up to the first blank, leading blanks skipped.
QString firstWord(const QString& entry);
// How an entry is run; workDir resolves relative paths (the program folder).
RunKind classifyRun(const QString& entry, const QString& workDir);

// Runs an entry; false when it could not be started. testing keeps a command's terminal open.
bool runFileQuietly(Launcher& launcher, const QString& entry, bool testing, const QString& workDir);

// The main window's run-a-file: tnTestOrNot 0 = the test button, 1 = a real run. A failure
// shows gCanNotOpen titled gAttention; the caller goes on either way.
void _vRunFile(AppContext& ctx, const QString& tcFile, int tnTestOrNot);

// Opens a web address only when it is an http or https URL with a host; false otherwise.
// For addresses from outside (downloaded lists), which must never reach the interpreter.
bool openWebAddress(Launcher& launcher, const QString& address);

} // namespace ormbel
