/*
 * Holds one mailbox and formats it for a message header, ignoring blank aliases and unknown
 * address types.
 */
#include "delivery/mail/EmailAddress.h"

#include "delivery/mail/HeaderText.h"

namespace ormbel::mail {

void email_address::setalias(const QString& alias) {
    const QString trimmed = alias.trimmed();
    if (!trimmed.isEmpty())
        mAlias = trimmed;
}

void email_address::setaddresstype(int type) {
    if (type == To || type == Cc || type == Bcc)
        mType = type;
}

QString email_address::tostring() const {
    const QString angle = QLatin1Char('<') + mEmail + QLatin1Char('>');
    // An empty address also ends here, giving "<>", because any alias starts with an empty string.
    if (mAlias.isEmpty() || mAlias.startsWith(mEmail))
        return angle;
    return displayname(mAlias) + QLatin1Char(' ') + angle;
}

} // namespace ormbel::mail
