#pragma once
// How the error program mails its report. The core can't reach the mail library (it sits above
// the core), so the program hands in an implementation; tests hand in fakes.
#include <QString>

namespace ormbel {

// The account of DftMail.ini.
struct ReportAccount {
    QString server;
    int port = 0;
    QString account;
    QString password;
    bool needAuth = false;
    QString sender;
};

struct ReportMail {
    QString from;
    QString fromAlias;
    QString to;
    QString toAlias;
    QString subject;
    QString body; // plain text, sent as "text/plain"
};

struct ReportOutcome {
    bool connected = false; // the server greeted and took EHLO or HELO
    bool sent = false;
    QString error; // why not, in the mail gateway's words; empty when sent
};

class ReportMailer {
public:
    virtual ~ReportMailer() = default;
    // Connects, sends the one mail, disconnects. Returns within the gateway's timeouts.
    virtual ReportOutcome send(const ReportAccount& account, const ReportMail& mail) = 0;
};

} // namespace ormbel
