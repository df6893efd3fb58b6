#pragma once
// The TLS tunnel on Linux: Debian's stunnel in client mode, run in the foreground as our child
// with a configuration file we write, verifying the server's certificate chain and host name.
// A tunnel kept running from an earlier start is reused only while its configuration matches
// the current settings; otherwise start() ends it and starts a fresh one.
#include "core/platform/Tunnel.h"

#include <QList>
#include <memory>
#include <optional>

class QProcess;

namespace ormbel {

class StunnelTunnel : public Tunnel {
public:
    explicit StunnelTunnel(TunnelSettings settings);
    // Ends a tunnel that this object started, unless the settings keep it running.
    ~StunnelTunnel() override;

    bool isListening() const override;
    bool start() override;
    bool waitUntilListening(int timeoutMs, int stepMs = 1000) override;
    void stop() override;
    QString errorString() const override { return mError; }
    // The errors and warnings in the tunnel's log, newest last.
    QString recentErrors() const override;

    // The tunnel program this object started and that may still run; 0 when none.
    qint64 processId() const;

    QString configPath() const;
    QString logPath() const;

    // The configuration text for these settings; empty with why set when they are unusable.
    static QString configText(const TunnelSettings& settings, QString* why = nullptr);
    // /usr/bin/stunnel4 or /usr/bin/stunnel, whichever exists; empty when neither does.
    static QString findProgram();
    // Owners of the sockets in a /proc/net/tcp or tcp6 listing that listen on port and would
    // take connections made to 127.0.0.1.
    static QList<uint> listenerUids(const QByteArray& procNetTcp, quint16 port);

private:
    enum class Listener { None, Ours, Foreign };
    Listener listener() const;
    // True when our tunnel listens; false (with the reason kept) when another user's program
    // holds the port; nothing when nobody listens yet.
    std::optional<bool> listenerVerdict();
    // The tunnel that an earlier start for this configuration folder launched and that still
    // runs (the pid file names it, its command line names our configuration); 0 when none.
    qint64 earlierTunnel() const;
    // That tunnel runs with a configuration other than the current settings give.
    bool earlierTunnelIsStale() const;
    // Whether the tunnel this object started has ended (false when it started none).
    bool startedOneThatEnded() const;
    bool launch(const QString& program);

    TunnelSettings mSettings;
    std::unique_ptr<QProcess> mProcess; // a tunnel that ends with this object
    qint64 mDetachedPid = 0;            // a tunnel that keeps running on its own
    QString mError;
};

} // namespace ormbel
