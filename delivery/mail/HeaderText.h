#pragma once
// Header text rules: encoded words for non-ASCII text, quoting of display names, folding,
// and the checks that keep line breaks out of header lines and SMTP commands.
#include <QString>

namespace ormbel::mail {

bool isascii(const QString& text);
bool haslinebreak(const QString& text);

// Text as RFC 2047 encoded words ("=?UTF-8?B?...?="), each at most 75 characters, separated by
// single blanks so that folding can break between them. The first word holds at most
// firstWordBytes bytes of text, so that it fits beside the header name.
QString encodedwords(const QString& text, int firstWordBytes = 45);

// A display name for a mailbox: a quoted string, or encoded words when it is not ASCII.
QString displayname(const QString& alias);

// "name: value" folded at blanks into lines of at most 76 characters where possible, the lines
// joined by CR LF and a blank. Non-ASCII values, and values of free-text headers that cannot
// be folded under the 998-character line limit, are written as encoded words.
QString foldheader(const QString& name, const QString& value);

// A parameter such as name="file.txt" of a content header; non-ASCII values use the
// RFC 2231 form name*=UTF-8''...
QString headerparameter(const QString& attribute, const QString& value);

// A header field name: printable ASCII without blanks or ":".
bool isvalidheadername(const QString& name);

// Empty when the address may go into a header and an SMTP command; otherwise why not.
QString addressproblem(const QString& address);

// Text shown in an error message, with line breaks and other control characters made visible.
QString visibletext(const QString& text);

} // namespace ormbel::mail
