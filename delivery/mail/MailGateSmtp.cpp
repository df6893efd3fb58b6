#include "delivery/mail/MailGateSmtp.h"

#include <QDeadlineTimer>
#include <QHostInfo>
#include <QRegularExpression>
#include <QTcpSocket>

namespace ormbel::mail {
namespace {

const QString kTimeout = QStringLiteral("Winsock error or timeout.");
const QString kClosed = QStringLiteral("Connection closed by server.");

} // namespace

mailgate_smtp::mailgate_smtp(const QString& server, const QString& account, const QString& password,
                             bool needAuth, int port, const SmtpTimeouts& timeouts)
    : mServer(server), mAccount(account.trimmed()), mPassword(password.trimmed()), mPort(port),
      mTimeouts(timeouts) {
    mNeedAuth = needAuth;
    connect();
}

mailgate_smtp::~mailgate_smtp() {
    disconnect();
}

bool mailgate_smtp::connect() {
    if (mConnected)
        disconnect();
    clearerror();
    mReader.clear();
    mExtended = false;
    mResponseCode = 0;
    const QString name = mServer.trimmed();
    if (name.isEmpty())
        return seterror(-1, QStringLiteral("Invalid host."));
    mHost = mServer;
    const QString noConnection = QStringLiteral("Could not connect to ") + mServer +
                                 QStringLiteral(" on port ") + QString::number(mPort);
    if (mPort <= 0 || mPort > 65535)
        return seterror(-1, noConnection);
    const QList<QHostAddress> addresses = QHostInfo::fromName(name).addresses();
    mHostIp = addresses.isEmpty() ? QString() : addresses.first().toString();
    // Every address of the name in turn (IPv6 and IPv4 alike) until one accepts.
    mSocket = std::make_unique<QTcpSocket>();
    for (const QHostAddress& address : addresses) {
        mSocket->connectToHost(address, static_cast<quint16>(mPort));
        if (mSocket->waitForConnected(mTimeouts.connectMs)) {
            mHostIp = address.toString();
            break;
        }
        mSocket->abort();
    }
    if (mSocket->state() != QAbstractSocket::ConnectedState) {
        mSocket.reset();
        return seterror(-1, noConnection);
    }
    // The server speaks first; only then do we greet it.
    const QString refused = QStringLiteral("Connection refused by server: ");
    std::optional<SmtpReply> reply = readreply(mTimeouts.replyMs);
    if (!reply || reply->code != 220)
        return fail(refused + QString::number(mResponseCode), reply);
    reply = command("EHLO " + ehlodomain(), mTimeouts.replyMs);
    if (reply && reply->positive()) {
        mExtended = true;
    } else if (reply && reply->code >= 500) {
        reply = command("HELO " + ehlodomain(), mTimeouts.replyMs);
        if (!reply || !reply->positive())
            return fail(refused + QString::number(mResponseCode), reply);
    } else {
        return fail(refused + QString::number(mResponseCode), reply);
    }
    mConnected = true;
    return true;
}

void mailgate_smtp::disconnect() {
    if (mConnected && mSocket && mSocket->state() == QAbstractSocket::ConnectedState)
        command("QUIT", mTimeouts.quitMs);
    if (mSocket) {
        mSocket->abort();
        mSocket.reset();
    }
    mHost.clear();
    mConnected = false;
}

QByteArray mailgate_smtp::ehlodomain() const {
    // The machine's name when it is a valid domain, else the address literal of our end.
    static const QRegularExpression domain(QStringLiteral(
        "^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    if (domain.match(mMachineName).hasMatch())
        return mMachineName.toLatin1();
    const QHostAddress local = mSocket ? mSocket->localAddress() : QHostAddress();
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        return "[IPv6:" + local.toString().toLatin1() + "]";
    return "[" + local.toString().toLatin1() + "]";
}

bool mailgate_smtp::writeall(const QByteArray& data) {
    const auto broken = [this](int retries) {
        if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
            return seterror(-1, kClosed);
        return seterror(static_cast<int>(mSocket->error()),
                        QStringLiteral("Socket error: ") + QString::number(retries));
    };
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState ||
        mSocket->write(data) != data.size())
        return broken(0);
    // Like a socket that keeps refusing: a number of short waits without any progress.
    int retries = 0;
    while (mSocket->bytesToWrite() > 0) {
        const qint64 before = mSocket->bytesToWrite();
        mSocket->waitForBytesWritten(mTimeouts.writeRetryMs);
        if (mSocket->state() != QAbstractSocket::ConnectedState)
            return broken(retries);
        if (mSocket->bytesToWrite() < before)
            retries = 0;
        else if (++retries >= mTimeouts.writeRetries)
            return broken(retries);
    }
    return true;
}

std::optional<SmtpReply> mailgate_smtp::readreply(int timeoutMs) {
    mResponseCode = 0;
    mWaitError.clear();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (std::optional<SmtpReply> reply = mReader.take()) {
            mResponseCode = reply->code;
            return reply;
        }
        if (mSocket && mSocket->bytesAvailable() > 0) {
            mReader.feed(mSocket->readAll());
            continue;
        }
        if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState) {
            mWaitError = kClosed;
            return std::nullopt;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            mWaitError = kTimeout;
            return std::nullopt;
        }
        mSocket->waitForReadyRead(static_cast<int>(left));
    }
}

std::optional<SmtpReply> mailgate_smtp::command(const QByteArray& line, int timeoutMs) {
    if (!writeall(line + "\r\n")) {
        mWaitError = errormsg();
        return std::nullopt;
    }
    return readreply(timeoutMs);
}

bool mailgate_smtp::fail(const QString& text, const std::optional<SmtpReply>& reply) {
    if (!reply || reply->text().isEmpty())
        return seterror(-1, text);
    return seterror(-1, text + QStringLiteral(" (") + reply->text() + QLatin1Char(')'));
}

bool mailgate_smtp::auth() {
    const QString failed = QStringLiteral("Authentication Error in Mail Server");
    std::optional<SmtpReply> reply = command("AUTH LOGIN", mTimeouts.replyMs);
    if (!reply || reply->code != 334)
        return fail(failed, reply);
    reply = command(mAccount.toUtf8().toBase64(), mTimeouts.replyMs);
    if (!reply || reply->code != 334)
        return fail(failed, reply);
    reply = command(mPassword.toUtf8().toBase64(), mTimeouts.replyMs);
    if (!reply || !reply->positive())
        return fail(failed, reply);
    return true;
}

bool mailgate_smtp::initsend() {
    mailgate::initsend();
    mStuffer = DotStuffer();
    std::optional<SmtpReply> reply =
        command("MAIL FROM:<" + mMsg->sender().email().toUtf8() + ">", mTimeouts.replyMs);
    if (!reply || !reply->positive())
        return fail(QStringLiteral("Message sender rejected by the server: ") +
                        QString::number(mResponseCode),
                    reply);
    int accepted = 0;
    std::optional<SmtpReply> last;
    for (auto& [key, recipient] : mMsg->recipients())
        recipient.setaccepted(false);
    for (auto& [key, recipient] : mMsg->recipients()) {
        last = command("RCPT TO:<" + recipient.email().toUtf8() + ">", mTimeouts.replyMs);
        recipient.setreply(last ? last->text() : mWaitError);
        // Without an answer the dialogue is out of step; going on could pair later replies
        // with the wrong commands.
        if (!last)
            return seterror(-1, mWaitError);
        if (last->positive()) {
            recipient.setaccepted(true);
            ++accepted;
        }
    }
    if (accepted == 0)
        return fail(QStringLiteral("All message recipient(s) rejected by the server."), last);
    reply = command("DATA", mTimeouts.replyMs);
    if (!reply || reply->code != 354)
        return fail(QStringLiteral("Data sending error or refused.") +
                        QString::number(mResponseCode),
                    reply);
    return true;
}

bool mailgate_smtp::sendheaders() {
    return writeall(mStuffer.feed((mMsg->genheaders() + QStringLiteral("\r\n")).toUtf8()));
}

bool mailgate_smtp::sendbody() {
    QByteArray data;
    for (const auto& part : mMsg->parts()) {
        data += mStuffer.feed(mMsg->genbodypartstart(*part).toUtf8());
        data += mStuffer.feed(part->body());
        data += mStuffer.feed(mMsg->genbodypartend(*part).toUtf8());
    }
    if (!mMsg->boundary().isEmpty())
        data += mStuffer.feed(QStringLiteral("\r\n--%1--\r\n").arg(mMsg->boundary()).toUtf8());
    return writeall(data);
}

bool mailgate_smtp::closesend() {
    if (!writeall(mStuffer.finish()))
        return false;
    const std::optional<SmtpReply> reply = readreply(mTimeouts.dataEndMs);
    if (!reply)
        return seterror(-1, mWaitError);
    if (!reply->positive())
        return fail(QStringLiteral("Data sending error or refused.") +
                        QString::number(mResponseCode),
                    reply);
    return mailgate::closesend();
}

} // namespace ormbel::mail
