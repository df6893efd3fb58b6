/*
 * Gives the tests whole-file reading as UTF-8 text and whole-file writing of bytes, closing the
 * file as the local QFile goes out of scope.
 */
#include "core/testing/TestFiles.h"

#include <QFile>
#include <QTest>

namespace ormbel::testing {

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // On failure QVERIFY leaves only this function, so the calling test carries on to its next
    // line.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

} // namespace ormbel::testing
