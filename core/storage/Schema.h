#pragma once
// The program's tables in one place, brought up to date by PRAGMA user_version steps.
#include <QStringList>

namespace ormbel {

class Database;

namespace Schema {

// Tables of ormbeldb.sqlite, each with its change counter in table_stamp.
QStringList programTables();
// Creates or upgrades every table, trigger and counter; one transaction per step.
void apply(Database& db);
// The newest user_version that apply() leaves behind.
int currentVersion();
// True when the file looks like our database (has our tables), whatever its version.
bool isOurs(Database& db);

} // namespace Schema
} // namespace ormbel
