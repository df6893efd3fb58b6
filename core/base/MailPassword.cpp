/*
 * Turns a mail password into encrypted text and back, using a key held in a file. Encoding trims
 * the password, fetches or creates the key and seals; decoding looks at the first character to
 * choose between unsealing and the older hex form. Sealed text is the prefix followed by unpadded
 * Base64 of nonce, ciphertext and tag, and both directions must agree on that layout and on kAad.
 * Only encoding may create a key, because a new key could not open text sealed under another one.
 */
#include "core/base/MailPassword.h"

#include "core/base/Names.h"
#include "core/base/UserError.h"
#include "core/storage/Paths.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ormbel::MailPassword {
namespace {

constexpr int kKeyBytes = 32;
// This is the default nonce length of GCM in OpenSSL; another value would also need a call that
// sets the length in both seal() and unseal().
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
// Binds the sealed text to its purpose and format version.
constexpr char kAad[] = "ormbel-mailpass-1";
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Wipes the key from memory when it goes out of scope.
class Key {
public:
    // Hand the bytes over by move: QByteArray shares its data, so while another holder is alive,
    // data() in the destructor would detach and wipe only a copy.
    explicit Key(QByteArray bytes) : mBytes(std::move(bytes)) {}
    ~Key() { OPENSSL_cleanse(mBytes.data(), static_cast<size_t>(mBytes.size())); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(mBytes.constData());
    }

private:
    QByteArray mBytes;
};

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

unsigned char* bytes(QByteArray& a) {
    return reinterpret_cast<unsigned char*>(a.data());
}
const unsigned char* bytes(const QByteArray& a) {
    return reinterpret_cast<const unsigned char*>(a.constData());
}

QByteArray randomBytes(int n) {
    QByteArray out(n, Qt::Uninitialized);
    if (RAND_bytes(bytes(out), n) != 1)
        throw ProgramError(QStringLiteral("No random numbers for the mail password key"));
    return out;
}

std::unique_ptr<Key> readKey(const QString& path) {
    QFile f(path);
    if (!f.exists())
        throw ProgramError(QStringLiteral("The mail password key %1 is missing").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw ProgramError(QStringLiteral("Can not read the mail password key %1").arg(path));
    // Asking for one byte more than a key holds makes an overlong file fail the size test, just as
    // a short one does.
    QByteArray data = f.read(kKeyBytes + 1);
    if (data.size() != kKeyBytes) {
        OPENSSL_cleanse(data.data(), static_cast<size_t>(data.size()));
        throw ProgramError(QStringLiteral("The mail password key %1 is damaged").arg(path));
    }
    // A key others could read is tightened rather than refused: mail must keep working.
    if ((f.permissions() & ~kOwnerOnly) != QFileDevice::Permissions())
        f.setPermissions(kOwnerOnly);
    return std::make_unique<Key>(std::move(data));
}

// Creates the key under a temporary name and moves it into place without replacing: when two
// programs race, both end up with the one key that won.
std::unique_ptr<Key> readOrCreateKey(const QString& path) {
    // An existing key is used as it is, even when reading it fails: replacing it would make the
    // passwords sealed under it unreadable.
    if (QFileInfo::exists(path))
        return readKey(path);
    const QString tmp =
        path + QStringLiteral(".tmp-") + QString::fromLatin1(randomBytes(6).toHex());
    {
        QFile f(tmp);
        // NewOnly refuses a name that already exists, and passing the permissions here means the
        // file is never open to others, not even between creation and a later change of mode.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            throw ProgramError(QStringLiteral("Can not create the mail password key %1").arg(path));
        QByteArray key = randomBytes(kKeyBytes);
        // flush() must come before the sync below: it hands Qt's buffer to the system, and fsync()
        // can't save what is still in that buffer.
        const bool written = f.write(key) == kKeyBytes && f.flush();
        OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
#ifdef Q_OS_UNIX
        // The sealed passwords are committed with full sync; the key must survive as well.
        const bool synced = written && ::fsync(f.handle()) == 0;
#else
        const bool synced = written;
#endif
        f.close();
        if (!synced) {
            QFile::remove(tmp);
            throw ProgramError(QStringLiteral("Can not write the mail password key %1").arg(path));
        }
    }
    if (!QFile::rename(tmp, path))
        QFile::remove(tmp); // another program was first; its key is the one
    // Read back from disk instead of reusing the bytes made above, so that the loser of a race
    // gets the winner's key. If the rename failed and no key is in place, this throws.
    return readKey(path);
}

QString seal(const QByteArray& plain, const Key& key) {
    // Each call needs a new nonce, since GCM loses its protection when one repeats under the same
    // key. Sealing the same password twice therefore gives different texts, so stored forms can't
    // be compared to see whether passwords match.
    const QByteArray nonce = randomBytes(kNonceBytes);
    // GCM ciphertext is as long as its plaintext. A 30-byte password gives 12 + 30 + 16 = 58
    // bytes, which become 78 Base64 characters, or 79 with the prefix.
    QByteArray out(kNonceBytes + plain.size() + kTagBytes, Qt::Uninitialized);
    std::copy(nonce.cbegin(), nonce.cend(), out.begin());
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    unsigned char* body = bytes(out) + kNonceBytes;
    // The chain keeps the order that GCM needs: key and nonce, additional data (null output),
    // body, final, and the tag last, as it exists only after final. "sizeof kAad - 1" leaves out
    // the terminating zero.
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes(nonce)) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                          sizeof kAad - 1) == 1 &&
        EVP_EncryptUpdate(ctx.get(), body, &len, bytes(plain), static_cast<int>(plain.size())) ==
            1 &&
        EVP_EncryptFinal_ex(ctx.get(), body + len, &tail) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, body + plain.size()) == 1;
    if (!ok)
        throw ProgramError(QStringLiteral("The mail password could not be encrypted"));
    // No padding: a 30-character password stays within the column's 80 characters.
    return kSealedPrefix + QString::fromLatin1(out.toBase64(QByteArray::Base64Encoding |
                                                            QByteArray::OmitTrailingEquals));
}

// Expects text already trimmed and starting with the prefix, because mid(1) drops the first
// character unseen.
QByteArray unseal(const QString& stored, const QString& keyFile) {
    // Characters outside Latin-1 turn into '?', which strict decoding refuses.
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(1).toLatin1(),
        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& raw = decoded.decoded;
    // The least that can be valid is 28 bytes, a nonce and a tag around an empty body; the test
    // also keeps bodySize from going negative.
    if (!decoded || raw.size() < kNonceBytes + kTagBytes)
        throw ProgramError(QStringLiteral("The stored mail password is damaged"));
    const auto key = readKey(keyFile);
    const int bodySize = static_cast<int>(raw.size()) - kNonceBytes - kTagBytes;
    const unsigned char* body = bytes(raw) + kNonceBytes;
    QByteArray plain(bodySize, Qt::Uninitialized);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    // A separate copy, because the control call takes a non-const pointer and raw is const.
    QByteArray tag = raw.right(kTagBytes);
    // The tag must be set before final, the step that compares it. A wrong key, a changed byte or
    // a different kAad all fail there and can't be told apart.
    const bool ok =
        ctx &&
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), bytes(raw)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                          sizeof kAad - 1) == 1 &&
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, body, bodySize) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + len, &tail) == 1;
    // The body is decrypted before the tag is checked, so on failure plain may hold unverified
    // bytes; they are wiped and never returned.
    if (!ok) {
        OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
        throw ProgramError(QStringLiteral(
            "The stored mail password can not be read with this installation's key"));
    }
    return plain;
}

bool isHex(const QString& text) {
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

QByteArray unhexLegacy(const QString& stored) {
    // Tested first because fromHex() skips characters that aren't hex digits, which would hide
    // damage.
    if (!isHex(stored))
        throw ProgramError(QStringLiteral("The stored mail password is damaged"));
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromHex(stored.toLatin1()),
        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw ProgramError(QStringLiteral("The stored mail password is damaged"));
    return decoded.decoded;
}

} // namespace

QString keyFile(const Paths& paths) {
    return paths.file(QStringLiteral(".ormbel-key"));
}

bool isSealed(const QString& stored) {
    return trimBlanks(stored).startsWith(kSealedPrefix);
}

QString encode(const QString& plain, const QString& keyFile) {
    const QString p = trimBlanks(plain);
    // Returns before the key is touched, so an empty password creates no key file.
    if (p.isEmpty())
        return {};
    QByteArray utf8 = p.toUtf8();
    const auto key = readOrCreateKey(keyFile);
    QString sealed = seal(utf8, *key);
    OPENSSL_cleanse(utf8.data(), static_cast<size_t>(utf8.size()));
    return sealed;
}

QString decode(const QString& stored, const QString& keyFile) {
    const QString s = trimBlanks(stored);
    if (s.isEmpty())
        return {};
    QByteArray plain = s.startsWith(kSealedPrefix) ? unseal(s, keyFile) : unhexLegacy(s);
    const QString out = trimBlanks(QString::fromUtf8(plain));
    OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
    return out;
}

// For example, "ab" becomes "YWI=" in Base64 and then "5957493D" in hex.
QString encodeLegacy(const QString& plain) {
    return QString::fromLatin1(trimBlanks(plain).toUtf8().toBase64().toHex().toUpper());
}

} // namespace ormbel::MailPassword
