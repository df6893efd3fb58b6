// ormbel-probe: runs the program's engines on given inputs and prints the result.
#include "ProbeCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <map>

namespace ormbel::probe {
namespace {
// Holds only a pointer to the usage text, which must therefore last for the whole run, as a
// literal does.
struct Entry {
    const char* usage;
    CommandFn fn;
};
// Registrars run during static initialisation, in no fixed order across source files; a
// function-local table is built by whichever call comes first.
std::map<QString, Entry>& commands() {
    static std::map<QString, Entry> table;
    return table;
}
} // namespace

// A name registered twice keeps the later entry.
Registrar::Registrar(const char* name, const char* usage, CommandFn fn) {
    commands()[QString::fromLatin1(name)] = Entry{usage, fn};
}

// The first occurrence of name counts, and the next argument is taken whatever it looks like: in
// "--start --ref T" the value of --start is "--ref". A name at the very end gives the fallback.
QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

bool hasFlag(const QStringList& args, const QString& name) {
    return args.contains(name);
}

QStringList positional(const QStringList& args, const QStringList& valueOptions) {
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        // Skips the option's value too: "gDays --home D" leaves just "gDays".
        if (valueOptions.contains(args.at(i)))
            ++i;
        else if (!args.at(i).startsWith(QLatin1String("--")))
            out << args.at(i);
    }
    return out;
}

QString homeOption(const QStringList& args) {
    return option(args, QStringLiteral("--home"),
                  QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ormbel")));
}

int usageError(QTextStream& err, const char* usage) {
    err << "usage: ormbel-probe " << usage << "\n";
    return 2;
}

} // namespace ormbel::probe

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    auto& table = ormbel::probe::commands();
    if (args.isEmpty() || !table.count(args.first())) {
        err << "usage: ormbel-probe COMMAND ...\n";
        for (const auto& [name, entry] : table)
            err << "  " << entry.usage << "\n";
        return 2;
    }
    const auto entry = table.at(args.takeFirst());
    const int rc = entry.fn(args, out, err);
    out.flush();
    err.flush();
    return rc;
}
