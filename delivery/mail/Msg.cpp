#include "delivery/mail/Msg.h"

#include "delivery/mail/ContentType.h"
#include "delivery/mail/Guid.h"
#include "delivery/mail/HeaderText.h"
#include "delivery/mail/TransferEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#ifndef ORMBEL_VERSION
#define ORMBEL_VERSION "0"
#endif

namespace ormbel::mail {
namespace {

const QString kContentType = QStringLiteral("Content-Type");
const QString kDisposition = QStringLiteral("Content-Disposition");
const QString kEncoding = QStringLiteral("Content-Transfer-Encoding");
constexpr int kMaxLine = 998;

bool isidentityencoding(const QString& encoding) {
    const QString e = encoding.trimmed().toLower();
    return e.isEmpty() || e == QLatin1String("7bit") || e == QLatin1String("8bit");
}

// The first header of a message or part that holds a line break, as an error text.
QString headerbreak(const msg_base& item) {
    for (const auto& h : item.headers())
        if (haslinebreak(h->headervalue()))
            return QStringLiteral("Header ") + h->headername() +
                   QStringLiteral(" contains a line break.");
    return {};
}

// RFC 5322 date-time in English whatever the locale, with the day name and the zone offset.
QString datetext(const QDateTime& date) {
    const int offset = date.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1%2")
               .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
               .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString mailertext() {
    return QStringLiteral("Ormbel ") + QStringLiteral(ORMBEL_VERSION) + QStringLiteral(" (Qt ") +
           QString::fromLatin1(qVersion()) + QLatin1Char(')');
}

msg::msg() = default;

msg::~msg() {
    clearrecipients();
    clearheaders();
    clearparts();
}

void msg::setsender(const QString& email, const QString& alias) {
    mSender.setemail(email);
    mSender.setalias(alias);
}

email_address& msg::addrecipient(const QString& email, const QString& alias,
                                 std::optional<int> type) {
    const QString key = email.trimmed().toLower();
    auto it = mRecipients.find(key);
    if (it == mRecipients.end()) {
        it = mRecipients.emplace(key, email_address{}).first;
        it->second.setemail(email);
    }
    it->second.setalias(alias);
    if (type)
        it->second.setaddresstype(*type);
    return it->second;
}

msg_part* msg::addpart(const QString& body, const QString& contentType, const QString& encoding,
                       const QString& disposition, const QString& id) {
    msg_part* part = id.isEmpty() ? nullptr : getpart(id);
    if (!part) {
        mParts.push_back(std::make_unique<msg_part>(id));
        part = mParts.back().get();
    }
    QString type = contentType;
    QString transfer = encoding;
    QByteArray content = body.toUtf8();
    if (isidentityencoding(encoding)) {
        const bool text =
            type.isEmpty() || type.startsWith(QLatin1String("text/"), Qt::CaseInsensitive);
        const bool ascii = isascii(body);
        // A 7bit label on UTF-8 text or on over-long lines would be false; encode instead.
        if (!ascii || haslonglines(content, kMaxLine)) {
            content = text ? strtoqp(content) : strtobase64(content);
            transfer = text ? QStringLiteral("quoted-printable") : QStringLiteral("base64");
        }
        if (!ascii && text && !type.contains(QLatin1String("charset"), Qt::CaseInsensitive))
            type = (type.isEmpty() ? QStringLiteral("text/plain") : type) +
                   QStringLiteral("; charset=UTF-8");
    }
    part->setbody(QByteArray("\r\n") + content);
    part->addheader(kContentType, type);
    part->addheader(kEncoding, transfer);
    part->addheader(kDisposition, disposition);
    return part;
}

bool msg::addattachment(const QString& fullpath) {
    const QFileInfo info(fullpath);
    const QString name = info.fileName();
    bool plain = !name.isEmpty();
    for (const QChar c : name)
        plain = plain && c.unicode() >= 32 && c.unicode() != 127;
    if (!plain)
        return seterror(-1, QStringLiteral("Invalid file name."));
    const QString type = getcontenttype(name);
    QFile file(fullpath);
    if (!file.open(QIODevice::ReadOnly))
        return seterror(static_cast<int>(file.error()), file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return seterror(static_cast<int>(file.error()), file.errorString());
    const bool qp = isquotedprintabletype(type);
    const QByteArray encoded = qp ? strtoqp(data) : strtobase64(data);
    if (encoded.isEmpty())
        return seterror(-1, QStringLiteral("The file to attach is empty: ") + name);
    addpart(QString::fromLatin1(encoded),
            type + QStringLiteral("; ") + headerparameter(QStringLiteral("name"), name),
            qp ? QStringLiteral("quoted-printable") : QStringLiteral("base64"),
            QStringLiteral("attachment; ") + headerparameter(QStringLiteral("filename"), name));
    clearerror();
    return true;
}

bool msg::ismessagevalid() {
    if (mSender.email().isEmpty())
        return seterror(-1, QStringLiteral("Email sender is not defined or invalid."));
    if (mRecipients.empty())
        return seterror(-1, QStringLiteral("Email recipient(s) not defined or invalid."));
    if (mSubject.isEmpty() && mParts.empty())
        return seterror(
            -1, QStringLiteral(
                    "A message must have at least one valid item: subject, body, attachment."));
    // Nothing that could end a header line or an SMTP command early gets through.
    std::vector<const email_address*> mailboxes{&mSender};
    for (const auto& [key, r] : mRecipients)
        mailboxes.push_back(&r);
    for (const email_address* m : mailboxes) {
        const QString problem = addressproblem(m->email());
        if (!problem.isEmpty())
            return seterror(-1, problem);
        if (haslinebreak(m->alias()))
            return seterror(-1, QStringLiteral("Display name contains a line break: ") +
                                    visibletext(m->alias()));
    }
    if (haslinebreak(mSubject))
        return seterror(-1, QStringLiteral("Subject contains a line break."));
    QString problem = headerbreak(*this);
    for (const auto& p : mParts)
        if (problem.isEmpty())
            problem = headerbreak(*p);
    if (!problem.isEmpty())
        return seterror(-1, problem);
    clearerror();
    return true;
}

void msg::decidekind() {
    mType = Simple;
    for (const auto& p : mParts) {
        const email_header* d = p->getheader(kDisposition);
        if (d && d->headervalue().trimmed().toLower().contains(QLatin1String("attachment")))
            mType = Mixed;
    }
    if (mType == Simple && mParts.size() > 1)
        mType = Mixed;
    if (mType == Simple) {
        mBoundary.clear();
        if (!mParts.empty()) {
            const msg_part& first = *mParts.front();
            for (const QString& name : {kContentType, kDisposition, kEncoding}) {
                const email_header* h = first.getheader(name);
                addheader(name, h ? h->headervalue() : QString(), true);
            }
        }
    } else {
        if (mBoundary.isEmpty())
            mBoundary = newguidtext();
        addheader(kContentType,
                  QStringLiteral("multipart/mixed; boundary=\"") + mBoundary + QLatin1Char('"'));
    }
}

QString msg::messageiddomain() const {
    const QString address = mSender.email();
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? address.mid(at + 1) : QString();
    bool ok = !domain.isEmpty();
    for (const QChar c : domain)
        ok = ok && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')) &&
             c.unicode() < 128;
    return ok ? domain : QStringLiteral("ormbel.invalid");
}

QString msg::genheaders() {
    QStringList to;
    QStringList cc;
    for (const auto& [key, r] : mRecipients) {
        if (!r.accepted())
            continue;
        if (r.addresstype() == email_address::To)
            to << r.tostring();
        else if (r.addresstype() == email_address::Cc)
            cc << r.tostring();
    }
    if (!to.isEmpty() || getheader(QStringLiteral("To")))
        addheader(QStringLiteral("To"), to.join(QStringLiteral(", ")));
    if (!cc.isEmpty() || getheader(QStringLiteral("Cc")))
        addheader(QStringLiteral("Cc"), cc.join(QStringLiteral(", ")));
    decidekind();
    addheader(QStringLiteral("Message-ID"),
              QLatin1Char('<') + mId + QLatin1Char('@') + messageiddomain() + QLatin1Char('>'));
    const QDateTime date = mDate.isValid() ? mDate : QDateTime::currentDateTime();
    addheader(QStringLiteral("Date"), datetext(date));
    addheader(QStringLiteral("MIME-Version"), QStringLiteral("1.0"));
    addheader(QStringLiteral("From"), mSender.tostring());
    addheader(QStringLiteral("Subject"), mSubject);
    addheader(QStringLiteral("X-Mailer"), mailertext());
    return renderheaders();
}

QString msg::genbodypartstart(const msg_part& part) const {
    if (mType != Mixed)
        return {};
    return QStringLiteral("\r\n--") + mBoundary + QStringLiteral("\r\n") + part.renderheaders() +
           QStringLiteral("\r\n\r\n");
}

QString msg::genbodypartend(const msg_part&) const {
    return {};
}

} // namespace ormbel::mail
