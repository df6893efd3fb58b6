#pragma once
// The probe's commands register themselves; each lives in its own cmd_*.cpp file.
#include <QStringList>
#include <QTextStream>

namespace ormbel::probe {

// Runs one command; args excludes the command name. Returns the process exit status.
using CommandFn = int (*)(const QStringList& args, QTextStream& out, QTextStream& err);

struct Registrar {
    Registrar(const char* name, const char* usage, CommandFn fn);
};

// Value of "--name VALUE" in args, or fallback when absent.
QString option(const QStringList& args, const QString& name, const QString& fallback = {});
bool hasFlag(const QStringList& args, const QString& name);
// Arguments that are neither options nor option values, in order.
QStringList positional(const QStringList& args, const QStringList& valueOptions);
// The installation folder: --home DIR, by default the ormbel folder beside the probe.
QString homeOption(const QStringList& args);
// Prints "usage: ormbel-probe " and the usage line; returns the exit status for wrong arguments.
int usageError(QTextStream& err, const char* usage);

} // namespace ormbel::probe

#define ORMBEL_PROBE_COMMAND(ident, name, usage, fn)                                               \
    static const ::ormbel::probe::Registrar probeRegistrar_##ident(name, usage, fn)
