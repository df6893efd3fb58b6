#pragma once
// The loopback SMTP server of the tests (peers/smtp_server.py on aiosmtpd) as a child process.
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class SmtpPeerProcess {
public:
    // extraArgs: the server's plan (--user, --refuse-rcpt, --delay-greeting, --tls ...).
    explicit SmtpPeerProcess(const QStringList& extraArgs = {});
    ~SmtpPeerProcess();

    // Starts it and waits for its "READY <port>"; false with error set when it does not come.
    bool start(QString* error = nullptr);
    quint16 port() const { return mPort; }
    QString maildir() const;

    // The stored messages, oldest first: envelope, decoded headers, subject, body (JSON).
    QList<QJsonObject> messages() const;
    QList<QByteArray> rawMessages() const;
    void clearMessages();

private:
    QStringList mArgs;
    QTemporaryDir mDir;
    QProcess mProcess;
    quint16 mPort = 0;
};

// A loopback port that nothing listens on at this moment.
quint16 freePort();
