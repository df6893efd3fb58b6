#pragma once
// Lays out an installation: folders, the database with its seed rows, the language tables built
// from data/language/*.tsv, marker files and the shipped files of data/install.
#include "core/storage/Paths.h"

namespace ormbel::Installation {

inline const char* factoryUser() { return "-=Factory=-"; }

// Creates what is missing under home. An existing database keeps its rows (it is only brought
// to the current schema); a file that is not our database is left untouched and reported with
// ProgramError. Language tables are rebuilt when their source is newer.
void ensure(const Paths& paths, const QString& dataDir);

// ensure() on an empty folder: the fresh installation tests and the build use.
void createFresh(const Paths& paths, const QString& dataDir);

} // namespace ormbel::Installation
