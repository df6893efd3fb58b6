/*
 * Picks an attachment's content type from its name alone, without reading the file, and tells
 * which types travel quoted-printable.
 */
#include "delivery/mail/ContentType.h"

#include <QMimeDatabase>

namespace ormbel::mail {

QString getcontenttype(const QString& fileName) {
    const QString fallback = QStringLiteral("application/octet-stream");
    // Without this test, a whole name such as "Makefile" could match a type despite having no
    // extension.
    if (!fileName.contains(QLatin1Char('.')))
        return fallback;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : fallback;
}

bool isquotedprintabletype(const QString& contentType) {
    return contentType.startsWith(QLatin1String("text/plain"), Qt::CaseInsensitive) ||
           contentType.startsWith(QLatin1String("text/html"), Qt::CaseInsensitive);
}

} // namespace ormbel::mail
