#pragma once
// The error program's mailer: the report goes out through the SMTP gateway on a worker thread,
// while the window thread keeps painting (it takes no input: the program is ending).
#include "core/error/ReportMailer.h"
#include "delivery/mail/SmtpTimeouts.h"

#include <optional>

namespace ormbel::mail {

class SmtpReportMailer : public ReportMailer {
public:
    // The installation's timeouts, read at each send from ormbel.ini in the current folder:
    // start-up makes that the program folder before anything can fail.
    SmtpReportMailer() = default;
    // These timeouts, whatever the installation says.
    explicit SmtpReportMailer(const SmtpTimeouts& timeouts) : mFixed(timeouts) {}
    ReportOutcome send(const ReportAccount& account, const ReportMail& mail) override;

private:
    std::optional<SmtpTimeouts> mFixed;
};

} // namespace ormbel::mail
