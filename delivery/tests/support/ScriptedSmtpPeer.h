#pragma once
// An SMTP peer that follows a script, for replies a real server will not give on demand:
// silence, replies split across reads, refusals at chosen steps, a close in mid-data.
// It runs on its own thread with blocking sockets, so the gateway may block the test's thread.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <mutex>
#include <thread>

struct PeerStep {
    enum Kind { Send, Expect, ReadData, Pause, Close };
    Kind kind = Send;
    QByteArray text; // Send: bytes to send; Expect: the start the next line must have
    int ms = 0;      // Pause
};
using PeerScript = QList<PeerStep>;
Q_DECLARE_METATYPE(PeerScript)

inline PeerStep sendStep(const QByteArray& bytes) {
    return {PeerStep::Send, bytes, 0};
}
inline PeerStep expectStep(const QByteArray& start) {
    return {PeerStep::Expect, start, 0};
}
inline PeerStep readDataStep() {
    return {PeerStep::ReadData, {}, 0};
}
inline PeerStep pauseStep(int ms) {
    return {PeerStep::Pause, {}, ms};
}
inline PeerStep closeStep() {
    return {PeerStep::Close, {}, 0};
}

// The usual dialogue, in pieces that tests replace one at a time.
struct Dialogue {
    PeerScript greeting{sendStep("220 peer.test ESMTP ready\r\n")};
    PeerScript ehlo{expectStep("EHLO "),
                    sendStep("250-peer.test\r\n250-AUTH LOGIN\r\n250 HELP\r\n")};
    PeerScript auth;
    PeerScript mail{expectStep("MAIL FROM:<"), sendStep("250 2.1.0 Ok\r\n")};
    PeerScript rcpt{expectStep("RCPT TO:<"), sendStep("250 2.1.5 Ok\r\n")};
    PeerScript data{expectStep("DATA"), sendStep("354 End data with <CR><LF>.<CR><LF>\r\n")};
    PeerScript end{readDataStep(), sendStep("250 2.0.0 Queued\r\n")};
    PeerScript quit{expectStep("QUIT"), sendStep("221 2.0.0 Bye\r\n")};

    PeerScript script() const { return greeting + ehlo + auth + mail + rcpt + data + end + quit; }
};

class ScriptedSmtpPeer {
public:
    explicit ScriptedSmtpPeer(const PeerScript& script,
                              const QHostAddress& address = QHostAddress::LocalHost);
    ~ScriptedSmtpPeer();

    bool listening() const { return mPort != 0; }
    quint16 port() const { return mPort; }
    // Waits until the script has run and the client has gone.
    void finish();
    // Everything the client sent, as bytes.
    QByteArray received() const;
    // The lines the client sent that did not start as the script expected.
    QStringList mismatches() const;

private:
    void run(const PeerScript& script, const QHostAddress& address);

    std::thread mThread;
    quint16 mPort = 0;
    mutable std::mutex mMutex;
    QByteArray mReceived;
    QStringList mMismatches;
};
