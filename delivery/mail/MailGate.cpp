#include "delivery/mail/MailGate.h"

#include <QSysInfo>

namespace ormbel::mail {

mailgate::mailgate() : mMachineName(QSysInfo::machineHostName()) {}

mailgate::~mailgate() = default;

bool mailgate::connect() {
    mConnected = true;
    return true;
}

void mailgate::disconnect() {
    mConnected = false;
}

bool mailgate::initsend() {
    mSending = true;
    return true;
}

bool mailgate::closesend() {
    mSending = false;
    return true;
}

bool mailgate::sendmessage(msg& message) {
    mMsg = &message;
    clearerror();
    if (!isconnected())
        return seterror(-1, QStringLiteral("Not connected to Mail Server"));
    if (mNeedAuth && !auth()) {
        if (errormsg().isEmpty())
            seterror(-1, QStringLiteral("Authentication Error in Mail Server"));
        return false;
    }
    if (!message.ismessagevalid())
        return seterror(message.errorcode(), message.errormsg());
    const bool sent = initsend() && sendheaders() && sendbody() && closesend();
    mSending = false;
    return sent;
}

} // namespace ormbel::mail
