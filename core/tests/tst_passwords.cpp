// Stored password forms and the shared password check.
#include "core/base/Passwords.h"

#include <QTest>

using namespace ormbel;

// Covers two stored forms, the legacy one and the salted hash, through the one check() that has to
// tell them apart. Both must treat the typed text alike: outer blanks and letter case do not
// count.
class TestPasswords : public QObject {
    Q_OBJECT
private slots:
    void check_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        // Made once and shared by several rows. The salt makes the string differ from run to run,
        // so no row can compare it with a constant.
        const QString hash = Passwords::storedForm(QStringLiteral("pw"));
        QTest::newRow("legacy empty accepts empty") << QString() << QString() << true;
        QTest::newRow("legacy empty refuses text") << QString() << QStringLiteral("x") << false;
        // Both sides reduce to SECRET: the trailing blank is dropped on storing, the leading ones
        // on checking.
        QTest::newRow("legacy ignores case and blanks")
            << Passwords::legacyForm(QStringLiteral("Secret ")) << QStringLiteral("  SECRET")
            << true;
        QTest::newRow("legacy wrong") << Passwords::legacyForm(QStringLiteral("Secret"))
                                      << QStringLiteral("Secret2") << false;
        // The upper case of ß is SS, so the text grows from five to six letters. Comparing letter
        // by letter without case would fail here.
        QTest::newRow("legacy unicode upper case")
            << Passwords::legacyForm(QStringLiteral("grüße")) << QStringLiteral("GRÜSSE ") << true;
        QTest::newRow("legacy non-ascii case")
            << Passwords::legacyForm(QStringLiteral("grün")) << QStringLiteral("GRÜN") << true;
        // The typed text equals the stored one, so this also shows that undecodable text is
        // refused and not compared as it stands.
        QTest::newRow("legacy not base64")
            << QStringLiteral("%%%") << QStringLiteral("%%%") << false;
        QTest::newRow("hash ignores case and blanks") << hash << QStringLiteral("PW ") << true;
        QTest::newRow("hash wrong") << hash << QStringLiteral("pw2") << false;
        QTest::newRow("hash empty password")
            << Passwords::storedForm(QString()) << QStringLiteral("  ") << true;
        QString tampered = hash;
        // The prefix "$pbkdf2-sha256$" fills indexes 0 to 14, so a search from 16 skips both its
        // dollar signs and finds the one after the next field. The salt begins one character
        // later.
        const int saltAt = static_cast<int>(hash.indexOf(QLatin1Char('$'), 16)) + 1;
        // Swapping A and B guarantees a real change and keeps a letter in place, so the row tests
        // a different salt and not a broken format.
        tampered[saltAt] =
            tampered[saltAt] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QTest::newRow("hash tampered salt") << tampered << QStringLiteral("pw") << false;
        // The count is no number and the last fields are empty; an empty typed password must not
        // match those empty fields.
        QTest::newRow("hash malformed")
            << QStringLiteral("$pbkdf2-sha256$x$$") << QString() << false;
    }
    void check() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        QCOMPARE(Passwords::check(stored, typed), passes);
    }

    void hashFormIsSaltedAndMarked() {
        const QString a = Passwords::storedForm(QStringLiteral("same"));
        const QString b = Passwords::storedForm(QStringLiteral("same"));
        // Two stored forms of one password differ, so they can never be compared as strings; a
        // password has to go through check().
        QVERIFY(a != b);
        // The leading dollar sign marks the hashed form. It is not in the base64 alphabet, so
        // encoded legacy text cannot begin with it.
        QVERIFY(a.startsWith(QLatin1Char('$')));
        QVERIFY(!Passwords::isLegacy(a));
        QVERIFY(Passwords::isLegacy(Passwords::legacyForm(QStringLiteral("same"))));
        QVERIFY(!a.contains(QStringLiteral("SAME")));
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
