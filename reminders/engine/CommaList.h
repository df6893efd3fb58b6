#pragma once
// Several values in one text field, joined by commas. Reading skips empty pieces, so an empty
// value is written as a single blank to keep the positions of pairs and triples.
#include <QString>
#include <QStringList>

namespace ormbel::reminders {

// The non-empty pieces between commas, untrimmed.
QStringList splitCommaList(const QString& text);
// Joins values with ","; a value that is empty after trimming blanks is written as " ".
QString joinCommaList(const QStringList& values);

} // namespace ormbel::reminders
