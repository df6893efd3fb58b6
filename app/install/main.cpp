// ormbel-install HOME DATADIR: lays out (or brings up to date) an installation.
#include "core/base/UserError.h"
#include "core/storage/Installation.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: ormbel-install HOME DATADIR\n";
        return 2;
    }
    try {
        ormbel::Installation::ensure(ormbel::Paths{args.at(1)}, args.at(2));
    } catch (const ormbel::ProgramError& e) {
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
