#include "delivery/mail/MailGateStub.h"

namespace ormbel::mail {

mailgate_stub::mailgate_stub(bool connects) : mConnects(connects) {
    connect();
}

bool mailgate_stub::connect() {
    if (!mConnects)
        return seterror(-1, QStringLiteral("Could not connect to stub on port 0"));
    return mailgate::connect();
}

bool mailgate_stub::closesend() {
    ++mSentCount;
    return mailgate::closesend();
}

} // namespace ormbel::mail
