#pragma once
// The content type of an attached file, found by its extension.
#include <QString>

namespace ormbel::mail {

// The type that the extension names, or "application/octet-stream" when there is none.
QString getcontenttype(const QString& fileName);

// Plain text and HTML travel quoted-printable; every other type travels Base64.
bool isquotedprintabletype(const QString& contentType);

} // namespace ormbel::mail
