// Round trips through a real SMTP server on loopback (aiosmtpd): each message is parsed back
// by Python's email package and compared with what was sent.
#include "SmtpPeerProcess.h"
#include "delivery/mail/MailJob.h"
#include "delivery/mail/PlainMail.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace ormbel::mail;

namespace {

// Each header is stored as a pair of name and value. Names are compared without regard to case,
// the first match wins, and a missing header gives an empty string.
QString header(const QJsonObject& message, const QString& name) {
    for (const QJsonValue& h : message.value("headers").toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    return {};
}

// A value that is missing or is not an array gives an empty list.
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

} // namespace

class TestSmtpRoundTrip : public QObject {
    Q_OBJECT

    SmtpPeerProcess mServer{{"--user", "alice", "--password", "s3cret pass", "--refuse-rcpt",
                             "nobody@x.test", "--refuse-data-for", "reject@x.test"}};

    // Gives a fresh account that a test may change freely. The port comes from the running server,
    // so this is of use only after initTestCase(). Authentication is off unless asked for,
    // although the login is filled in.
    MailAccount account(bool auth = false, const QString& password = "s3cret pass") const {
        MailAccount a;
        a.server = QStringLiteral("127.0.0.1");
        a.port = mServer.port();
        a.account = QStringLiteral("alice");
        a.password = password;
        a.needAuth = auth;
        a.senderAddress = QStringLiteral("user@example.test");
        a.senderAlias = QStringLiteral("Ormbel User");
        return a;
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(mServer.start(&error), qPrintable(error));
    }
    // Runs before every test and every data row, so the tests can count messages from zero.
    void init() { mServer.clearMessages(); }

    void content_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("ASCII") << "Error Report"
                               << "line one\nline two\n";
        QTest::newRow("UTF-8 subject and body") << "提醒：与客户开会 — Réunion à 10h"
                                                << "Grüße aus Zürich\n明天上午十点\n";
        // Lines that start with dots must come back unchanged: the dot added by the sender has to
        // be taken off again by the server.
        QTest::newRow("single dot line") << "Dots"
                                         << "before\n.\nafter\n..two\n";
        // The loop makes 10 words of 6 characters, 90 of 7 and 200 of 8, spaces included: 2290 in
        // one line, more than the 998 that SMTP allows. The 2000 x that follow offer no space to
        // break at.
        QString longLine;
        for (int i = 0; i < 300; ++i)
            longLine += QStringLiteral("word%1 ").arg(i);
        QTest::newRow("long lines") << "Long" << longLine + "\n" + QString(2000, 'x') + "\n";
        // Holds all three kinds of line end and no final one, so both corrections to the expected
        // text in content() are needed.
        QTest::newRow("mixed line ends") << "Ends"
                                         << "a\r\nb\rc\nd";
    }
    void content() {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        const MailOutcome out =
            sendPlainMail(account(), {QStringLiteral("provider@example.test"),
                                      QStringLiteral("Ormbel Provider"), subject, body});
        QVERIFY2(out.sent, qPrintable(out.error));
        QVERIFY(out.error.isEmpty());
        const QList<QJsonObject> got = mServer.messages();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.first();
        QCOMPARE(m.value("subject").toString(), subject);
        QString expected = body;
        // CRLF has to go first; replacing the single CR first would turn it into two line feeds.
        // "a\r\nb\rc\nd" becomes "a\nb\nc\nd", and the step below adds the last line feed.
        expected.replace("\r\n", "\n").replace('\r', '\n');
        // Message data always ends with a line end, so a body without one comes back with one
        // added.
        if (!expected.endsWith('\n'))
            expected += '\n';
        QCOMPARE(m.value("body").toString(), expected);
        QCOMPARE(m.value("mail_from").toString(), QStringLiteral("user@example.test"));
        QCOMPARE(strings(m.value("rcpt_tos")), QStringList{"provider@example.test"});
        QCOMPARE(header(m, "From"), QStringLiteral("Ormbel User <user@example.test>"));
        QCOMPARE(header(m, "To"), QStringLiteral("Ormbel Provider <provider@example.test>"));
        QVERIFY(header(m, "Message-ID").endsWith(QStringLiteral("@example.test>")));
        QVERIFY(!header(m, "Date").isEmpty());
        QCOMPARE(header(m, "MIME-Version"), QStringLiteral("1.0"));
        // The parser on the server side lists the flaws it finds in the structure of a message,
        // and there must be none.
        QCOMPARE(strings(m.value("defects")), QStringList());
        // The text as stored keeps to the line limits: 76 for quoted-printable, 998 always.
        for (const QByteArray& line : mServer.rawMessages().first().split('\n'))
            QVERIFY2(line.size() <= 999, line.left(80).constData());
        // The encoding depends on the content, so the tighter limit is checked only where
        // quoted-printable was chosen.
        if (header(m, "Content-Transfer-Encoding") == "quoted-printable") {
            const QByteArray raw = mServer.rawMessages().first();
            // Starting at the blank line leaves out the headers, which are not bound to 76
            // characters. The split keeps the CR, so 76 characters count as 77 here, just as 998
            // count as 999 above.
            for (const QByteArray& line : raw.mid(raw.indexOf("\r\n\r\n")).split('\n'))
                QVERIFY(line.size() <= 77);
        }
    }

    void authLogin_data() {
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("right password") << true << "s3cret pass" << true << "";
        QTest::newRow("wrong password")
            << true << "wrong" << false
            << "Authentication Error in Mail Server (535 5.7.8 Authentication credentials invalid)";
        // The server takes mail without a login, so an empty password does no harm when
        // authentication is off.
        QTest::newRow("no authentication asked") << false << "" << true << "";
    }
    void authLogin() {
        QFETCH(bool, auth);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        QFETCH(QString, error);
        QElapsedTimer clock;
        clock.start();
        const MailOutcome out =
            sendPlainMail(account(auth, password), {"b@x.test", {}, "Auth", "body"});
        QVERIFY(clock.elapsed() < 3000);
        // A failed login still counts as connected, which lets a caller tell a wrong password from
        // a server that cannot be reached.
        QVERIFY(out.connected);
        QCOMPARE(out.sent, sent);
        QCOMPARE(out.error, error);
        const QList<QJsonObject> got = mServer.messages();
        QCOMPARE(got.size(), sent ? 1 : 0);
        if (sent) {
            // Asks the server whether a login took place, since a message that arrives does not
            // prove it.
            QCOMPARE(got.first().value("authenticated").toBool(), auth);
            QCOMPARE(got.first().value("login").toString(),
                     auth ? QStringLiteral("alice") : QString());
        }
    }

    void refusedRecipientAmongTwo() {
        msg m;
        m.setsender("user@example.test");
        m.setsubject("Two");
        m.addrecipient("nobody@x.test", "Nobody");
        m.addrecipient("ok@x.test", "Okay");
        m.addpart("body", "text/plain", "7bit");
        // The answers for the recipients are written into the caller's message, which is why m can
        // be examined after the call.
        const MailOutcome out = sendMail(account(), m);
        QVERIFY2(out.sent, qPrintable(out.error));
        QVERIFY(m.recipients().at("ok@x.test").accepted());
        QVERIFY(!m.recipients().at("nobody@x.test").accepted());
        QCOMPARE(m.recipients().at("nobody@x.test").reply(),
                 QStringLiteral("550 5.1.1 No such user here"));
        // With no message stored, value(0) gives an empty object, and the comparisons fail instead
        // of reading past the end of the list.
        const QJsonObject got = mServer.messages().value(0);
        QCOMPARE(strings(got.value("rcpt_tos")), QStringList{"ok@x.test"});
        // The header names the accepted recipient alone, in agreement with the envelope.
        QCOMPARE(header(got, "To"), QStringLiteral("Okay <ok@x.test>"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        QTest::newRow("only recipient refused")
            << "nobody@x.test"
            << "All message recipient(s) rejected by the server. (550 5.1.1 No such user here)";
        // This address passes RCPT, and the server says no only once it has the whole message.
        QTest::newRow("refused at end of data")
            << "reject@x.test"
            << "Data sending error or refused.554 (554 5.6.0 Message content refused)";
    }
    void refusals() {
        QFETCH(QString, to);
        QFETCH(QString, error);
        QElapsedTimer clock;
        clock.start();
        const MailOutcome out = sendPlainMail(account(), {to, {}, "Refused", "body"});
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(out.connected);
        QVERIFY(!out.sent);
        QCOMPARE(out.error, error);
        QVERIFY(mServer.messages().isEmpty());
    }

    void slowServer_data() {
        QTest::addColumn<int>("dataEndMs");
        QTest::addColumn<QString>("error");
        // The greeting comes after 0.4 s, within the reply limit of 2000 ms. The answer to the
        // data takes 0.8 s, which fits into 5000 ms but not into the 300 ms of the next row. That
        // row still gets past the greeting, so the two limits must be kept apart.
        QTest::newRow("waits for a late greeting and a slow end of data") << 5000 << "";
        QTest::newRow("gives up at the end-of-data limit") << 300 << "Winsock error or timeout.";
    }
    void slowServer() {
        QFETCH(int, dataEndMs);
        QFETCH(QString, error);
        // The delays apply to a whole server process, so this test starts its own and leaves the
        // shared one fast.
        SmtpPeerProcess slow({"--delay-greeting", "0.4", "--delay-data", "0.8"});
        QString why;
        QVERIFY2(slow.start(&why), qPrintable(why));
        MailAccount a = account();
        a.port = slow.port();
        a.timeouts.replyMs = 2000;
        a.timeouts.dataEndMs = dataEndMs;
        const MailOutcome out = sendPlainMail(a, {"b@x.test", {}, "Slow", "body"});
        QVERIFY(out.connected);
        QCOMPARE(out.error, error);
        QCOMPARE(out.sent, error.isEmpty());
    }

    void jobSendsOffThread_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("sent") << true;
        QTest::newRow("no server") << false;
    }
    void jobSendsOffThread() {
        QFETCH(bool, reachable);
        MailAccount a = account();
        // A port without a listener, so the job fails at the connection.
        if (!reachable)
            a.port = freePort();
        MailJob job;
        // The spy has to exist before start(), or a job that ends quickly could signal unseen.
        QSignalSpy finished(&job, &MailJob::finished);
        QVERIFY(job.start(a, {"b@x.test", {}, "From a job", "body"}));
        QVERIFY(job.isRunning());
        // A job handles one mail at a time: a second start() while it runs is refused, not queued.
        QVERIFY(!job.start(a, {"c@x.test", {}, "Second", "body"}));
        // Waiting runs the event loop, which a signal coming from work on another thread needs in
        // order to be delivered here.
        QVERIFY(finished.wait(10000));
        QVERIFY(!job.isRunning());
        // The refused second start must not produce a signal of its own.
        QCOMPARE(finished.count(), 1);
        // The signal carries the error text, which is empty on success; outcome() holds the full
        // result once the job has finished.
        const QString error = finished.first().first().toString();
        if (reachable) {
            QCOMPARE(error, QString());
            QVERIFY(job.outcome().sent);
            QCOMPARE(mServer.messages().value(0).value("subject").toString(),
                     QStringLiteral("From a job"));
        } else {
            QCOMPARE(error,
                     QStringLiteral("Could not connect to 127.0.0.1 on port %1").arg(a.port));
            QVERIFY(!job.outcome().connected);
        }
    }
};

QTEST_GUILESS_MAIN(TestSmtpRoundTrip)
#include "tst_smtp_roundtrip.moc"
