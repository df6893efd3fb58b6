#pragma once
// What messages and body parts have in common: identity, boundary, headers, parts, last error.
#include "delivery/mail/EmailHeader.h"
#include "delivery/mail/LastError.h"

#include <QString>
#include <memory>
#include <vector>

namespace ormbel::mail {

class msg_part;

class msg_base : public LastError {
public:
    // A non-empty id is kept; otherwise a new GUID text. The boundary is always a new GUID.
    explicit msg_base(const QString& id = {});
    virtual ~msg_base();
    msg_base(const msg_base&) = delete;
    msg_base& operator=(const msg_base&) = delete;

    const QString& id() const { return mId; }
    const QString& boundary() const { return mBoundary; }

    // Adds a header, or sets the value of the one of that name (ignoring case) unless
    // keepExisting; nullptr for a name that is empty or no valid header name.
    email_header* addheader(const QString& name, const QString& value, bool keepExisting = false);
    email_header* getheader(const QString& name) const;
    const std::vector<std::unique_ptr<email_header>>& headers() const { return mHeaders; }
    void clearheaders();

    msg_part* getpart(const QString& id) const;
    const std::vector<std::unique_ptr<msg_part>>& parts() const { return mParts; }
    void clearparts();

    // The header block; a message first brings its own headers up to date (see msg).
    virtual QString genheaders() { return renderheaders(); }
    // Every header with a value, in insertion order, joined by CR LF, no line end at the end.
    QString renderheaders() const;

protected:
    QString mId;
    QString mBoundary;
    std::vector<std::unique_ptr<email_header>> mHeaders;
    std::vector<std::unique_ptr<msg_part>> mParts;
};

} // namespace ormbel::mail
