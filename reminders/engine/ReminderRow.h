#pragma once
// One row of `reminder`, and the one place that reads and writes it. Date-times are stored as
// "YYYY-MM-DD HH:MM:SS" text, empty text for none; logical fields as 0/1.
#include "core/base/DateTime.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <initializer_list>
#include <optional>
#include <vector>

namespace ormbel {
class Database;
}

namespace ormbel::reminders {

struct ReminderRow {
    qint64 rmdid = 0; // 0 = not yet in the table
    qint64 parentid = 0;
    QString user;
    QString ctluser;
    QString subject;
    QString eventtype;
    DateTime nexttime;
    DateTime starttime;
    DateTime endtime;
    int every = 1;
    QString recurrence;
    QString daydesc;
    QString weekdesc;
    QString monthdesc;
    QString yeardesc;
    int beforenum = 0;
    QString beforeunit;
    qint64 beforesec = 0;
    qint64 snooze = 0;
    QString remindwho;
    QString lostreason;
    QString runexe;
    bool finished = false;
    bool JustSendMail = false;

    // nexttime + snooze − beforesec: the event is due once this is not later than now.
    DateTime dueTime() const { return nexttime.addSecs(snooze - beforesec); }
    bool isSubEvent() const { return parentid != 0; }

    friend bool operator==(const ReminderRow&, const ReminderRow&) = default;
};

namespace ReminderTable {

// Every field but the key, in table order.
const QStringList& fieldNames();

ReminderRow fromRecord(const QVariantMap& record);
// Every field but the key, as bound values for the table.
QVariantMap toRecord(const ReminderRow& row);

std::optional<ReminderRow> load(Database& db, qint64 rmdid);
// Rows matching a condition written by the caller (bound values only), in table order.
std::vector<ReminderRow> select(Database& db, const QString& where = {},
                                const QVariantList& binds = {});
// Adds the row (its rmdid is ignored) and returns the key the table gave it.
qint64 insert(Database& db, const ReminderRow& row);
// Writes every field but the key; false when the row is gone.
bool update(Database& db, const ReminderRow& row);
// Writes the named fields only (values as toRecord gives them); false when the row is gone.
bool updateFields(Database& db, qint64 rmdid, const QVariantMap& fields);
// Writes the named fields of the row only, as toRecord gives them; false when the row is gone.
bool updateFields(Database& db, const ReminderRow& row, std::initializer_list<const char*> names);
void remove(Database& db, qint64 rmdid);

} // namespace ReminderTable
} // namespace ormbel::reminders
