// The mail sender's messages over the owner-only local socket, carrying the run's token.
#include "core/platform/LocalMessagePort.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ormbel;

// Checks that sender messages written to a local socket come out of the port as received signals,
// and that lines without its token do not. The delivery tests open a port in the shared temporary
// folder, attach a QSignalSpy, then write through LocalMessagePort::send or a raw QLocalSocket.
// The port must listen before a client connects, and the spy must be attached before anything is
// written. Signals arrive through the event loop, so results are polled. The macro lets the enum
// travel in a QVariant, which is how the spy keeps arguments.
Q_DECLARE_METATYPE(ormbel::SenderMessage)

class TestMessagePort : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    static QList<int> values(const QSignalSpy& spy) {
        QList<int> out;
        for (const auto& args : spy)
            out << static_cast<int>(args.at(0).value<SenderMessage>());
        return out;
    }

    // Writes raw bytes and waits until the port has dealt with them.
    static bool closedByPort(const QString& address, const QByteArray& bytes) {
        QLocalSocket s;
        s.connectToServer(address);
        // A port that can't be reached gives the same false as a connection left open, so callers
        // check listen() first.
        if (!s.waitForConnected(2000))
            return false;
        s.write(bytes);
        s.waitForBytesWritten(2000);
        // Polls up to 50 times 20 ms, about one second. qWait keeps the event loop turning, which
        // the port in this same thread needs to read the bytes and hang up.
        for (int i = 0; i < 50 && s.state() == QLocalSocket::ConnectedState; ++i)
            QTest::qWait(20);
        return s.state() != QLocalSocket::ConnectedState;
    }

private slots:
    void initTestCase() { qRegisterMetaType<SenderMessage>(); }

    void listensOnASocketOnlyTheOwnerCanOpen() {
        LocalMessagePort port(mDir.path());
        // The address stays empty until listen() has been called.
        QVERIFY(port.address().isEmpty());
        QVERIFY(port.listen());
        const QFileInfo socket(port.address());
        QVERIFY(socket.exists());
        QVERIFY(socket.path() == mDir.path());
        // The mask leaves out the owner's bits, so the check demands only that group and others
        // have no rights at all.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(socket.permissions() & others, QFileDevice::Permissions());
        QCOMPARE(port.token().size(), 64);
        // The second port shares the folder, yet its token must differ: a token can't be derived
        // from the folder alone.
        LocalMessagePort second(mDir.path());
        QVERIFY(second.token() != port.token());
    }

    void deliversTheThreeSenderMessages_data() {
        QTest::addColumn<int>("value");
        QTest::newRow("mail being sent") << int(SenderMessage::StartSendMail);
        QTest::newRow("all done") << int(SenderMessage::EndSendMail);
        QTest::newRow("one mail done") << int(SenderMessage::SendMailOk);
    }
    void deliversTheThreeSenderMessages() {
        QFETCH(int, value);
        LocalMessagePort port(mDir.path());
        QVERIFY(port.listen());
        QSignalSpy spy(&port, &MessagePort::received);
        QVERIFY(LocalMessagePort::send(port.address(), port.token(),
                                       static_cast<SenderMessage>(value)));
        QTRY_COMPARE(values(spy), QList<int>{value});
    }

    void severalMessagesOnOneConnectionKeepTheirOrder() {
        LocalMessagePort port(mDir.path());
        QVERIFY(port.listen());
        QSignalSpy spy(&port, &MessagePort::received);
        QLocalSocket s;
        s.connectToServer(port.address());
        QVERIFY(s.waitForConnected(2000));
        const QByteArray t = port.token().toLatin1();
        // Four lines go out in one write, so the port has to split them at the newlines. The
        // repeated 2026 must arrive twice.
        s.write(t + " 2024\n" + t + " 2026\n" + t + " 2026\n" + t + " 2025\n");
        QVERIFY(s.waitForBytesWritten(2000));
        QTRY_COMPARE(values(spy), (QList<int>{2024, 2026, 2026, 2025}));
    }

    void messagesWithoutTheTokenAreDropped_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("closed");
        // A line without the right token costs the sender its connection. With the token but an
        // unusable value, the line is dropped and the connection stays open.
        QTest::newRow("wrong token") << QByteArray("0123 2024\n") << true;
        QTest::newRow("no token") << QByteArray("2024\n") << true;
        // These 4000 bytes hold no newline, so the port must give up on the line instead of
        // waiting for its end.
        QTest::newRow("endless line") << QByteArray(4000, 'x') << true;
        QTest::newRow("unknown value") << QByteArray("@ 1234\n") << false;
        QTest::newRow("not a number") << QByteArray("@ hello\n") << false;
    }
    void messagesWithoutTheTokenAreDropped() {
        QFETCH(QByteArray, line);
        QFETCH(bool, closed);
        LocalMessagePort port(mDir.path());
        QVERIFY(port.listen());
        QSignalSpy spy(&port, &MessagePort::received);
        // The token is known only at run time, so each @ in a row is replaced by it here.
        line.replace('@', port.token().toLatin1());
        QCOMPARE(closedByPort(port.address(), line), closed);
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
    }

    void sendToNoPortFails() {
        // Nothing listens under this name, so send() must report the failure to its caller.
        QVERIFY(!LocalMessagePort::send(mDir.filePath(QStringLiteral("nobody")),
                                        QStringLiteral("x"), SenderMessage::EndSendMail, 200));
    }
};

QTEST_GUILESS_MAIN(TestMessagePort)
#include "tst_platform_messageport.moc"
