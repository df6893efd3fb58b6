// Line breaks in a subject, display name, address or header value never reach the wire:
// the message is refused before MAIL FROM with a clear error.
#include "ScriptedSmtpPeer.h"
#include "delivery/mail/MailGateSmtp.h"

#include <QtTest>

using namespace ormbel::mail;

// One data-driven test: each row puts a bad value into one field of an otherwise good message, and
// the bytes the peer recorded show what left the gateway.
class TestInjection : public QObject {
    Q_OBJECT
private slots:
    void refusedBeforeTheEnvelope_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("CR LF in subject") << "subject"
                                          << "Hi\r\nBcc: evil@x.test"
                                          << "Subject contains a line break.";
        QTest::newRow("bare LF in subject") << "subject"
                                            << "Hi\n.\nRSET"
                                            << "Subject contains a line break.";
        QTest::newRow("bare CR in subject") << "subject"
                                            << "Hi\rX-Evil: 1"
                                            << "Subject contains a line break.";
        // The error quotes the value with its line breaks written out as backslash and letter, so
        // the message itself stays on one line.
        QTest::newRow("CR LF in display name")
            << "alias"
            << "Bob\r\nBcc: evil@x.test"
            << "Display name contains a line break: Bob\\r\\nBcc: evil@x.test";
        // The value closes the angle bracket itself. Pasted into MAIL FROM:<...> it would end that
        // command and add a complete RCPT TO of its own.
        QTest::newRow("LF in sender address")
            << "sender"
            << "a@x.test>\nRCPT TO:<evil@x.test"
            << "Email address contains a line break: a@x.test>\\nRCPT TO:<evil@x.test";
        QTest::newRow("CR LF in recipient address")
            << "recipient"
            << "b@x.test>\r\nRCPT TO:<evil@x.test"
            << "Email address contains a line break: b@x.test>\\r\\nRCPT TO:<evil@x.test";
        // No line break here: the ">" would end the address early and the rest would read as a
        // parameter of RCPT TO.
        QTest::newRow("extra parameter in recipient")
            << "recipient"
            << "b@x.test> NOTIFY=NEVER"
            << "Email address is not valid: b@x.test> NOTIFY=NEVER";
        QTest::newRow("CR LF in a header value") << "header"
                                                 << "x\r\nBcc: evil@x.test"
                                                 << "Header X-Ormbel contains a line break.";
    }
    void refusedBeforeTheEnvelope() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        Dialogue d;
        // With these pieces empty the script goes from the EHLO reply straight to QUIT, the
        // dialogue expected when a message is refused locally.
        d.mail = d.rcpt = d.data = d.end = {};
        ScriptedSmtpPeer peer(d.script());
        mailgate_smtp gate(QStringLiteral("127.0.0.1"), {}, {}, false, peer.port());
        QVERIFY2(gate.isconnected(), qPrintable(gate.errormsg()));

        msg m;
        m.setsender(field == "sender" ? value : QStringLiteral("a@x.test"));
        m.addrecipient(field == "recipient" ? value : QStringLiteral("b@x.test"),
                       field == "alias" ? value : QString());
        m.setsubject(field == "subject" ? value : QStringLiteral("Hello"));
        if (field == "header")
            m.addheader(QStringLiteral("X-Ormbel"), value);
        m.addpart(QStringLiteral("body"), QStringLiteral("text/plain"), QStringLiteral("7bit"));

        QVERIFY(!gate.sendmessage(m));
        QCOMPARE(gate.errormsg(), error);
        // disconnect() comes first because finish() waits for the client to go; only then is the
        // record complete.
        gate.disconnect();
        peer.finish();
        const QByteArray wire = peer.received();
        // This check holds for every row; the next two look for text that particular rows try to
        // smuggle in. The closing QUIT shows that the session was still in order after the
        // refusal.
        QVERIFY(!wire.contains("MAIL FROM"));
        QVERIFY(!wire.contains("evil"));
        QVERIFY(!wire.contains("RSET"));
        QVERIFY(wire.endsWith("QUIT\r\n"));
    }
};

// A console main without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestInjection)
#include "tst_injection.moc"
