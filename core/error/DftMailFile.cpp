#include "core/error/DftMailFile.h"

#include "core/base/MailPassword.h"
#include "core/base/UserError.h"

#include <QStringList>
#include <limits>

namespace ormbel {

int leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<ReportAccount> parseDftMail(const QString& line, const QString& keyFile) {
    const QStringList f = line.trimmed().split(u',', Qt::SkipEmptyParts);
    if (f.size() < 6)
        return std::nullopt;
    ReportAccount a;
    a.server = f.at(0);
    a.port = leadingNumber(f.at(1));
    a.account = f.at(2);
    try {
        a.password = MailPassword::decode(f.at(3), keyFile);
    } catch (const ProgramError&) {
        return std::nullopt;
    }
    a.needAuth = f.at(4) == QLatin1String("Y");
    a.sender = f.at(5);
    return a;
}

} // namespace ormbel
