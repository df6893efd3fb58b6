#include "delivery/mail/EmailHeader.h"

#include "delivery/mail/HeaderText.h"

namespace ormbel::mail {

email_header::email_header(const QString& name, const QString& value) : mValue(value) {
    setheadername(name);
}

QString email_header::normalisedname(const QString& name) {
    QString n = name.trimmed();
    if (n.endsWith(QLatin1Char(':')))
        n.chop(1);
    n.replace(QLatin1Char(' '), QLatin1Char('-'));
    return n;
}

void email_header::setheadername(const QString& name) {
    mName = normalisedname(name);
}

QString email_header::tostring() const {
    return foldheader(mName, mValue);
}

} // namespace ormbel::mail
