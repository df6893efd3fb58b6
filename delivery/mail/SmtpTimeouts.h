#pragma once
// How long the SMTP gateway waits, in milliseconds.
namespace ormbel::mail {

struct SmtpTimeouts {
    int connectMs = 5000;   // for each address of the server to accept the connection
    int replyMs = 5000;     // for one reply (the greeting included)
    int dataEndMs = 60000;  // for the reply to the end of the data
    int quitMs = 5000;      // for the reply to QUIT (its outcome does not matter)
    int writeRetryMs = 100; // one wait for the socket to take more data
    int writeRetries = 20;  // waits without progress before a write fails
};

} // namespace ormbel::mail
