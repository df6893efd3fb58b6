#pragma once
// The TLS tunnel for mail servers that need TLS: mail settings that name 127.0.0.1 at the
// tunnel's port send through it (the error report, the test mail, the outside mail sender).
#include <QString>

namespace ormbel {

struct TunnelSettings {
    QString remoteHost; // the mail server; its certificate must carry this name
    quint16 remotePort = 465;
    bool startTls = false; // plain SMTP upgraded by STARTTLS, not TLS from the first byte
    QString caFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    quint16 listenPort = 50025;
    QString configDir; // the generated configuration, pid and log files; one per installation
    // The program's tunnel outlives the program: the outside mail sender may still be sending
    // through it. Such a tunnel is started on its own and only stop() ends it.
    bool keepRunning = false;
};

class Tunnel {
public:
    virtual ~Tunnel() = default;
    // Something of this user (or root) listens on 127.0.0.1 at the listen port, and it is not
    // a tunnel started earlier with settings that have changed since.
    virtual bool isListening() const = 0;
    // Starts the tunnel, or does nothing when a current one listens already (an outdated one
    // started earlier is ended first); false with errorString() when it cannot be started.
    virtual bool start() = 0;
    // Checks every stepMs whether it listens, going on as soon as it does; false after
    // timeoutMs, or at once when the tunnel program has ended.
    virtual bool waitUntilListening(int timeoutMs, int stepMs = 1000) = 0;
    // Ends the tunnel that start() started.
    virtual void stop() = 0;
    virtual QString errorString() const = 0;
    // What the tunnel itself reported lately (a refused certificate, an unreachable server).
    virtual QString recentErrors() const = 0;
};

} // namespace ormbel
