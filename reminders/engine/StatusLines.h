#pragma once
// Recipients and their status lines. `remindwho` holds KIND,NAME,ADDRESS triples in a comma
// list; `lostreason` holds one line per recipient, "- KIND,NAME,ADDRESS : STATUS" and CR LF.
// The outside mail sender writes the same bytes, so the format changes only together with it.
//
// A line counts for a user (a relevant line) unless it is the program-user line of another
// user, whose own SubEvent row carries that status. Program-user entries compare without
// regard to case, like every user name.
#include "reminders/engine/ReminderWords.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ormbel::reminders {

struct RemindWhoEntry {
    QString kind;
    QString name;
    QString address;

    // KIND,NAME,ADDRESS with the parts as held.
    QString text() const;
    bool isProgramUser(const StatusWords& words) const;
    // Program users: kind and name without regard to case; other entries exactly (trimmed).
    bool sameRecipient(const RemindWhoEntry& other, const StatusWords& words) const;
    // KIND,NAME,ADDRESS with or without the leading "- ".
    static RemindWhoEntry parse(const QString& text);
};

// The entries of a `remindwho` comma list, three items at a time, parts trimmed of blanks.
std::vector<RemindWhoEntry> parseRemindWho(const QString& remindwho);

// "- " + entry + " : " + status + CR LF.
QString statusLine(const QString& entryText, const QString& status);
// A program user's entry as the save writes it: KIND,NAME, and one blank.
QString programUserEntry(const StatusWords& words, const QString& user);

// The lines of a `lostreason` text: split at every CR and LF, empty pieces skipped.
QStringList statusLinesOf(const QString& lostreason);
// The entry of a line (between the leading "- " and the first " : "), trimmed.
QString entryOfLine(const QString& line);
bool isProgramUserLine(const QString& line, const StatusWords& words);
bool isRelevantLine(const QString& line, const StatusWords& words, const QString& user);

// No relevant line is open (waiting or retry). An empty text is finished.
bool _lIsFinished(const QString& tsLostReason, const StatusWords& words, const QString& user);
// Every relevant line reads gRemindOK.
bool _lIsOk(const QString& tsLostReason, const StatusWords& words, const QString& user);

// The text with the line of one recipient set to tcStatus; tcWho is KIND,NAME,ADDRESS with or
// without the leading "- ". A recipient that has no line changes nothing.
QString _cSetRemindWhoStatus(const QString& tsLostReason, const QString& tcWho,
                             const QString& tcStatus, const StatusWords& words);
// Every relevant line moved to tcStatus: to a done status only open lines change, to an open
// status only done lines; any other word changes nothing.
QString _cSetRemindWhoStatusAll(const QString& tsLostReason, const QString& tcStatus,
                                const StatusWords& words, const QString& user);
// The same over every line that is not a program user's (mail, SMS and the other kinds).
QString _cSetRemindWhoStatusOutBox(const QString& tsLostReason, const QString& tcStatus,
                                   const StatusWords& words);

// The text without the lines of the given recipient.
QString removeRecipientLines(const QString& tsLostReason, const RemindWhoEntry& who,
                             const StatusWords& words);

} // namespace ormbel::reminders
