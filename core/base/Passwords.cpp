/*
 * Builds the stored text of a user password and checks typed passwords against it. The first
 * character of the stored text selects the path: a hash is split into its fields and derived again
 * with the stored salt and iteration count, while the older form is decoded and compared as text.
 * Normalizing happens inside derive(), so storing and checking can't drift apart.
 */
#include "core/base/Passwords.h"

#include "core/base/Names.h"

#include <QByteArray>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringConverter>
#include <QStringList>

namespace ormbel::Passwords {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, normName(password).toUtf8(), salt, iterations, kHashBytes);
}

// Compares without an early exit, so the time taken tells nothing about the stored hash.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Old rows were written with an unknown code page: UTF-8 when it decodes cleanly, else Latin-1.
QString decodeLegacy(const QByteArray& bytes) {
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = toUtf16(bytes);
    return toUtf16.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

QString storedForm(const QString& password, int iterations) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange() writes whole 32-bit words, here 16 / 4 = 4, so the salt length must stay a
    // multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = derive(password, salt, iterations);
    // The empty first item puts the mark at the front; check() therefore splits the text into five
    // parts, the first one empty.
    return QStringList{QString(), kScheme, QString::number(iterations),
                       QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64())}
        .join(kHashMark);
}

QString legacyForm(const QString& password) {
    return QString::fromLatin1(trimBlanks(password).toUtf8().toBase64());
}

bool isLegacy(const QString& stored) {
    return !trimBlanks(stored).startsWith(kHashMark);
}

bool check(const QString& stored, const QString& typed) {
    const QString value = trimBlanks(stored);
    if (!value.startsWith(kHashMark)) {
        const auto decoded = QByteArray::fromBase64Encoding(
            value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        // legacyForm() trimmed before encoding, so only the letter case is evened out on the
        // stored side.
        return decodeLegacy(*decoded).toUpper() == normName(typed);
    }
    const QStringList parts = value.split(kHashMark);
    if (parts.size() != 5 || parts[1] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[2].toInt(&ok);
    // The count comes from the stored text; the upper limit keeps a damaged row from tying the
    // check up in an endless derivation.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[4].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || (*salt).isEmpty() || (*hash).size() != kHashBytes)
        return false;
    // Using the row's own count keeps old hashes valid when kIterations changes.
    return sameBytes(derive(typed, *salt, iterations), *hash);
}

} // namespace ormbel::Passwords
