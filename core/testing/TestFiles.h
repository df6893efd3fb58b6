#pragma once
// Small files the tests read and write.
#include <QByteArray>
#include <QString>

namespace ormbel::testing {

// The file's text; empty when it can't be read.
QString readAll(const QString& path);
// Writes the file anew; the running test fails when it can't be written.
void writeFile(const QString& path, const QByteArray& data);

} // namespace ormbel::testing
