#pragma once
// The base of the mail gateways: the send pipeline and the last error.
#include "delivery/mail/LastError.h"
#include "delivery/mail/Msg.h"

#include <QString>

namespace ormbel::mail {

class mailgate : public LastError {
public:
    mailgate();
    virtual ~mailgate();
    mailgate(const mailgate&) = delete;
    mailgate& operator=(const mailgate&) = delete;

    virtual bool connect();
    virtual bool isconnected() const { return mConnected; }
    virtual void disconnect();

    // Authenticates when needed, checks the message and runs the send steps in order:
    // initsend, sendheaders, sendbody, closesend. True only when the message was taken.
    bool sendmessage(msg& message);

    const QString& host() const { return mHost; }
    const QString& machinename() const { return mMachineName; }
    bool needauth() const { return mNeedAuth; }
    bool issending() const { return mSending; }

protected:
    virtual bool auth() { return true; }
    virtual bool initsend();
    virtual bool sendheaders() { return true; }
    virtual bool sendbody() { return true; }
    virtual bool closesend();

    msg* mMsg = nullptr;
    bool mConnected = false;
    bool mNeedAuth = false;
    QString mHost;
    QString mMachineName;

private:
    bool mSending = false;
};

} // namespace ormbel::mail
