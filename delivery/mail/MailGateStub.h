#pragma once
// A gateway whose sending steps do nothing: a stand-in for tests of the callers.
#include "delivery/mail/MailGate.h"

namespace ormbel::mail {

class mailgate_stub : public mailgate {
public:
    // connects: whether creating it gives a connected gateway.
    explicit mailgate_stub(bool connects = true);

    bool connect() override;
    // Messages that went through every step.
    int sentcount() const { return mSentCount; }

protected:
    bool closesend() override;

private:
    bool mConnects;
    int mSentCount = 0;
};

} // namespace ormbel::mail
