/*
 * Receives the mail sender's progress lines on a local socket and emits received() for the valid
 * ones. The constructor draws the token, listen() opens the socket, and address() and token() then
 * give what the sender must pass to send(). Each connection goes from accept() to readFrom(),
 * which checks the token of every line before it acts on the value. The receiving side works
 * through signals and needs a running event loop, while send() blocks its caller.
 */
#include "core/platform/LocalMessagePort.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>

namespace ormbel {
namespace {

// Gives two characters for each byte, so the 32-byte token is 64 characters long; hex digits hold
// no blank, which lets readFrom() split a line at the first one.
QByteArray randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator* g = QRandomGenerator::system();
    for (char& c : raw)
        c = static_cast<char>(g->bounded(256));
    return raw.toHex();
}

// Checked before the cast in readFrom(), so receivers get only values the enum names.
bool knownMessage(int value) {
    return value == static_cast<int>(SenderMessage::StartSendMail) ||
           value == static_cast<int>(SenderMessage::EndSendMail) ||
           value == static_cast<int>(SenderMessage::SendMailOk);
}

} // namespace

LocalMessagePort::LocalMessagePort(QString dir, QObject* parent)
    : MessagePort(parent), mDir(std::move(dir)), mToken(randomHex(32)) {}

LocalMessagePort::~LocalMessagePort() {
    if (mServer)
        mServer->close();
}

bool LocalMessagePort::listen() {
    // A repeated call keeps the open socket, so an address already handed out stays valid.
    if (mServer && mServer->isListening())
        return true;
    QString dir = mDir;
    if (dir.isEmpty()) {
        dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (dir.isEmpty() || !QDir(dir).exists())
            dir = QDir::tempPath();
    }
    // Only a server that isn't listening gets here, such as one whose earlier listen() failed.
    delete mServer;
    mServer = new QLocalServer(this);
    // The option takes effect only when set before listen().
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &LocalMessagePort::accept);
    const QString name = QDir(dir).filePath(QStringLiteral("ormbel-%1-%2")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(QString::fromLatin1(randomHex(6))));
    return mServer->listen(name);
}

QString LocalMessagePort::address() const {
    return mServer && mServer->isListening() ? mServer->fullServerName() : QString();
}

void LocalMessagePort::accept() {
    while (QLocalSocket* s = mServer->nextPendingConnection()) {
        connect(s, &QLocalSocket::readyRead, this, [this, s] { readFrom(s); });
        // A sender that writes and hangs up at once still has its line read.
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            readFrom(s);
            s->deleteLater();
        });
        // Data may have arrived before readyRead was connected, and no further signal would
        // announce it.
        if (s->bytesAvailable() > 0)
            readFrom(s);
    }
}

void LocalMessagePort::readFrom(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxLine + 1).trimmed();
        const qsizetype blank = line.indexOf(' ');
        bool ok = false;
        const int value = blank > 0 ? line.mid(blank + 1).toInt(&ok) : 0;
        if (blank <= 0 || !tokenMatches(line.left(blank))) {
            socket->abort();
            return;
        }
        // With the right token, an unknown or unreadable value is skipped and the connection stays
        // open; "<token> 2024" emits StartSendMail, "<token> 7" nothing.
        if (ok && knownMessage(value))
            emit received(static_cast<SenderMessage>(value));
    }
    // A line that never ends is no message.
    if (socket->bytesAvailable() > kMaxLine)
        socket->abort();
}

bool LocalMessagePort::tokenMatches(const QByteArray& token) const {
    // Compares every byte, so the time taken tells nothing about the token.
    if (token.size() != mToken.size())
        return false;
    // Collects the differing bits of all positions, so it stays 0 only when every byte is equal.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < token.size(); ++i)
        diff |= static_cast<unsigned char>(token.at(i) ^ mToken.at(i));
    return diff == 0;
}

// True means the line was written, not that the port accepted it, since no answer comes back. Each
// of the three waits has its own timeoutMs, so the call can take up to three times as long.
bool LocalMessagePort::send(const QString& address, const QString& token, SenderMessage message,
                            int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(address, QIODevice::WriteOnly);
    if (!s.waitForConnected(timeoutMs))
        return false;
    const QByteArray line =
        token.toLatin1() + ' ' + QByteArray::number(static_cast<int>(message)) + '\n';
    s.write(line);
    if (!s.waitForBytesWritten(timeoutMs))
        return false;
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(timeoutMs);
    return true;
}

} // namespace ormbel
