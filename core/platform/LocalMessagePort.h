#pragma once
// The mail sender's messages over a local socket that only this user can open. Each message is
// one line "<token> <value>\n": the token is drawn at random for each run and handed to the
// sender; a line with another token ends the connection and is dropped. Values are those of
// SenderMessage.
#include "core/platform/MessagePort.h"

#include <QByteArray>

class QLocalServer;
class QLocalSocket;

namespace ormbel {

class LocalMessagePort : public MessagePort {
    Q_OBJECT
public:
    // dir: where the socket lives ($XDG_RUNTIME_DIR, else the temporary folder, when empty).
    explicit LocalMessagePort(QString dir = {}, QObject* parent = nullptr);
    ~LocalMessagePort() override;

    bool listen() override;
    // The socket's full path, empty until listening.
    QString address() const override;
    QString token() const override { return QString::fromLatin1(mToken); }

    // The sender's side: delivers one message and waits until it is written. False when the port
    // can't be reached within timeoutMs.
    static bool send(const QString& address, const QString& token, SenderMessage message,
                     int timeoutMs = 3000);

    static constexpr int kMaxLine = 256;

private:
    void accept();
    void readFrom(QLocalSocket* socket);
    bool tokenMatches(const QByteArray& token) const;

    QString mDir;
    QByteArray mToken;
    QLocalServer* mServer = nullptr;
};

} // namespace ormbel
