#pragma once
// How long the SMTP gateway waits, in milliseconds.
#include <QString>

namespace ormbel::mail {

struct SmtpTimeouts {
    int connectMs = 5000;   // for each address of the server to accept the connection
    int replyMs = 5000;     // for one reply (the greeting included)
    int dataEndMs = 60000;  // for the reply to the end of the data
    int quitMs = 5000;      // for the reply to QUIT (its outcome does not matter)
    int writeRetryMs = 100; // one wait for the socket to take more data
    int writeRetries = 20;  // waits without progress before a write fails
};

// The installation's timeouts from its settings file (ormbel.ini): mail/connecttimeout,
// mail/replytimeout, mail/dataendtimeout, mail/quittimeout, mail/writeretrywait (milliseconds)
// and mail/writeretries. A missing file or key, or a value that is no whole number above 0,
// keeps the default above.
SmtpTimeouts smtpTimeoutsFrom(const QString& settingsFile);

} // namespace ormbel::mail
