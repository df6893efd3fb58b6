#pragma once
// The SMTP gateway: one connection, AUTH LOGIN when asked, one message.
// Blocking waits throughout, so it runs in whichever thread creates it (never the window's).
#include "delivery/mail/DotStuffer.h"
#include "delivery/mail/MailGate.h"
#include "delivery/mail/SmtpReply.h"
#include "delivery/mail/SmtpTimeouts.h"

#include <QByteArray>
#include <memory>
#include <optional>

class QTcpSocket;

namespace ormbel::mail {

class mailgate_smtp : public mailgate {
public:
    // Connects at once: greeting, EHLO (HELO when EHLO is refused). isconnected() tells
    // whether that worked, errormsg() why not.
    mailgate_smtp(const QString& server, const QString& account, const QString& password,
                  bool needAuth, int port = 25, const SmtpTimeouts& timeouts = {});
    ~mailgate_smtp() override;

    bool connect() override;
    // QUIT, then the connection is closed.
    void disconnect() override;

    const QString& hostipaddress() const { return mHostIp; }
    int responsecode() const { return mResponseCode; }
    int serverport() const { return mPort; }
    const SmtpTimeouts& timeouts() const { return mTimeouts; }
    // Whether the server took EHLO (false after the HELO fallback).
    bool extended() const { return mExtended; }

protected:
    bool auth() override;
    bool initsend() override;
    bool sendheaders() override;
    bool sendbody() override;
    bool closesend() override;

private:
    bool writeall(const QByteArray& data);
    std::optional<SmtpReply> readreply(int timeoutMs);
    std::optional<SmtpReply> command(const QByteArray& line, int timeoutMs);
    // The fixed failure text; a server that refused adds its reply in brackets. Without a
    // reply (silence, a closed connection) the fixed text stands alone.
    bool fail(const QString& text, const std::optional<SmtpReply>& reply);
    QByteArray ehlodomain() const;

    QString mServer;
    QString mAccount;
    QString mPassword;
    int mPort = 25;
    SmtpTimeouts mTimeouts;
    QString mHostIp;
    int mResponseCode = 0;
    bool mExtended = false;
    std::unique_ptr<QTcpSocket> mSocket;
    SmtpReplyReader mReader;
    DotStuffer mStuffer;
    QString mWaitError;
};

} // namespace ormbel::mail
