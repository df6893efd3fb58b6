#include "delivery/mail/MsgBase.h"

#include "delivery/mail/Guid.h"
#include "delivery/mail/HeaderText.h"
#include "delivery/mail/MsgPart.h"

#include <QStringList>

namespace ormbel::mail {

msg_base::msg_base(const QString& id)
    : mId(id.isEmpty() ? newguidtext() : id), mBoundary(newguidtext()) {}

msg_base::~msg_base() = default;

email_header* msg_base::addheader(const QString& name, const QString& value, bool keepExisting) {
    const QString key = email_header::normalisedname(name);
    if (!isvalidheadername(key))
        return nullptr;
    if (email_header* existing = getheader(key)) {
        if (!keepExisting)
            existing->setheadervalue(value);
        return existing;
    }
    mHeaders.push_back(std::make_unique<email_header>(key, value));
    return mHeaders.back().get();
}

email_header* msg_base::getheader(const QString& name) const {
    const QString key = email_header::normalisedname(name);
    for (const auto& h : mHeaders)
        if (h->headername().compare(key, Qt::CaseInsensitive) == 0)
            return h.get();
    return nullptr;
}

void msg_base::clearheaders() {
    mHeaders.clear();
}

msg_part* msg_base::getpart(const QString& id) const {
    for (const auto& p : mParts)
        if (p->id() == id)
            return p.get();
    return nullptr;
}

void msg_base::clearparts() {
    mParts.clear();
}

QString msg_base::renderheaders() const {
    QStringList lines;
    for (const auto& h : mHeaders)
        if (!h->headervalue().isEmpty())
            lines << h->tostring();
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace ormbel::mail
