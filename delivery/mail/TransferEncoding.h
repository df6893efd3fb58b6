#pragma once
// Content transfer encodings of body parts: quoted-printable and Base64.
#include <QByteArray>

namespace ormbel::mail {

// Quoted-printable: every encoded line at most 76 characters (soft breaks "=" CR LF),
// "=" and non-printable bytes escaped, a blank or tab before a line end escaped; any CR, LF
// or CR LF in the input becomes one CR LF.
QByteArray strtoqp(const QByteArray& input);

// Standard Base64 in lines of 76 characters, each line (the last too) ended by CR LF.
QByteArray strtobase64(const QByteArray& input);

// True when a line of data (between line ends) is longer than maxLength bytes.
bool haslonglines(const QByteArray& data, int maxLength);

} // namespace ormbel::mail
