#include "ScriptedSmtpPeer.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <future>

ScriptedSmtpPeer::ScriptedSmtpPeer(const PeerScript& script, const QHostAddress& address) {
    std::promise<quint16> ready;
    std::future<quint16> port = ready.get_future();
    mThread = std::thread([this, script, address, &ready] {
        QTcpServer server;
        const bool ok = server.listen(address, 0);
        ready.set_value(ok ? server.serverPort() : 0);
        if (!ok)
            return;
        if (!server.waitForNewConnection(10000))
            return;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        QByteArray buffer;
        const auto readMore = [&](int ms) {
            if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(ms))
                return false;
            const QByteArray got = socket->readAll();
            buffer += got;
            std::lock_guard lock(mMutex);
            mReceived += got;
            return true;
        };
        for (const PeerStep& step : script) {
            switch (step.kind) {
            case PeerStep::Send:
                socket->write(step.text);
                socket->waitForBytesWritten(2000);
                break;
            case PeerStep::Pause:
                QThread::msleep(static_cast<unsigned long>(step.ms));
                break;
            case PeerStep::Close:
                socket->abort();
                break;
            case PeerStep::Expect: {
                while (!buffer.contains("\r\n") && readMore(5000)) {
                }
                const qsizetype end = buffer.indexOf("\r\n");
                const QByteArray line = end < 0 ? buffer : buffer.left(end);
                buffer.remove(0, end < 0 ? buffer.size() : end + 2);
                if (!line.startsWith(step.text)) {
                    std::lock_guard lock(mMutex);
                    mMismatches << QStringLiteral("expected %1, got %2")
                                       .arg(QString::fromLatin1(step.text),
                                            QString::fromLatin1(line));
                }
                break;
            }
            case PeerStep::ReadData: {
                const bool atStart = buffer.startsWith(".\r\n");
                while (!atStart && !buffer.contains("\r\n.\r\n") && readMore(5000)) {
                }
                const qsizetype end = atStart ? 0 : buffer.indexOf("\r\n.\r\n");
                buffer.remove(0, end < 0 ? buffer.size() : end + (atStart ? 3 : 5));
                break;
            }
            }
            if (socket->state() != QAbstractSocket::ConnectedState)
                break;
        }
        // Stay until the client goes, so everything it sends is recorded.
        while (socket->state() == QAbstractSocket::ConnectedState && readMore(3000)) {
        }
        socket->abort();
    });
    mPort = port.get();
}

ScriptedSmtpPeer::~ScriptedSmtpPeer() {
    if (mThread.joinable())
        mThread.join();
}

void ScriptedSmtpPeer::finish() {
    if (mThread.joinable())
        mThread.join();
}

QByteArray ScriptedSmtpPeer::received() const {
    std::lock_guard lock(mMutex);
    return mReceived;
}

QStringList ScriptedSmtpPeer::mismatches() const {
    std::lock_guard lock(mMutex);
    return mMismatches;
}
