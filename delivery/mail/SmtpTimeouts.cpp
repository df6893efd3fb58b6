#include "delivery/mail/SmtpTimeouts.h"

#include <QSettings>

namespace ormbel::mail {
namespace {

void readPositive(const QSettings& s, const char* key, int& value) {
    bool ok = false;
    // Through the text, so that a number too large for an int is refused, not wrapped.
    const int read = s.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    if (ok && read > 0)
        value = read;
}

} // namespace

SmtpTimeouts smtpTimeoutsFrom(const QString& settingsFile) {
    SmtpTimeouts t;
    const QSettings s(settingsFile, QSettings::IniFormat);
    readPositive(s, "mail/connecttimeout", t.connectMs);
    readPositive(s, "mail/replytimeout", t.replyMs);
    readPositive(s, "mail/dataendtimeout", t.dataEndMs);
    readPositive(s, "mail/quittimeout", t.quitMs);
    readPositive(s, "mail/writeretrywait", t.writeRetryMs);
    readPositive(s, "mail/writeretries", t.writeRetries);
    return t;
}

} // namespace ormbel::mail
