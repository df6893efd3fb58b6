// The stored form of mail passwords: sealed under the installation's key, older form still read.
#include "core/base/MailPassword.h"
#include "core/base/UserError.h"
#include "core/storage/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace ormbel;

// Every test that calls key() shares one key file in mDir. The first encode() creates it and later
// calls reuse it, so text sealed in one row stays readable in the next. Tests that check the key
// file itself use a directory of their own.
class TestMailPassword : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    QString key() const { return mDir.filePath(QStringLiteral(".ormbel-key")); }

    // The error text of decode, or empty when it succeeded.
    QString decodeError(const QString& stored, const QString& keyFile) {
        // Only ProgramError becomes text. Another exception type leaves this function and fails
        // the test instead of looking like a clear error.
        try {
            MailPassword::decode(stored, keyFile);
        } catch (const ProgramError& e) {
            return e.text();
        }
        return {};
    }

private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        QTest::newRow("word") << "secret"
                              << "secret";
        QTest::newRow("30 characters") << "abcdefghijklmnopqrstuvwxyz0123"
                                       << "abcdefghijklmnopqrstuvwxyz0123";
        QTest::newRow("blanks trimmed, inner kept") << "  pass word  "
                                                    << "pass word";
        QTest::newRow("non-ASCII")
            << QString::fromUtf8("pässwörd密码") << QString::fromUtf8("pässwörd密码");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks only") << "   "
                                     << "";
    }
    void roundTrip() {
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        const QString stored = MailPassword::encode(plain, key());
        QCOMPARE(MailPassword::decode(stored, key()), expected);
        // A blank password is stored as an empty string with no seal. The checks below must be
        // skipped for it, because every string contains the empty string and the contains() checks
        // would fail.
        if (expected.isEmpty()) {
            QCOMPARE(stored, QString());
            return;
        }
        QVERIFY(stored.startsWith(u'~'));
        QVERIFY(MailPassword::isSealed(stored));
        QVERIFY(!stored.contains(expected));
        // Base64 is the inner layer of the older form, so the sealed text must not show the
        // password that way either.
        QVERIFY(!stored.contains(QString::fromLatin1(expected.toUtf8().toBase64())));
        // A fresh nonce each time: the same password never gives the same text.
        QVERIFY(MailPassword::encode(plain, key()) != stored);
    }

    // Thirty ASCII characters are 30 bytes, which base64 turns into 40 characters and the older
    // form writes as 80 hex digits. The sealed form must not need more than that same width.
    void thirtyAsciiCharactersFitTheColumn() {
        const QString plain(30, u'x');
        QVERIFY(MailPassword::encode(plain, key()).size() <= 80);
        QCOMPARE(MailPassword::encodeLegacy(plain).size(), 80);
    }

    void legacyFormRead_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        // Read from the inside out: "abc" is "YWJj" in base64, and the character codes of Y, W, J
        // and j are 59, 57, 4A and 6A in hex.
        QTest::newRow("upper-case hex") << "59574A6A"
                                        << "abc";
        QTest::newRow("lower-case hex") << "59574a6a"
                                        << "abc";
        QTest::newRow("padded base64") << "6348633D"
                                       << "pw"; // "cHc="
        QTest::newRow("blanks around") << "  59574A6A  "
                                       << "abc";
        QTest::newRow("30 characters")
            << MailPassword::encodeLegacy(QString(30, u'z')) << QString(30, u'z');
    }
    void legacyFormRead() {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        // No file named "none" is created in the directory, so decoding would fail here if the
        // older form touched the key.
        QVERIFY(!MailPassword::isSealed(stored));
        // The older form needs no key at all.
        QCOMPARE(MailPassword::decode(stored, mDir.filePath(QStringLiteral("none"))), plain);
    }

    void legacyEncode() {
        QCOMPARE(MailPassword::encodeLegacy(QStringLiteral(" abc ")), QStringLiteral("59574A6A"));
    }

    void damagedOrForeignGivesClearError_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("keyFile");
        QTest::addColumn<QString>("errorPart");
        const QString good = MailPassword::encode(QStringLiteral("topsecret"), key());
        QString flipped = good;
        // Index 10 lies behind the leading marker. Swapping one base64 letter for another keeps
        // the text well formed, so the refusal has to come from the seal and not from the base64
        // check.
        flipped[10] = flipped[10] == u'A' ? u'B' : u'A';

        const QString otherKey = mDir.filePath(QStringLiteral("other-installation-key"));
        // Called only for its side effect: it creates the second key file. Without it the first
        // row below would report a missing key instead of a foreign one.
        MailPassword::encode(QStringLiteral("x"), otherKey);

        QTest::newRow("other installation's key") << good << otherKey << "this installation's key";
        QTest::newRow("tampered") << flipped << key() << "this installation's key";
        QTest::newRow("truncated") << good.left(20) << key() << "damaged";
        QTest::newRow("not base64") << "~***" << key() << "damaged";
        QTest::newRow("missing key file")
            << good << mDir.filePath(QStringLiteral("gone")) << "missing";
        // Each of these three rows stops at a different layer of the older form: seven digits do
        // not make whole bytes, G is no hex digit, and 2A2A2A2A is good hex for "****", which is
        // not base64.
        QTest::newRow("odd hex") << "59574A6" << key() << "damaged";
        QTest::newRow("not hex") << "59574G6A" << key() << "damaged";
        QTest::newRow("hex of no base64") << "2A2A2A2A" << key() << "damaged";
    }
    void damagedOrForeignGivesClearError() {
        QFETCH(QString, stored);
        QFETCH(QString, keyFile);
        QFETCH(QString, errorPart);
        const QString error = decodeError(stored, keyFile);
        QVERIFY2(error.contains(errorPart), qPrintable(error));
        // The error text may be shown to the user, so it must not carry the password.
        QVERIFY(!error.contains(QStringLiteral("topsecret")));
    }

    void damagedKeyFileRefused() {
        const QString path = mDir.filePath(QStringLiteral("short-key"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("too short");
        // Closing flushes the nine bytes to disk. Until then the key file could still look empty
        // to the calls below.
        f.close();
        QVERIFY(decodeError(QStringLiteral("~") + QString(40, u'A'), path).contains("damaged"));
        try {
            MailPassword::encode(QStringLiteral("pw"), path);
            QFAIL("a damaged key was used");
        } catch (const ProgramError& e) {
            QVERIFY(e.text().contains(QStringLiteral("damaged")));
        }
    }

    void keyFileOwnerOnlyAndKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral(".ormbel-key"));
        const QString stored = MailPassword::encode(QStringLiteral("pw"), path);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also carries and leaves the permissions:
        // read and write for the owner, nothing for others.
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(QFileInfo(path).size(), 32);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // A second encode() must reuse the existing key. If it wrote a new one, every password
        // sealed before would become unreadable, which the decode below would show.
        MailPassword::encode(QStringLiteral("other"), path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(MailPassword::decode(stored, path), QStringLiteral("pw"));
        // No temporary key files are left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void looseKeyFileTightened() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral(".ormbel-key"));
        const QString stored = MailPassword::encode(QStringLiteral("pw"), path);
        // Opens the key file to group and others for reading. The decode that follows must both
        // succeed and set the mode back to 0600, so reading a password can change the file's
        // permissions.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QCOMPARE(MailPassword::decode(stored, path), QStringLiteral("pw"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    void keyFileOfInstallation() {
        Paths p{QStringLiteral("/opt/ormbel")};
        QCOMPARE(MailPassword::keyFile(p), QStringLiteral("/opt/ormbel/.ormbel-key"));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestMailPassword)
#include "tst_mailpassword.moc"
