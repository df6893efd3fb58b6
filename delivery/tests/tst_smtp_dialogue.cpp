// The SMTP dialogue against a scripted peer: replies split and multi-line, refusals reported at
// once with the server's text, silence, a close in mid-data, HELO fallback, the wire format.
#include "ScriptedSmtpPeer.h"
#include "delivery/mail/MailGateSmtp.h"
#include "delivery/mail/MailGateStub.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

using namespace ormbel::mail;

namespace {

// Limits in milliseconds that keep a failing test short. Tests that measure time overwrite
// replyMs, and dialogue() also dataEndMs, with values of their own.
SmtpTimeouts quick() {
    SmtpTimeouts t;
    t.replyMs = 3000;
    t.dataEndMs = 3000;
    t.quitMs = 500;
    return t;
}

// Makes the smallest message that the gateway accepts: sender, recipients, subject and one text
// part. The default recipient is the one that most scripts expect in their RCPT step.
void fill(msg& m, const QStringList& to = {QStringLiteral("b@x.test")}) {
    m.setsender(QStringLiteral("a@x.test"));
    for (const QString& r : to)
        m.addrecipient(r);
    m.setsubject(QStringLiteral("Hi"));
    m.addpart(QStringLiteral("Hello"), QStringLiteral("text/plain"), QStringLiteral("7bit"));
}

// The DATA payload as the peer received it, up to and including the final ".".
QByteArray dataOf(const QByteArray& wire) {
    const qsizetype start = wire.indexOf("DATA\r\n");
    const qsizetype end = wire.indexOf("\r\n.\r\n", start);
    // The 6 skips "DATA\r\n" and the 5 takes in "\r\n.\r\n". For "DATA\r\nHi\r\n.\r\n" start is 0
    // and end is 8, so 7 bytes from offset 6 are returned: "Hi\r\n.\r\n". If either marker is
    // missing the result is empty, which makes the content checks of the callers fail.
    return start < 0 || end < 0 ? QByteArray() : wire.mid(start + 6, end + 5 - start - 6);
}

} // namespace

// Plays fixed scripts to mailgate_smtp from a peer inside the test program. The gateway connects
// and reads the greeting in its constructor, so a test needs a listening peer first, then the
// gateway, then sendmessage(), disconnect() and peer.finish(), and looks at the recorded traffic
// last.
class TestSmtpDialogue : public QObject {
    Q_OBJECT
private slots:
    // A Dialogue holds one list of steps per stage of the session, and a fresh one describes a
    // session that succeeds. A row replaces the stage it is about and empties the stages that the
    // client will not reach. Assigning Dialogue() before the next row drops those changes, so rows
    // do not depend on their order.
    void dialogue_data() {
        QTest::addColumn<PeerScript>("script");
        QTest::addColumn<int>("replyMs");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("maxMs");

        Dialogue d;
        QTest::newRow("happy path") << d.script() << 3000 << true << true << "" << 2000;

        d = Dialogue();
        // The peer stays quiet for 800 ms, longer than the row's limit of 300 ms, so it is the
        // client that gives up. The socket is open by then, yet the gateway must not count as
        // connected without a greeting.
        d.greeting = {pauseStep(800)};
        d.ehlo = d.mail = d.rcpt = d.data = d.end = d.quit = {};
        QTest::newRow("silent server")
            << d.script() << 300 << false << false << "Connection refused by server: 0" << 1200;

        d = Dialogue();
        // The bound of 1000 ms lies below the reply limit of 3000 ms, so the close itself must end
        // the wait. The code 0 in the text means that no reply was read.
        d.greeting = {closeStep()};
        d.ehlo = d.mail = d.rcpt = d.data = d.end = d.quit = {};
        QTest::newRow("closed before the greeting")
            << d.script() << 3000 << false << false << "Connection refused by server: 0" << 1000;

        d = Dialogue();
        // The first piece already holds the code and a space but no line end, so the client has to
        // keep it and join it to the next read.
        d.greeting = {sendStep("220 peer.te"), pauseStep(150), sendStep("st ready\r\n")};
        QTest::newRow("greeting split across reads")
            << d.script() << 3000 << true << true << "" << 2000;

        d = Dialogue();
        // A hyphen after the code announces another line and a space marks the last. The pause
        // falls inside the second line, so neither a read nor a single line may be taken for the
        // whole reply.
        d.greeting = {sendStep("220-peer.test first line\r\n220-second"), pauseStep(100),
                      sendStep(" line\r\n220 last line\r\n")};
        // The split falls inside the number: "1000" arrives first and "0" completes it to 10000
        // after the pause.
        d.ehlo = {expectStep("EHLO "), sendStep("250-peer.test\r\n250-SIZE 1000"), pauseStep(100),
                  sendStep("0\r\n250-8BITMIME\r\n250 HELP\r\n")};
        QTest::newRow("multi-line replies split mid-line")
            << d.script() << 3000 << true << true << "" << 2000;

        d = Dialogue();
        // A 502 means that the command is unknown, so the client tries the older HELO on the same
        // connection and carries on.
        d.ehlo = {expectStep("EHLO "), sendStep("502 5.5.2 Command not recognised\r\n"),
                  expectStep("HELO "), sendStep("250 peer.test\r\n")};
        QTest::newRow("EHLO refused falls back to HELO")
            << d.script() << 3000 << true << true << "" << 2000;

        d = Dialogue();
        // The error text carries the code first and then the full reply line in brackets, which is
        // why 554 appears twice.
        d.greeting = {sendStep("554 5.3.2 No service for you\r\n")};
        d.ehlo = d.mail = d.rcpt = d.data = d.end = d.quit = {};
        QTest::newRow("greeting refused")
            << d.script() << 3000 << false << false
            << "Connection refused by server: 554 (554 5.3.2 No service for you)" << 1000;

        d = Dialogue();
        // Unlike the 502 above, a 421 says that the server is closing, so the script has no HELO
        // step and the connection counts as refused.
        d.ehlo = {expectStep("EHLO "), sendStep("421 4.3.2 Shutting down\r\n")};
        d.mail = d.rcpt = d.data = d.end = d.quit = {};
        QTest::newRow("EHLO answered 421")
            << d.script() << 3000 << false << false
            << "Connection refused by server: 421 (421 4.3.2 Shutting down)" << 1000;

        d = Dialogue();
        // With a reply limit of 5000 ms and a bound of 1500 ms, the row passes only if the refusal
        // is reported when it arrives. The quit stage stays in the script, since the session is
        // still usable after a refusal.
        d.mail = {expectStep("MAIL FROM:<a@x.test>"), sendStep("553 5.7.1 Sender not allowed\r\n")};
        d.rcpt = d.data = d.end = {};
        QTest::newRow("sender refused at once")
            << d.script() << 5000 << true << false
            << "Message sender rejected by the server: 553 (553 5.7.1 Sender not allowed)" << 1500;

        d = Dialogue();
        // Silence gives the same sentence as a refusal, with code 0 and no server text in
        // brackets.
        d.mail = {expectStep("MAIL FROM:<a@x.test>"), pauseStep(800)};
        d.rcpt = d.data = d.end = d.quit = {};
        QTest::newRow("sender unanswered") << d.script() << 300 << true << false
                                           << "Message sender rejected by the server: 0" << 1400;

        d = Dialogue();
        // With no recipient left the client must not go on to DATA, so both data stages are empty.
        d.rcpt = {expectStep("RCPT TO:<b@x.test>"), sendStep("550 5.1.1 No such user\r\n")};
        d.data = d.end = {};
        QTest::newRow("only recipient refused at once")
            << d.script() << 5000 << true << false
            << "All message recipient(s) rejected by the server. (550 5.1.1 No such user)" << 1500;

        d = Dialogue();
        // The code follows the full stop without a space. The tests compare the whole text, so a
        // change to that wording shows up here.
        d.data = {expectStep("DATA"), sendStep("451 4.3.0 Try later\r\n")};
        d.end = {};
        QTest::newRow("DATA refused")
            << d.script() << 5000 << true << false
            << "Data sending error or refused.451 (451 4.3.0 Try later)" << 1500;

        d = Dialogue();
        d.data = {expectStep("DATA"), pauseStep(800)};
        d.end = d.quit = {};
        QTest::newRow("DATA unanswered")
            << d.script() << 300 << true << false << "Data sending error or refused.0" << 1400;

        d = Dialogue();
        // The refusal comes after the message has been transferred, and it gets the same wording
        // as a refused DATA command.
        d.end = {readDataStep(), sendStep("554 5.6.0 Message refused\r\n")};
        QTest::newRow("refused at end of data")
            << d.script() << 5000 << true << false
            << "Data sending error or refused.554 (554 5.6.0 Message refused)" << 1500;

        d = Dialogue();
        // This wait runs under dataEndMs rather than replyMs; dialogue() sets both to the row's
        // 300 ms.
        d.end = {readDataStep(), pauseStep(800)};
        d.quit = {};
        QTest::newRow("silent after the data")
            << d.script() << 300 << true << false << "Winsock error or timeout." << 1400;

        d = Dialogue();
        // The peer closes once DATA has been accepted, in place of reading the message. The loss
        // must get its own text and not be taken for a timeout, and it must show well before the
        // 3000 ms limit.
        d.end = {closeStep()};
        d.quit = {};
        QTest::newRow("closed in mid-data")
            << d.script() << 3000 << true << false << "Connection closed by server." << 1500;

        d = Dialogue();
        // Silence is not a refusal: the text speaks of a timeout and not of rejected recipients.
        d.rcpt = {expectStep("RCPT TO:<b@x.test>"), pauseStep(800)};
        d.data = d.end = d.quit = {};
        QTest::newRow("recipient unanswered")
            << d.script() << 300 << true << false << "Winsock error or timeout." << 1400;
    }
    void dialogue() {
        QFETCH(PeerScript, script);
        QFETCH(int, replyMs);
        QFETCH(bool, connected);
        QFETCH(bool, sent);
        QFETCH(QString, error);
        QFETCH(int, maxMs);
        ScriptedSmtpPeer peer(script);
        QVERIFY(peer.listening());
        SmtpTimeouts t = quick();
        t.replyMs = t.dataEndMs = replyMs;
        QElapsedTimer clock;
        // Started before the gateway is built, so that maxMs covers the connection and the
        // greeting as well as the sending.
        clock.start();
        mailgate_smtp gate(QStringLiteral("127.0.0.1"), {}, {}, false, peer.port(), t);
        QCOMPARE(gate.isconnected(), connected);
        msg m;
        fill(m);
        // Sending without a connection would replace the connection error, which is the text the
        // row wants to see, with "Not connected to Mail Server".
        if (connected)
            QCOMPARE(gate.sendmessage(m), sent);
        // Taken before disconnect(), so the wait for the answer to QUIT does not count against the
        // row.
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(gate.errormsg(), error);
        QVERIFY2(elapsed < maxMs, qPrintable(QString::number(elapsed)));
        gate.disconnect();
        peer.finish();
        // A row that fails may break off its script half way, so the steps are checked just for
        // the rows that send.
        if (sent)
            QCOMPARE(peer.mismatches(), QStringList());
    }

    // A 251 reply accepts the recipient although the user is not local. One accepted recipient is
    // enough for the message to go out, even when the other is refused.
    void recipient251IsAccepted() {
        Dialogue d;
        d.rcpt = {expectStep("RCPT TO:<b@x.test>"),
                  sendStep("251 2.1.5 User not local; will forward\r\n"),
                  expectStep("RCPT TO:<c@x.test>"), sendStep("550 5.1.1 No such user\r\n")};
        ScriptedSmtpPeer peer(d.script());
        mailgate_smtp gate(QStringLiteral("127.0.0.1"), {}, {}, false, peer.port(), quick());
        msg m;
        // Added as c, then b, while the script expects b first: the gateway works through the
        // recipients in the order of their addresses, not in the order they were added.
        fill(m, {QStringLiteral("c@x.test"), QStringLiteral("b@x.test")});
        QVERIFY2(gate.sendmessage(m), qPrintable(gate.errormsg()));
        gate.disconnect();
        peer.finish();
        QCOMPARE(peer.mismatches(), QStringList());
        // The gateway writes each server answer back into the message, so the caller can tell who
        // was accepted after sendmessage() has returned.
        QVERIFY(m.recipients().at("b@x.test").accepted());
        QVERIFY(!m.recipients().at("c@x.test").accepted());
        QCOMPARE(m.recipients().at("c@x.test").reply(), QStringLiteral("550 5.1.1 No such user"));
        const QByteArray data = dataOf(peer.received());
        // To may be the first header or follow another one, and the line break before it is there
        // only in the second case.
        QVERIFY(data.contains("\r\nTo: <b@x.test>\r\n") || data.startsWith("To: <b@x.test>\r\n"));
        // The refused address must not show in the headers, so these can be put together only
        // after the RCPT answers are known.
        QVERIFY(!data.contains("c@x.test"));
    }

    void wireFormat_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("accountLine");
        QTest::addColumn<QByteArray>("passwordLine");
        // AUTH LOGIN carries both values in base64, so the expected lines hold the encoded forms
        // and not the text handed to the gateway.
        QTest::newRow("account and password")
            << " user@x.test "
            << "s3cret" << QByteArray("dXNlckB4LnRlc3Q=") << QByteArray("czNjcmV0");
        // The flag passed to the gateway decides about authentication, not the account: with both
        // values empty the exchange still takes place and two empty lines are sent.
        QTest::newRow("empty account still authenticates") << ""
                                                           << "" << QByteArray() << QByteArray();
    }
    void wireFormat() {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QByteArray, accountLine);
        QFETCH(QByteArray, passwordLine);
        Dialogue d;
        d.auth = {expectStep("AUTH LOGIN"), sendStep("334 VXNlcm5hbWU6\r\n"),
                  expectStep(accountLine),  sendStep("334 UGFzc3dvcmQ6\r\n"),
                  expectStep(passwordLine), sendStep("235 2.7.0 Authentication successful\r\n")};
        ScriptedSmtpPeer peer(d.script());
        mailgate_smtp gate(QStringLiteral("127.0.0.1"), account, password, true, peer.port(),
                           quick());
        QVERIFY(gate.extended());
        msg m;
        m.setsender(QStringLiteral("a@x.test"));
        m.addrecipient(QStringLiteral("b@x.test"));
        m.setsubject(QStringLiteral("Dots"));
        // Bare LF and bare CR line ends, lines that begin with dots.
        m.addpart(QStringLiteral(".first\nmiddle\n.\nend\r..two"), QStringLiteral("text/plain"),
                  QStringLiteral("7bit"));
        QVERIFY2(gate.sendmessage(m), qPrintable(gate.errormsg()));
        gate.disconnect();
        peer.finish();
        QCOMPARE(peer.mismatches(), QStringList());
        const QByteArray wire = peer.received();
        // Splitting at the line feed leaves the carriage return on each line, hence the "\r" in
        // the comparisons below. A line sent with a bare line feed would fail them.
        const QList<QByteArray> lines = wire.split('\n');
        QVERIFY(lines.at(0).startsWith("EHLO "));
        QCOMPARE(lines.at(1), QByteArray("AUTH LOGIN\r"));
        QCOMPARE(lines.at(2), accountLine + "\r");
        QCOMPARE(lines.at(3), passwordLine + "\r");
        QCOMPARE(lines.at(4), QByteArray("MAIL FROM:<a@x.test>\r"));
        QCOMPARE(lines.at(5), QByteArray("RCPT TO:<b@x.test>\r"));
        // A line that begins with a dot gets one more, so ".first" goes out as "..first", "." as
        // ".." and "..two" as "...two". The bare CR after "end" and the bare line feeds all become
        // CRLF, and the last unescaped dot ends the data.
        QVERIFY(dataOf(wire).endsWith("\r\n\r\n..first\r\nmiddle\r\n..\r\nend\r\n...two\r\n.\r\n"));
        // Doubled characters would mean that an ending was converted twice, such as CRLF turned
        // into CR CR LF.
        QVERIFY(!dataOf(wire).contains("\r\r") && !dataOf(wire).contains("\n\n"));
        QVERIFY(wire.endsWith("QUIT\r\n"));
    }

    void noAuthWhenNotNeeded() {
        // The default script has no AUTH stage. An account and a password are given, but the flag
        // is false and they must stay unused.
        ScriptedSmtpPeer peer(Dialogue().script());
        mailgate_smtp gate(QStringLiteral("127.0.0.1"), QStringLiteral("user"),
                           QStringLiteral("pw"), false, peer.port(), quick());
        msg m;
        fill(m);
        QVERIFY(gate.sendmessage(m));
        gate.disconnect();
        peer.finish();
        QVERIFY(!peer.received().contains("AUTH"));
    }

    void authRefusedAtOnce() {
        Dialogue d;
        d.auth = {
            expectStep("AUTH LOGIN"), sendStep("334 VXNlcm5hbWU6\r\n"),
            expectStep(""),           sendStep("334 UGFzc3dvcmQ6\r\n"),
            expectStep(""),           sendStep("535 5.7.8 Authentication credentials invalid\r\n")};
        d.mail = d.rcpt = d.data = d.end = {};
        ScriptedSmtpPeer peer(d.script());
        SmtpTimeouts t = quick();
        // Far above the 1500 ms allowed below, so waiting out the limit after the 535 reply would
        // fail the test.
        t.replyMs = 5000;
        QElapsedTimer clock;
        clock.start();
        mailgate_smtp gate(QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("bad"),
                           true, peer.port(), t);
        msg m;
        fill(m);
        QVERIFY(!gate.sendmessage(m));
        QVERIFY(clock.elapsed() < 1500);
        QCOMPARE(gate.errormsg(), QStringLiteral("Authentication Error in Mail Server (535 5.7.8 "
                                                 "Authentication credentials invalid)"));
        // The error quotes the server's words and must not repeat the password that was tried.
        QVERIFY(!gate.errormsg().contains(QStringLiteral("bad")));
        gate.disconnect();
        peer.finish();
        // A failed login ends the attempt; the client must not try to send the message without it.
        QVERIFY(!peer.received().contains("MAIL FROM"));
    }

    void namesResolve_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("listenOn");
        // The name may stand for more than one address, while the peer listens on the IPv4 one,
        // which is the address the gateway must end up with and report.
        QTest::newRow("localhost") << "localhost"
                                   << "127.0.0.1";
        QTest::newRow("IPv6 loopback") << "::1"
                                       << "::1";
    }
    void namesResolve() {
        QFETCH(QString, server);
        QFETCH(QString, listenOn);
        ScriptedSmtpPeer peer(Dialogue().script(), QHostAddress(listenOn));
        if (!peer.listening())
            QSKIP("This machine has no IPv6 loopback.");
        mailgate_smtp gate(server, {}, {}, false, peer.port(), quick());
        QVERIFY2(gate.isconnected(), qPrintable(gate.errormsg()));
        QCOMPARE(gate.hostipaddress(), listenOn);
        msg m;
        fill(m);
        QVERIFY(gate.sendmessage(m));
        gate.disconnect();
        peer.finish();
    }

    void noConnection_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("error");
        // Listening without a port number lets the system choose a free one. The server is
        // destroyed when the lambda returns, so the number is left with nobody listening on it.
        const int unused = [] {
            QTcpServer s;
            s.listen(QHostAddress::LocalHost);
            return int(s.serverPort());
        }();
        QTest::newRow("empty server") << "" << 25 << "Invalid host.";
        // A name made of blanks is treated like an empty one and gets the same error.
        QTest::newRow("blank server") << "   " << 25 << "Invalid host.";
        QTest::newRow("nobody listens")
            << "127.0.0.1" << unused
            << QStringLiteral("Could not connect to 127.0.0.1 on port %1").arg(unused);
        QTest::newRow("port 0") << "127.0.0.1" << 0 << "Could not connect to 127.0.0.1 on port 0";
    }
    void noConnection() {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, error);
        mailgate_smtp gate(server, {}, {}, false, port, quick());
        QVERIFY(!gate.isconnected());
        QCOMPARE(gate.errormsg(), error);
        // No server reply stands behind these errors, so the code is -1 and not an SMTP number.
        QCOMPARE(gate.errorcode(), -1);
        msg m;
        fill(m);
        QVERIFY(!gate.sendmessage(m));
        // The attempt to send replaces the reason kept from the constructor, so a caller that
        // wants that reason has to read it first.
        QCOMPARE(gate.errormsg(), QStringLiteral("Not connected to Mail Server"));
    }

    // The stub keeps to the gateway's rules without a network: it counts what it accepts, refuses
    // a message without a sender, and refuses to send when it was built with false as not
    // connected.
    void stubGateway() {
        mailgate_stub stub;
        msg m;
        fill(m);
        QVERIFY(stub.isconnected());
        QVERIFY(stub.sendmessage(m));
        QCOMPARE(stub.sentcount(), 1);
        msg empty;
        QVERIFY(!stub.sendmessage(empty));
        QCOMPARE(stub.errormsg(), QStringLiteral("Email sender is not defined or invalid."));
        mailgate_stub offline(false);
        QVERIFY(!offline.isconnected());
        QVERIFY(!offline.sendmessage(m));
        QCOMPARE(offline.errormsg(), QStringLiteral("Not connected to Mail Server"));
    }
};

QTEST_GUILESS_MAIN(TestSmtpDialogue)
#include "tst_smtp_dialogue.moc"
