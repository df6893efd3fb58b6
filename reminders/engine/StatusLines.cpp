#include "reminders/engine/StatusLines.h"

#include "reminders/engine/CommaList.h"

#include <functional>

namespace ormbel::reminders {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSep = QStringLiteral(" : ");

struct Segment {
    qsizetype start;
    qsizetype length;
};

bool isLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

std::vector<Segment> segmentsOf(const QString& text) {
    std::vector<Segment> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isLineEnd(text.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < n && !isLineEnd(text.at(i)))
            ++i;
        if (i > start)
            out.push_back({start, i - start});
    }
    return out;
}

// The part of a line that holds its status: after the first " : ", or the whole line.
qsizetype statusStart(const QString& line) {
    const qsizetype sep = line.indexOf(kSep);
    return sep < 0 ? 0 : sep + kSep.size();
}

bool hasWord(const QString& line, const QString& word, Qt::CaseSensitivity cs) {
    return !word.isEmpty() && line.indexOf(word, statusStart(line), cs) >= 0;
}

// Rewrites each line that `applies` by `change`, keeping every other byte.
QString rewriteLines(const QString& text, const std::function<bool(const QString&)>& applies,
                     const std::function<QString(const QString&)>& change) {
    QString out;
    qsizetype done = 0;
    for (const Segment& s : segmentsOf(text)) {
        const QString line = text.mid(s.start, s.length);
        out += QStringView(text).mid(done, s.start - done);
        out += applies(line) ? change(line) : line;
        done = s.start + s.length;
    }
    out += QStringView(text).mid(done);
    return out;
}

QString moveStatus(const QString& line, const QString& tcStatus, const StatusWords& words) {
    QStringList from;
    if (sameWord(tcStatus, words.ok) || sameWord(tcStatus, words.cancel))
        from = {words.retry, words.waiting};
    else if (sameWord(tcStatus, words.retry) || sameWord(tcStatus, words.waiting))
        from = {words.ok, words.cancel};
    const qsizetype at = statusStart(line);
    QString status = line.mid(at);
    for (const QString& w : from)
        if (!w.isEmpty())
            status.replace(w, tcStatus);
    return line.left(at) + status;
}

bool openWordIn(const QString& line, const QStringList& open) {
    for (const QString& w : open)
        if (hasWord(line, w, Qt::CaseInsensitive))
            return true;
    return false;
}

// True when no relevant line holds one of the words.
bool noRelevantLineHolds(const QString& text, const QStringList& open, const StatusWords& words,
                         const QString& user) {
    bool any = false;
    for (const QString& w : open)
        any = any || (!w.isEmpty() && text.contains(w));
    if (!any)
        return true;
    for (const QString& line : statusLinesOf(text))
        if (isRelevantLine(line, words, user) && openWordIn(line, open))
            return false;
    return true;
}

} // namespace

QString RemindWhoEntry::text() const {
    return kind + QLatin1Char(',') + name + QLatin1Char(',') + address;
}

bool RemindWhoEntry::isProgramUser(const StatusWords& words) const {
    return sameWord(kind, words.ormbelUser);
}

bool RemindWhoEntry::sameRecipient(const RemindWhoEntry& other, const StatusWords& words) const {
    if (isProgramUser(words) && other.isProgramUser(words))
        return sameName(name, other.name) && trimBlanks(address) == trimBlanks(other.address);
    return trimBlanks(text()) == trimBlanks(other.text());
}

RemindWhoEntry RemindWhoEntry::parse(const QString& text) {
    QString t = trimBlanks(text);
    if (t.startsWith(QLatin1String("- ")))
        t = trimBlanks(t.mid(2));
    const QStringList parts = t.split(QLatin1Char(','));
    RemindWhoEntry e;
    e.kind = trimBlanks(parts.value(0));
    e.name = trimBlanks(parts.value(1));
    e.address = trimBlanks(parts.mid(2).join(QLatin1Char(',')));
    return e;
}

std::vector<RemindWhoEntry> parseRemindWho(const QString& remindwho) {
    const QStringList items = splitCommaList(remindwho);
    std::vector<RemindWhoEntry> out;
    for (qsizetype i = 0; i < items.size(); i += 3)
        out.push_back({trimBlanks(items.at(i)), trimBlanks(items.value(i + 1)),
                       trimBlanks(items.value(i + 2))});
    return out;
}

QString statusLine(const QString& entryText, const QString& status) {
    return QStringLiteral("- ") + entryText + kSep + status + kCrLf;
}

QString programUserEntry(const StatusWords& words, const QString& user) {
    return trimBlanks(words.ormbelUser) + QLatin1Char(',') + trimBlanks(user) +
           QStringLiteral(", ");
}

QStringList statusLinesOf(const QString& lostreason) {
    QStringList out;
    for (const Segment& s : segmentsOf(lostreason))
        out << lostreason.mid(s.start, s.length);
    return out;
}

QString entryOfLine(const QString& line) {
    QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1String("- ")))
        return {};
    t = t.mid(2);
    const qsizetype sep = t.indexOf(kSep);
    return trimBlanks(sep < 0 ? t : t.left(sep));
}

bool isProgramUserLine(const QString& line, const StatusWords& words) {
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1String("- ")))
        return false;
    return sameWord(t.mid(2).section(QLatin1Char(','), 0, 0), words.ormbelUser);
}

bool isRelevantLine(const QString& line, const StatusWords& words, const QString& user) {
    if (!isProgramUserLine(line, words))
        return true;
    return sameName(line.section(QLatin1Char(','), 1, 1), user);
}

bool _lIsFinished(const QString& tsLostReason, const StatusWords& words, const QString& user) {
    return noRelevantLineHolds(tsLostReason, {words.waiting, words.retry}, words, user);
}

bool _lIsOk(const QString& tsLostReason, const StatusWords& words, const QString& user) {
    return noRelevantLineHolds(tsLostReason, {words.waiting, words.retry, words.cancel}, words,
                               user);
}

QString _cSetRemindWhoStatus(const QString& tsLostReason, const QString& tcWho,
                             const QString& tcStatus, const StatusWords& words) {
    const RemindWhoEntry who = RemindWhoEntry::parse(tcWho);
    for (const Segment& s : segmentsOf(tsLostReason)) {
        const QString line = tsLostReason.mid(s.start, s.length);
        const QString entry = entryOfLine(line);
        if (entry.isEmpty() || !who.sameRecipient(RemindWhoEntry::parse(entry), words))
            continue;
        const qsizetype sep = line.indexOf(kSep);
        const QString fresh = (sep < 0 ? line + kSep : line.left(sep + kSep.size())) + tcStatus;
        const qsizetype end = s.start + s.length;
        if (QStringView(tsLostReason).mid(end, 2) == kCrLf) {
            QString out = tsLostReason;
            return out.replace(line + kCrLf, fresh + kCrLf);
        }
        // A line without its CR LF (imported or hand-edited) is repaired rather than left
        // open for good.
        qsizetype after = end;
        if (after < tsLostReason.size() && isLineEnd(tsLostReason.at(after)))
            ++after;
        return tsLostReason.left(s.start) + fresh + kCrLf + tsLostReason.mid(after);
    }
    return tsLostReason;
}

QString _cSetRemindWhoStatusAll(const QString& tsLostReason, const QString& tcStatus,
                                const StatusWords& words, const QString& user) {
    return rewriteLines(
        tsLostReason, [&](const QString& line) { return isRelevantLine(line, words, user); },
        [&](const QString& line) { return moveStatus(line, tcStatus, words); });
}

QString _cSetRemindWhoStatusOutBox(const QString& tsLostReason, const QString& tcStatus,
                                   const StatusWords& words) {
    return rewriteLines(
        tsLostReason, [&](const QString& line) { return !isProgramUserLine(line, words); },
        [&](const QString& line) { return moveStatus(line, tcStatus, words); });
}

QString removeRecipientLines(const QString& tsLostReason, const RemindWhoEntry& who,
                             const StatusWords& words) {
    QString out;
    qsizetype done = 0;
    for (const Segment& s : segmentsOf(tsLostReason)) {
        const QString entry = entryOfLine(tsLostReason.mid(s.start, s.length));
        if (entry.isEmpty() || !who.sameRecipient(RemindWhoEntry::parse(entry), words))
            continue;
        qsizetype end = s.start + s.length;
        if (QStringView(tsLostReason).mid(end, 2) == kCrLf)
            end += 2;
        else if (end < tsLostReason.size())
            ++end;
        out += QStringView(tsLostReason).mid(done, s.start - done);
        done = end;
    }
    out += QStringView(tsLostReason).mid(done);
    return out;
}

} // namespace ormbel::reminders
