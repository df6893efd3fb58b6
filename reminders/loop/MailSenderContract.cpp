/*
 * Turns the content of one small text file into a sender state or a request, and writes both kinds
 * of content back. The free functions hold the format and the file access; InstalledMailSender
 * binds them to one path and adds the program start. A request and an idle marker replace each
 * other in the same file, so the order is request(), then start(), with markIdle() ending the
 * pending state if the start fails.
 */
#include "reminders/loop/MailSenderContract.h"

#include "core/base/Names.h"
#include "core/platform/Launcher.h"
#include "core/storage/Paths.h"

#include <QFile>
#include <QSaveFile>

namespace ormbel::reminders {

QString currUserText(const QString& user, const DateTime& cutoff) {
    return user + QLatin1Char(',') + cutoff.toText();
}

// Whatever isn't one of the two markers counts as Pending, even an empty text, so unknown content
// holds back a hand-over rather than allowing a second run.
SenderFileState senderStateOf(const QString& content) {
    const QString t = normName(content);
    if (t == normName(kSenderChanged))
        return SenderFileState::Changed;
    if (t == normName(kSenderNotChanged))
        return SenderFileState::NotChanged;
    return SenderFileState::Pending;
}

SenderFileState readSenderFile(const QString& path) {
    QFile f(path);
    // Checked apart from open(), because the caller treats a missing file as idle but an
    // unreadable one as possibly busy.
    if (!f.exists())
        return SenderFileState::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return SenderFileState::Unreadable;
    return senderStateOf(QString::fromUtf8(f.readAll()));
}

bool writeSenderFile(const QString& path, const QString& content) {
    // Written whole under a temporary name, so the sender never reads half a request.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = content.toUtf8();
    // The target is replaced only by commit(). After a short write commit() isn't reached, and the
    // old content stays.
    return f.write(bytes) == bytes.size() && f.commit();
}

std::optional<SenderRequest> parseSenderRequest(const QString& content) {
    // The last comma divides the text, since a user name may hold commas while the cut-off has
    // none: "Bob, Jr,06/08/2026 12:00" gives the user "Bob, Jr". The test below turns away both a
    // missing comma (-1) and an empty name (0).
    const qsizetype comma = content.lastIndexOf(QLatin1Char(','));
    if (comma <= 0 || senderStateOf(content) != SenderFileState::Pending)
        return std::nullopt;
    SenderRequest r{trimBlanks(content.left(comma)),
                    DateTime::fromText(trimBlanks(content.mid(comma + 1)))};
    if (r.user.isEmpty() || r.cutoff.isEmpty())
        return std::nullopt;
    return r;
}

InstalledMailSender::InstalledMailSender(const Paths& paths, Launcher& launcher)
    : mFile(paths.currUser()), mProgram(paths.file(QStringLiteral("ormbel-sendmail"))),
      mLauncher(launcher) {}

SenderFileState InstalledMailSender::state() const {
    return readSenderFile(mFile);
}

bool InstalledMailSender::request(const QString& user, const DateTime& cutoff) {
    return writeSenderFile(mFile, currUserText(user, cutoff));
}

bool InstalledMailSender::markIdle(bool changed) {
    return writeSenderFile(mFile, changed ? kSenderChanged : kSenderNotChanged);
}

bool InstalledMailSender::start() {
    return mLauncher.startProgram(mProgram, mArguments);
}

} // namespace ormbel::reminders
