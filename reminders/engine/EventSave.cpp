/*
 * Checks an edited event, builds the row to store and writes it together with what depends on it.
 * Checks and calculations work on a copy and come before the transaction, so a refusal changes
 * neither the database nor the editor's row. Inside the transaction contacts are remembered, the
 * event is inserted or updated, and then the rows of other program users are brought in line,
 * which needs the event's final id. The editor's row is replaced only after the commit.
 */
#include "reminders/engine/EventSave.h"

#include "core/storage/Database.h"
#include "reminders/engine/CommaList.h"
#include "reminders/engine/Finishing.h"
#include "reminders/engine/Recurrence.h"

namespace ormbel::reminders {
namespace {

// Pairs become a flat sequence a1, b1, a2, b2. Reading relies on these positions, which is why
// joinCommaList writes an empty value as a blank.
QStringList flatten(const QList<QPair<QString, QString>>& rows) {
    QStringList out;
    for (const auto& [a, b] : rows)
        out << a << b;
    return out;
}

bool blank(const QString& s) {
    return trimBlanks(s).isEmpty();
}

[[noreturn]] void refuse(const ReminderWords& w, const QString& field, SaveFocus focus) {
    // Throwing ends the save at the first failed check; `focus` tells the editor which control to
    // go to.
    throw SaveRefused(w.plsSpecify + QLatin1Char(' ') + field, focus);
}

bool listEmptyFor(Unit unit, const EditorLists& lists) {
    switch (unit) {
    case Unit::Days:
        return lists.daily.isEmpty();
    case Unit::Weeks:
        return lists.weekly.isEmpty();
    case Unit::Months:
        return lists.monthly.isEmpty();
    case Unit::Years:
        return lists.yearly.isEmpty();
    default:
        // The remaining units have no list in the editor, so there is nothing that could be
        // missing.
        return false;
    }
}

void rememberContacts(Database& db, const StatusWords& st, const QString& user,
                      const std::vector<RemindWhoEntry>& recipients) {
    for (const RemindWhoEntry& e : recipients) {
        if (!st.isOutsideKind(e.kind))
            continue;
        // Both sides are normalised, so spellings that normalise alike share one contact. If
        // several rows match, the lowest contactid is used.
        QVariant id = db.scalar(QStringLiteral("SELECT contactid FROM contact WHERE norm(user) = ? "
                                               "AND norm(rmdtype) = ? AND norm(cname) = ? "
                                               "ORDER BY contactid"),
                                {normName(user), normName(e.kind), normName(e.name)});
        if (!id.isValid())
            id = db.insert(QStringLiteral("contact"),
                           {{QStringLiteral("rmdtype"), trimBlanks(e.kind)},
                            {QStringLiteral("cname"), trimBlanks(e.name)},
                            {QStringLiteral("user"), trimBlanks(user)}});
        // Runs for new and known contacts alike, so the address saved last wins, even an empty
        // one.
        db.exec(QStringLiteral("UPDATE contact SET defaultemail = ? WHERE contactid = ?"),
                {trimBlanks(e.address), id});
    }
}

// One SubEvent row per other program user named; the parent row is already written.
void keepSubEvents(Database& db, const ReminderWords& w, const QString& gcUserName,
                   const ReminderRow& parent, const DateTime& now) {
    const QString creator = parent.user;
    for (const RemindWhoEntry& e : parseRemindWho(parent.remindwho)) {
        // The user who is saving gets no row of their own here; the parent row serves them.
        if (!e.isProgramUser(w.st) || sameName(e.name, gcUserName))
            continue;
        const QString entry =
            trimBlanks(e.kind) + QLatin1Char(',') + trimBlanks(e.name) + QStringLiteral(", ");
        // The entry ends in ", ", a blank in place of the address. That blank and the ": " added
        // here form the " : " that separates entry from status: "- K,N, : S".
        const QString line = QStringLiteral("- ") + entry + QStringLiteral(": ") + w.st.waiting +
                             QStringLiteral("\r\n");
        const auto found = ReminderTable::select(
            db, QStringLiteral("parentid = ? AND norm(ctluser) = ? AND norm(user) = ?"),
            {parent.rmdid, normName(creator), normName(e.name)});
        if (found.empty()) {
            ReminderRow sub = parent;
            sub.remindwho = entry;
            sub.lostreason = line;
            sub.user = trimBlanks(e.name);
            sub.snooze = 0;
            sub.finished = false;
            sub.parentid = parent.rmdid;
            sub.ctluser = creator;
            ReminderTable::insert(db, sub);
            continue;
        }
        // Starts from the parent so that edits to subject, times and rule reach the user's row,
        // then puts back the fields that belong to that row: its id, owner, recipient, status and
        // snooze.
        ReminderRow sub = parent;
        const ReminderRow& old = found.front();
        sub.rmdid = old.rmdid;
        sub.finished = old.finished;
        sub.remindwho = old.remindwho;
        sub.lostreason = old.lostreason;
        sub.user = old.user;
        sub.snooze = old.snooze;
        sub.parentid = old.parentid;
        sub.ctluser = old.ctluser;
        // With the alarm still ahead, the user has to be reminded again, so the earlier status is
        // dropped. For a past alarm the restored status stands.
        if (sub.nexttime >= now) {
            sub.finished = false;
            sub.lostreason = line;
            sub.snooze = 0;
        }
        ReminderTable::update(db, sub);
    }
}

} // namespace

qint64 alarmBeforeSeconds(const RecurrenceWords& words, int beforenum, const QString& beforeunit) {
    // Indexed by the numeric value of Unit, so the order must follow that enum. A month counts as
    // 30 days and a year as 365. The product is 64-bit: 100 years are 3153600000 seconds, more
    // than an int holds.
    static constexpr qint64 kSeconds[] = {0, 60, 3600, 86400, 604800, 2592000, 31536000};
    return beforenum * kSeconds[static_cast<int>(unitOf(words, beforeunit))];
}

qint64 _lSaveRmd(Database& db, const ReminderWords& w, const QString& gcUserName,
                 const DateTime& now, EventEditRow& edit, const EditorLists& lists) {
    ReminderRow r = edit.row;
    const Unit unit = unitOf(w.rec, r.recurrence);
    // A unit alone is not enough: with `every` below 1 the event is treated as a single alarm and
    // needs a full alarm date.
    const bool recurring = unit != Unit::None && r.every >= 1;

    // Checks, in the editor's order; the first that fails is shown.
    if (blank(r.subject))
        refuse(w, w.eventSubject, SaveFocus::Subject);
    DateTime alarm;
    if (!recurring) {
        if (edit.nx_year == 0)
            refuse(w, w.alarmTime, SaveFocus::AlarmYear);
        if (blank(edit.nx_month))
            refuse(w, w.alarmTime, SaveFocus::AlarmMonth);
        if (edit.nx_day == 0)
            refuse(w, w.alarmTime, SaveFocus::AlarmDay);
        // Parts that form no date (30 February) are refused like a missing day.
        alarm = _tCToT(w, edit.nx_year, edit.nx_month, edit.nx_day, edit.nx_hour, edit.nx_minute);
        if (alarm.isEmpty())
            refuse(w, w.alarmTime, SaveFocus::AlarmDay);
    }
    if (blank(r.eventtype))
        refuse(w, w.eventType, SaveFocus::EventType);
    if (lists.remindWho.empty())
        refuse(w, w.remindWho, SaveFocus::RemindWhoPage);
    // A count without a unit could not be turned into seconds for beforesec below.
    if (r.beforenum != 0 && blank(r.beforeunit))
        refuse(w, w.alarmBefore, SaveFocus::AlarmBeforeUnit);
    if (recurring && listEmptyFor(unit, lists))
        refuse(w, w.recurrence, SaveFocus::RecurrencePage);

    // Times and the stored forms of the lists.
    if (recurring) {
        r.starttime =
            _tCToT(w, edit.st_year, edit.st_month, edit.st_day, edit.st_hour, edit.st_minute);
        if (r.starttime.isEmpty())
            r.starttime = now;
        r.endtime =
            _tCToT(w, edit.end_year, edit.end_month, edit.end_day, edit.end_hour, edit.end_minute);
    } else {
        r.nexttime = alarm;
        // Puts the start just before the only alarm: an alarm at 08:00:00 gets the start 07:59:59.
        r.starttime = alarm.addSecs(-1);
        r.endtime = DateTime();
    }
    // Only the descriptor of the chosen unit is rewritten; the other descriptor fields keep what
    // the row already had.
    switch (unit) {
    case Unit::Days:
        r.daydesc = joinCommaList(lists.daily);
        break;
    case Unit::Weeks:
        r.weekdesc = joinCommaList(flatten(lists.weekly));
        break;
    case Unit::Months:
        r.monthdesc = joinCommaList(flatten(lists.monthly));
        break;
    case Unit::Years:
        r.yeardesc = joinCommaList(flatten(lists.yearly));
        break;
    default:
        break;
    }
    QStringList who;
    // Each recipient takes exactly three positions. An empty address is written as a blank, giving
    // "K,N, ", so the next recipient still starts at the right piece.
    for (const RemindWhoEntry& e : lists.remindWho)
        who << e.kind << e.name << e.address;
    r.remindwho = joinCommaList(who);
    r.runexe = joinCommaList(lists.runApps);
    if (r.beforenum == 0)
        r.beforeunit.clear();
    else
        r.beforeunit = trimBlanks(r.beforeunit);
    r.beforesec = alarmBeforeSeconds(w.rec, r.beforenum, r.beforeunit);
    if (recurring) {
        // Needs the descriptors and the start time set above, so this step cannot move up.
        r.nexttime = RecurrenceRule::parse(w.rec, r.every, r.recurrence, r.daydesc, r.weekdesc,
                                           r.monthdesc, r.yeardesc)
                         .next(r.starttime, now, true);
        // A rule that never yields an occurrence (2/30, 4/31 …) is refused, not stored empty.
        if (r.nexttime.isEmpty())
            refuse(w, w.recurrence, SaveFocus::RecurrencePage);
    }
    r.snooze = 0;

    // The row as it will stand after the save's own status and finishing steps.
    if (r.nexttime >= now) {
        // An alarm at or after now starts afresh. A single alarm in the past skips this and keeps
        // the status it had.
        r.finished = false;
        r.lostreason = _cSetRemindWhoStatusAll(r.lostreason, w.st.waiting, w.st, gcUserName);
    }
    applyRefreshFinished(r, w, now, false);

    Transaction tx(db);
    rememberContacts(db, w.st, gcUserName, lists.remindWho);
    // Id 0 means the event is new. An update that finds no row throws before the commit is
    // reached.
    if (r.rmdid == 0)
        r.rmdid = ReminderTable::insert(db, r);
    else if (!ReminderTable::update(db, r))
        throw ProgramError(QStringLiteral("Program error"));
    // Both calls use r.rmdid, which a new event has only after the insert above. Named users get
    // their rows first, then rows of users no longer in remindwho are removed.
    keepSubEvents(db, w, gcUserName, r, now);
    _vDelSubEventNotInRemindwho(db, w.st, r.rmdid, r.remindwho);
    tx.commit();

    // Hands the new id and the calculated fields back, so saving the same editor row again updates
    // the event instead of inserting a second one.
    edit.row = r;
    return r.rmdid;
}

} // namespace ormbel::reminders
