#pragma once
// The start-up's check of the installation folder and its database, before anything is written:
// - a database that can't be opened, or isn't ours, is refused and left exactly as it is;
// - ours is brought to the current schema;
// - a missing database is a missing installation: one is laid out only when the folder is empty
//   (or missing) or is the executable's own folder; any other folder is refused.
#include <QString>

namespace ormbel {

struct Paths;

struct HomeCheck {
    enum class Outcome { Ready, Created, Refused };
    Outcome outcome = Outcome::Refused;
    QString text; // why it was refused, for the user

    bool usable() const { return outcome != Outcome::Refused; }
};

// dataDir: the shipped files for a new installation (may be empty: the language tables, images
// and sounds of the executable's folder are copied instead).
HomeCheck checkHome(const Paths& paths, const QString& exeDir, const QString& dataDir);

} // namespace ormbel
