#pragma once
// Stored forms of program-user passwords and the one check every window uses. Passwords compare
// trimmed and upper-cased. New passwords are stored as a salted PBKDF2-HMAC-SHA256 hash:
//   "$pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>"
// '$' never occurs in Base64, so the older form (Base64 of the trimmed password as typed, an
// empty password giving an empty field) is told apart by its first character.
#include <QString>

namespace ormbel::Passwords {

inline constexpr int kIterations = 100000;
inline constexpr QChar kHashMark = u'$';

// The hash form of a password (trimmed and upper-cased first), with a fresh random salt.
QString storedForm(const QString& password, int iterations = kIterations);
// The older form, as rows written by earlier versions hold it.
QString legacyForm(const QString& password);
bool isLegacy(const QString& stored);
// True when typed matches the stored value in either form. A malformed hash never matches.
bool check(const QString& stored, const QString& typed);

} // namespace ormbel::Passwords
