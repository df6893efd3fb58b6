#pragma once
// A mail message: sender, recipients, subject and body parts, rendered for a gateway.
#include "delivery/mail/EmailAddress.h"
#include "delivery/mail/MsgBase.h"
#include "delivery/mail/MsgPart.h"

#include <QDateTime>
#include <map>
#include <optional>

namespace ormbel::mail {

class msg : public msg_base {
public:
    enum Kind { Simple = 0, Mixed = 2 };

    msg();
    ~msg() override;

    const QString& subject() const { return mSubject; }
    void setsubject(const QString& subject) { mSubject = subject; }

    email_address& sender() { return mSender; }
    const email_address& sender() const { return mSender; }
    void setsender(const QString& email, const QString& alias = {});

    // Keyed by the trimmed, lower-cased address: a second call for the same address updates
    // the display name (when given) and the type (when given) of the one recipient.
    email_address& addrecipient(const QString& email, const QString& alias = {},
                                std::optional<int> type = std::nullopt);
    // In ascending order of their keys, the order of the envelope and the header lists.
    std::map<QString, email_address>& recipients() { return mRecipients; }
    const std::map<QString, email_address>& recipients() const { return mRecipients; }
    void clearrecipients() { mRecipients.clear(); }

    // The part with identity id, or a new one, with its three content headers set. The stored
    // body is CR LF followed by the content. Text given as "7bit" or "8bit" that is not plain
    // ASCII, or has lines over 998 bytes, is sent quoted-printable (Base64 for non-text types)
    // and declared UTF-8.
    msg_part* addpart(const QString& body, const QString& contentType, const QString& encoding,
                      const QString& disposition = {}, const QString& id = {});
    // A file as an attachment part; false with the error set when it cannot be added.
    bool addattachment(const QString& fullpath);

    // Sender, recipients and subject or part present, and nothing that could break the header
    // block or an SMTP command; false with errorcode and errormsg telling why.
    bool ismessagevalid();

    // The header block (To and Cc name accepted recipients only), no line end at its end.
    QString genheaders() override;
    QString genbodypartstart(const msg_part& part) const;
    QString genbodypartend(const msg_part& part) const;

    // Simple or Mixed, as the last header build decided.
    int messagetype() const { return mType; }

    // The Date header's time; the current time when not set.
    void setdate(const QDateTime& date) { mDate = date; }

private:
    void decidekind();
    QString messageiddomain() const;

    email_address mSender;
    std::map<QString, email_address> mRecipients;
    QString mSubject;
    int mType = Simple;
    QDateTime mDate;
};

// The X-Mailer text: product, version and the Qt version it runs on.
QString mailertext();

} // namespace ormbel::mail
