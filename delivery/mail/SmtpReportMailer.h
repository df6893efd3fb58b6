#pragma once
// The error program's mailer: the report goes out through the SMTP gateway on a worker thread,
// while the window thread keeps painting (it takes no input: the program is ending).
#include "core/error/ReportMailer.h"
#include "delivery/mail/SmtpTimeouts.h"

namespace ormbel::mail {

class SmtpReportMailer : public ReportMailer {
public:
    explicit SmtpReportMailer(const SmtpTimeouts& timeouts = {}) : mTimeouts(timeouts) {}
    ReportOutcome send(const ReportAccount& account, const ReportMail& mail) override;

private:
    SmtpTimeouts mTimeouts;
};

} // namespace ormbel::mail
