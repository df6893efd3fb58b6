#pragma once
// The finished tick on an event list row: which recipients to tick (_cSelectWho) and applying
// the choice to the row and to the table (_vRemindEverybody).
//
// The table row is changed as stored at the moment of writing, inside one transaction: the
// lines that another writer (the mail sender) changed since the list was built keep their new
// status; only the lines the list still saw as stored take the tick's status.
#include "core/base/DateTime.h"
#include "reminders/daylists/EventListRow.h"
#include "reminders/engine/ReminderWords.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

namespace ormbel {
struct AppContext;
class Database;
} // namespace ormbel

namespace ormbel::reminders {

// The two fixed results of _cSelectWho; an entry holds no colon, so neither can be an entry.
inline const QString kCheckAll = QStringLiteral(":Check All:");
inline const QString kUncheckAll = QStringLiteral(":Uncheck All:");

struct WhoItem {
    QString entry;     // between "- " and " : ", trimmed, a trailing comma removed
    bool open = false; // waiting or retry
};
// The recipients of the lines relevant to user, in line order.
std::vector<WhoItem> relevantRecipients(const QString& tsLostReason, const StatusWords& st,
                                        const QString& user);

// _cSelectWho: asks, when needed, which recipients of the row to tick. Returns empty text,
// kCheckAll, kUncheckAll, or "ENTRY[,]:STATUS" for one recipient. The menu (done recipients
// carry the check mark) opens at pos, or at the mouse pointer when pos is null; it and the
// confirmations go through the context's prompter.
QString _cSelectWho(AppContext& ctx, const StatusWords& st, const QString& user,
                    const QString& tsLostReason, const QPoint& pos = {});

enum class TickOutcome {
    Nothing, // empty choice, or a second Check All on the same row
    Applied, // the row and the table changed
    Gone     // the event is no longer in the table: only the list row changed
};

// _vRemindEverybody on list row r. When lists is given, every row of the same event in them
// learns the lines now stored, so a later tick on a sibling occurrence merges against them.
TickOutcome _vRemindEverybody(Database& db, const ReminderWords& words, const DateTime& now,
                              EventListRow& r, const QString& tcConsignneeStatus,
                              DayLists* lists = nullptr);

// The lines to store: each line of `stored` whose recipient has the same line in `base` (the
// lines the list was built from) takes its line from `wanted`; every other stored line stays.
// Recipients missing from `stored` are not added back.
QString mergeStatusLines(const QString& base, const QString& wanted, const QString& stored,
                         const StatusWords& st);

} // namespace ormbel::reminders
