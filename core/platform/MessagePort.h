#pragma once
// The mail sender's progress messages to the main window (sending started, one mail done, all done).
#include <QObject>

namespace ormbel {

enum class SenderMessage { StartSendMail = 2024, EndSendMail = 2025, SendMailOk = 2026 };

class MessagePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts listening; the name and token the sender must present.
    virtual bool listen() = 0;
    virtual QString address() const = 0;
    virtual QString token() const = 0;

signals:
    void received(ormbel::SenderMessage message);
};

} // namespace ormbel
