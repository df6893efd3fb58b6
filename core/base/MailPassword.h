#pragma once
// The stored form of mail passwords (option.mailpass). SMTP login needs the password back, so it
// can't be hashed: it is sealed with AES-256-GCM under a per-installation key kept in a file that
// only its owner can read, outside the tables, their backups and exports. The older form (the
// hexadecimal text of the Base64 form) is still read; it can never start with kSealedPrefix.
#include <QString>

namespace ormbel {

struct Paths;

namespace MailPassword {

inline constexpr QChar kSealedPrefix = u'~';

// The installation's key file: <home>/.ormbel-key.
QString keyFile(const Paths& paths);

// The stored form of the password trimmed of blanks; empty text for an empty password. Creates
// the key file (mode 0600) when it is missing. Throws ProgramError when the key can't be had.
QString encode(const QString& plain, const QString& keyFile);

// The password of either stored form, trimmed of blanks; empty text for empty text. Throws
// ProgramError with a readable text (never the secret) when the key is missing or wrong, or the
// stored text is damaged.
QString decode(const QString& stored, const QString& keyFile);

bool isSealed(const QString& stored);

// The older form, still written by DftMail.ini's tools and read everywhere: hex of Base64.
QString encodeLegacy(const QString& plain);

} // namespace MailPassword
} // namespace ormbel
