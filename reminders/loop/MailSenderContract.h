#pragma once
// What the program and the outside mail sender ("ormbel-sendmail" in the program folder) agree
// on. The program tells the sender whom to serve through CurrUser.txt, starts it without
// waiting, and learns of its progress through three messages (SenderMessage in
// core/platform/MessagePort.h: 2024 a mail starts, 2026 it is done, 2025 the run is over, sent
// after the sender's last table write).
//
// CurrUser.txt holds, while a run is pending or going on, the signed-in user's name, a comma and
// the outbox cut-off as MM/DD/YYYY HH:MM (24-hour, no seconds), without a line end. The sender
// serves that user's unfinished rows whose due time lies after the cut-off and not after now,
// within their start and end, on their e-mail and SMS lines that read waiting or retry; it sets
// delivered lines OK, marks served rows in JustSendMail, keeps ErrorLog and sendlog, and last
// writes an idle marker into the file: "*<CHANGED>*" when it changed a row, else
// "*<NOT CHANGED>*". The program reads the marker trimmed of blanks, without regard to case.
#include "core/base/DateTime.h"
#include "core/platform/MessagePort.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ormbel {
class Launcher;
struct Paths;
} // namespace ormbel

namespace ormbel::reminders {

inline const QString kSenderChanged = QStringLiteral("*<CHANGED>*");
inline const QString kSenderNotChanged = QStringLiteral("*<NOT CHANGED>*");

enum class SenderFileState {
    Changed,    // idle; the last run changed rows
    NotChanged, // idle; the last run changed nothing
    Missing,    // no file: nothing pending
    Pending,    // a request (or anything else): a run is pending or going on
    Unreadable  // the file exists but can't be read
};

// "user,MM/DD/YYYY HH:MM".
QString currUserText(const QString& user, const DateTime& cutoff);
// The state a content stands for (markers trimmed of blanks, any case).
SenderFileState senderStateOf(const QString& content);
SenderFileState readSenderFile(const QString& path);
// Replaces the whole content, no line end added. False when it can't be written.
bool writeSenderFile(const QString& path, const QString& content);

// A request as the sender reads it; none for a marker or a malformed text.
struct SenderRequest {
    QString user;
    DateTime cutoff;
};
std::optional<SenderRequest> parseSenderRequest(const QString& content);

// The program's side of the contract. The mail issue may refine how a dead sender is noticed.
class MailSenderControl {
public:
    virtual ~MailSenderControl() = default;
    virtual SenderFileState state() const = 0;
    // Writes the request for the next run; false when it can't be written.
    virtual bool request(const QString& user, const DateTime& cutoff) = 0;
    // Writes an idle marker back (a start that failed leaves the hand-over free to try again).
    virtual bool markIdle(bool changed) = 0;
    // Starts the sender by its absolute path, never waiting; false when it can't be started.
    virtual bool start() = 0;
};

// The installed sender: CurrUser.txt and ormbel-sendmail of the installation folder.
class InstalledMailSender : public MailSenderControl {
public:
    InstalledMailSender(const Paths& paths, Launcher& launcher);

    SenderFileState state() const override;
    bool request(const QString& user, const DateTime& cutoff) override;
    bool markIdle(bool changed) override;
    bool start() override;

    QString program() const { return mProgram; }
    // Arguments for the sender (where to post its messages and the run's token).
    void setArguments(const QStringList& arguments) { mArguments = arguments; }

private:
    QString mFile;
    QString mProgram;
    QStringList mArguments;
    Launcher& mLauncher;
};

} // namespace ormbel::reminders
