/*
 * Turns a tick on an event list row into a choice text, then applies that text to the row and to
 * the reminder table. Choosing reads the status lines and asks the user only when more than one
 * recipient is relevant. Applying changes the list row first, then reloads the stored row inside a
 * transaction and merges the two line by line, with the row's storedLostReason as the common base.
 * After the commit the merged lines become the new base, so the next tick compares against what
 * was just stored.
 */
#include "reminders/daylists/FinishedTick.h"

#include "core/base/AppContext.h"
#include "core/base/Names.h"
#include "core/base/Prompter.h"
#include "core/storage/Database.h"
#include "reminders/engine/Finishing.h"
#include "reminders/engine/Recurrence.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/engine/StatusLines.h"

namespace ormbel::reminders {
namespace {

const QString kSep = QStringLiteral(" : ");
const QString kCrLf = QStringLiteral("\r\n");

QString statusOfLine(const QString& line) {
    const qsizetype sep = line.indexOf(kSep);
    return sep < 0 ? QString() : line.mid(sep + kSep.size());
}

bool isOpenStatus(const QString& status, const StatusWords& st) {
    return sameWord(status, st.waiting) || sameWord(status, st.retry);
}

// The line of the same recipient as `entry`, or nullptr.
const QString* lineOf(const QStringList& lines, const RemindWhoEntry& who, const StatusWords& st) {
    // The first match wins. The pointer refers into `lines`, so the caller has to keep that list
    // alive and unchanged while using it.
    for (const QString& l : lines) {
        const QString e = entryOfLine(l);
        if (!e.isEmpty() && who.sameRecipient(RemindWhoEntry::parse(e), st))
            return &l;
    }
    return nullptr;
}

// Enter answers No: a slip of the key never ticks or opens every recipient.
bool confirmed(AppContext& ctx, const char* question) {
    return ctx.prompter->message(ctx.w(QStringLiteral("gAttention")),
                                 ctx.w(QLatin1String(question)), BoxIcon::Question,
                                 BoxButtons::YesNo, BoxAnswer::No) == BoxAnswer::Yes;
}

void learnStoredLines(DayLists* lists, qint64 rmdid, const QString& lines) {
    if (!lists)
        return;
    for (auto* list : {&lists->today, &lists->tomorrow, &lists->lost})
        for (EventListRow& e : *list)
            if (e.rmdid == rmdid)
                e.storedLostReason = lines;
}

} // namespace

std::vector<WhoItem> relevantRecipients(const QString& tsLostReason, const StatusWords& st,
                                        const QString& user) {
    std::vector<WhoItem> out;
    for (const QString& line : statusLinesOf(tsLostReason)) {
        if (!isRelevantLine(line, st, user))
            continue;
        QString entry = entryOfLine(line);
        // "K,N," is shown in the menu as "K,N"; _cSelectWho puts the comma back before it returns
        // the entry.
        if (entry.endsWith(QLatin1Char(',')))
            entry.chop(1);
        out.push_back({trimBlanks(entry), isOpenStatus(trimBlanks(statusOfLine(line)), st)});
    }
    return out;
}

QString _cSelectWho(AppContext& ctx, const StatusWords& st, const QString& user,
                    const QString& tsLostReason, const QPoint& pos) {
    const std::vector<WhoItem> who = relevantRecipients(tsLostReason, st, user);
    if (who.empty())
        return kCheckAll;
    // With a single recipient the tick is a plain toggle, so neither the menu nor a confirmation
    // appears.
    if (who.size() == 1)
        return who.front().open ? kCheckAll : kUncheckAll;

    constexpr int kFirstRecipient = 3; // after Check All, Uncheck All and a separator
    QStringList items{ctx.w(QStringLiteral("gCheckAll")), ctx.w(QStringLiteral("gUncheckAll")),
                      QString()};
    QList<bool> marked(kFirstRecipient, false);
    for (const WhoItem& w : who) {
        items << w.entry;
        marked << !w.open; // a done recipient carries the check mark
    }
    const int choice = ctx.prompter->popupMenu(items, pos, marked);
    if (choice == 0)
        return confirmed(ctx, "gSureCheckAll") ? kCheckAll : QString();
    if (choice == 1)
        return confirmed(ctx, "gSureUncheckAll") ? kUncheckAll : QString();
    // The separator has index 2 and gives k = -1, so it falls under "nothing chosen" like any
    // other index outside the recipients.
    const int k = choice - kFirstRecipient;
    if (k < 0 || k >= static_cast<int>(who.size()))
        return {};

    const bool wasOpen = who[k].open;
    // Works out how the recipients stand after the flip. When all end up alike, the answer is the
    // fixed result: with A done and B open, picking B returns Check All. That matters for a
    // recurring event, because only the fixed results take the branch that can move it to its next
    // time.
    bool allDone = true, allOpen = true;
    for (int i = 0; i < static_cast<int>(who.size()); ++i) {
        const bool open = i == k ? !wasOpen : who[i].open;
        allDone = allDone && !open;
        allOpen = allOpen && open;
    }
    if (allDone)
        return kCheckAll;
    if (allOpen)
        return kUncheckAll;
    QString entry = who[k].entry;
    // An entry without an address lost its last comma in relevantRecipients: "K,N" has one comma
    // and becomes "K,N," again, while "K,N,A" has two and stays as it is.
    if (entry.count(QLatin1Char(',')) < 2)
        entry += QLatin1Char(',');
    return entry + QLatin1Char(':') + (wasOpen ? st.ok : st.waiting);
}

QString mergeStatusLines(const QString& base, const QString& wanted, const QString& stored,
                         const StatusWords& st) {
    // The stored text has not changed since the list was built, so the wanted text can be stored
    // whole.
    if (stored == base)
        return wanted;
    const QStringList baseLines = statusLinesOf(base);
    const QStringList wantedLines = statusLinesOf(wanted);
    QString out;
    for (const QString& line : statusLinesOf(stored)) {
        const QString entry = entryOfLine(line);
        const QString* fromWanted = nullptr;
        if (!entry.isEmpty()) {
            const RemindWhoEntry who = RemindWhoEntry::parse(entry);
            const QString* seen = lineOf(baseLines, who, st);
            // The stored line must equal the base line exactly before the tick may replace it. Say
            // A and B were waiting in the base and B has since become retry: a tick that wants ok
            // for both stores A as ok and leaves B at retry.
            if (seen && *seen == line)
                fromWanted = lineOf(wantedLines, who, st);
        }
        out += (fromWanted ? *fromWanted : line) + kCrLf;
    }
    return out;
}

TickOutcome _vRemindEverybody(Database& db, const ReminderWords& words, const DateTime& now,
                              EventListRow& r, const QString& tcConsignneeStatus, DayLists* lists) {
    if (tcConsignneeStatus.isEmpty())
        return TickOutcome::Nothing;
    const StatusWords& st = words.st;
    const bool check = tcConsignneeStatus == kCheckAll;
    const bool all = check || tcConsignneeStatus == kUncheckAll;
    const RecurrenceRule rule = RecurrenceRule::parse(words.rec, r.every, r.recurrence, r.daydesc,
                                                      r.weekdesc, r.monthdesc, r.yeardesc);
    const bool recurring = rule.advances();
    // The first Check All sets SetNextOk. Without this exit a second one could move the row on by
    // another occurrence.
    if (all && recurring && check && r.SetNextOk)
        return TickOutcome::Nothing;

    QString wanted;                   // the lines this tick stores
    qint64 snooze = 0;                // the snooze it stores
    std::optional<bool> finished;     // the finished state it stores; none = as stored
    std::optional<bool> laterOfTimes; // keep the later (true) or earlier (false) nexttime

    if (all && recurring) {
        const QString before = r.lostreason;
        r.finished = check;
        r.SetNextOk = check;
        if (check) {
            const DateTime n =
                r.nexttime <= now ? rule.following(r.starttime, r.nexttime, now) : DateTime();
            if (r.nexttime <= now && n.isValid()) {
                // The table row now stands for the next occurrence, so its lines go back to
                // waiting, while r.lostreason below shows ok for the occurrence just ticked.
                // `finished` stays unset here, which leaves the stored flag alone.
                wanted = _cSetRemindWhoStatusAll(before, st.waiting, st, r.user);
                r.nexttime = n;
            } else {
                // An occurrence ahead of its time (or the rule's last one) is stored done; the
                // main loop rolls it on once its time has come.
                wanted = _cSetRemindWhoStatusAll(before, st.ok, st, r.user);
                finished = true;
            }
            r.lostreason = _cSetRemindWhoStatusAll(before, st.ok, st, r.user);
            snooze = 0;
        } else {
            // Takes the tick back: the row returns to the time and snooze kept in OldTime and
            // OldSnooze. SetNextOk was cleared above, so a later Check All is accepted again.
            r.nexttime = r.OldTime;
            r.lostreason = _cSetRemindWhoStatusAll(before, st.waiting, st, r.user);
            wanted = r.lostreason;
            snooze = r.OldSnooze;
            finished = false;
        }
        // r.finished equals `check` here. A check stores the later time, so if the row computed
        // the 9th but the table already holds the 10th, the 10th stays; an uncheck stores the
        // earlier one.
        laterOfTimes = r.finished;
    } else if (all) {
        r.finished = check;
        r.lostreason =
            _cSetRemindWhoStatusAll(r.lostreason, check ? st.ok : st.waiting, st, r.user);
        wanted = r.lostreason;
        finished = check;
    } else {
        // The entry ends at the first colon: "K,N,:S" gives the entry "K,N," and the status "S".
        // This branch leaves r.nexttime alone and marks the event unfinished, since a
        // single-recipient choice means that the relevant recipients still differ.
        const qsizetype colon = tcConsignneeStatus.indexOf(QLatin1Char(':'));
        const QString entry = tcConsignneeStatus.left(colon);
        const QString status = colon < 0 ? QString() : tcConsignneeStatus.mid(colon + 1);
        r.finished = false;
        r.lostreason = _cSetRemindWhoStatus(r.lostreason, entry, status, st);
        wanted = r.lostreason;
        finished = false;
    }

    Transaction tx(db);
    auto stored = ReminderTable::load(db, r.rmdid);
    if (!stored) {
        tx.commit();
        return TickOutcome::Gone;
    }
    DateTime next = r.nexttime;
    if (laterOfTimes)
        next = *laterOfTimes ? std::max(next, stored->nexttime) : std::min(next, stored->nexttime);
    const QString lines = mergeStatusLines(r.storedLostReason, wanted, stored->lostreason, st);
    QVariantMap fields{{QStringLiteral("nexttime"), next.toStorage()},
                       {QStringLiteral("snooze"), snooze},
                       {QStringLiteral("lostreason"), lines}};
    if (finished)
        fields.insert(QStringLiteral("finished"), *finished ? 1 : 0);
    ReminderTable::updateFields(db, r.rmdid, fields);
    _vChangeParentStatus(db, st, r.rmdid, ParentAction::Chg);
    tx.commit();

    // Runs after the commit, so the merge base does not get ahead of the table. r is set on its
    // own because `lists` may be null or may not contain it.
    r.storedLostReason = lines;
    learnStoredLines(lists, r.rmdid, lines);
    return TickOutcome::Applied;
}

} // namespace ormbel::reminders
