#pragma once
// One body part: its headers (content type, transfer encoding, disposition) and its content.
#include "delivery/mail/MsgBase.h"

#include <QByteArray>

namespace ormbel::mail {

class msg_part : public msg_base {
public:
    explicit msg_part(const QString& id = {}) : msg_base(id) {}

    // The content as it is sent, already encoded.
    const QByteArray& body() const { return mBody; }
    void setbody(const QByteArray& body) { mBody = body; }

private:
    QByteArray mBody;
};

} // namespace ormbel::mail
