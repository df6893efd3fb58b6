#pragma once
// One mailbox: a sender or a recipient of a message.
#include <QString>

namespace ormbel::mail {

class email_address {
public:
    enum Type { To = 0, Cc = 1, Bcc = 2 };

    const QString& email() const { return mEmail; }
    void setemail(const QString& email) { mEmail = email.trimmed(); }
    const QString& alias() const { return mAlias; }
    // Taken only when it is not empty or all blanks; trimmed.
    void setalias(const QString& alias);
    int addresstype() const { return mType; }
    // Taken only when it is one of To, Cc and Bcc.
    void setaddresstype(int type);
    // Set by the gateway for each recipient that the server accepted.
    bool accepted() const { return mAccepted; }
    void setaccepted(bool accepted) { mAccepted = accepted; }
    // The server's answer to this recipient, for the caller's records.
    const QString& reply() const { return mReply; }
    void setreply(const QString& reply) { mReply = reply; }

    // "<address>" when the display name is empty or begins with the address,
    // otherwise the display name, a blank and "<address>".
    QString tostring() const;

private:
    QString mEmail;
    QString mAlias;
    int mType = To;
    bool mAccepted = false;
    QString mReply;
};

} // namespace ormbel::mail
