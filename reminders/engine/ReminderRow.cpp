/*
 * Maps ReminderRow to the reminder table and back through one list of fields, and builds the
 * table's read and write calls on it. fromRecord and toRecord walk that list and let std::visit
 * pick the read or stored overload for each member's type. Names in an update are checked against
 * the same list, so a new column has to be entered there to be loaded or saved. No transaction is
 * opened here; callers that read and then write, such as _vRefreshFinished, open their own.
 */
#include "reminders/engine/ReminderRow.h"

#include "core/base/UserError.h"
#include "core/storage/Database.h"

#include <QSqlQuery>
#include <variant>

namespace ormbel::reminders::ReminderTable {
namespace {

const QString kTable = QStringLiteral("reminder");

// Every field but the key, in table order, with the member it fills.
using Member = std::variant<qint64 ReminderRow::*, int ReminderRow::*, QString ReminderRow::*,
                            DateTime ReminderRow::*, bool ReminderRow::*>;
// A member of a new type needs an alternative in Member and its own stored and read overloads.
struct Field {
    QString name;
    Member member;
};
// Built on the first call and then shared. rmdid is not in the list, which keeps the key out of
// inserts and SET clauses.
const std::vector<Field>& fields() {
    static const std::vector<Field> all = {
        {QStringLiteral("parentid"), &ReminderRow::parentid},
        {QStringLiteral("user"), &ReminderRow::user},
        {QStringLiteral("ctluser"), &ReminderRow::ctluser},
        {QStringLiteral("subject"), &ReminderRow::subject},
        {QStringLiteral("eventtype"), &ReminderRow::eventtype},
        {QStringLiteral("nexttime"), &ReminderRow::nexttime},
        {QStringLiteral("starttime"), &ReminderRow::starttime},
        {QStringLiteral("endtime"), &ReminderRow::endtime},
        {QStringLiteral("every"), &ReminderRow::every},
        {QStringLiteral("recurrence"), &ReminderRow::recurrence},
        {QStringLiteral("daydesc"), &ReminderRow::daydesc},
        {QStringLiteral("weekdesc"), &ReminderRow::weekdesc},
        {QStringLiteral("monthdesc"), &ReminderRow::monthdesc},
        {QStringLiteral("yeardesc"), &ReminderRow::yeardesc},
        {QStringLiteral("beforenum"), &ReminderRow::beforenum},
        {QStringLiteral("beforeunit"), &ReminderRow::beforeunit},
        {QStringLiteral("beforesec"), &ReminderRow::beforesec},
        {QStringLiteral("snooze"), &ReminderRow::snooze},
        {QStringLiteral("remindwho"), &ReminderRow::remindwho},
        {QStringLiteral("lostreason"), &ReminderRow::lostreason},
        {QStringLiteral("runexe"), &ReminderRow::runexe},
        {QStringLiteral("finished"), &ReminderRow::finished},
        {QStringLiteral("JustSendMail"), &ReminderRow::JustSendMail},
    };
    return all;
}

// A field's stored value: date-times as storage text, logical fields as 0/1.
QVariant stored(qint64 v) {
    return v;
}
QVariant stored(int v) {
    return v;
}
QVariant stored(const QString& v) {
    return v;
}
// toStorage and fromStorage must stay a pair, since text written here comes back through read.
QVariant stored(const DateTime& v) {
    return v.toStorage();
}
QVariant stored(bool v) {
    return v ? 1 : 0;
}

void read(const QVariant& v, qint64& out) {
    out = v.toLongLong();
}
void read(const QVariant& v, int& out) {
    out = static_cast<int>(v.toLongLong());
}
void read(const QVariant& v, QString& out) {
    out = v.toString();
}
void read(const QVariant& v, DateTime& out) {
    out = DateTime::fromStorage(v.toString());
}
// Any non-zero number reads as true, while stored writes only 0 or 1.
void read(const QVariant& v, bool& out) {
    out = v.toLongLong() != 0;
}

} // namespace

const QStringList& fieldNames() {
    static const QStringList names = [] {
        QStringList out;
        for (const Field& f : fields())
            out << f.name;
        return out;
    }();
    return names;
}

// The key is read separately because fields() lacks it. A column absent from r gives an invalid
// QVariant, which converts to 0 or empty text.
ReminderRow fromRecord(const QVariantMap& r) {
    ReminderRow row;
    row.rmdid = r.value(QStringLiteral("rmdid")).toLongLong();
    for (const Field& f : fields())
        std::visit([&](auto member) { read(r.value(f.name), row.*member); }, f.member);
    return row;
}

QVariantMap toRecord(const ReminderRow& row) {
    QVariantMap out;
    for (const Field& f : fields())
        std::visit([&](auto member) { out.insert(f.name, stored(row.*member)); }, f.member);
    return out;
}

// Callers must test the result: a key that matches no row gives nullopt, not a default row.
std::optional<ReminderRow> load(Database& db, qint64 rmdid) {
    auto rows = select(db, QStringLiteral("rmdid = ?"), {rmdid});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

// where goes into the SQL as it stands, so values belong in binds, one for each ?. An empty where
// returns the whole table.
std::vector<ReminderRow> select(Database& db, const QString& where, const QVariantList& binds) {
    QString sql = QStringLiteral("SELECT * FROM reminder");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY rmdid");
    // The rows are copied out before returning, so a caller may delete from the table while
    // looping over the result.
    std::vector<ReminderRow> out;
    for (const QVariantMap& r : db.rows(sql, binds))
        out.push_back(fromRecord(r));
    return out;
}

// row.rmdid is neither written nor filled in; the caller has to work with the return value.
qint64 insert(Database& db, const ReminderRow& row) {
    return db.insert(kTable, toRecord(row));
}

// Writes every field, so an older copy overwrites whatever changed in the row since it was read.
// The overload taking names limits the write to chosen fields.
bool update(Database& db, const ReminderRow& row) {
    return updateFields(db, row.rmdid, toRecord(row));
}

bool updateFields(Database& db, qint64 rmdid, const QVariantMap& fields) {
    // An UPDATE with an empty SET clause is not valid SQL, so this only looks up whether the row
    // exists, and the result keeps its meaning.
    if (fields.isEmpty())
        return db.scalar(QStringLiteral("SELECT count(*) FROM reminder WHERE rmdid = ?"), {rmdid})
                   .toInt() > 0;
    QStringList sets;
    QVariantList binds;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        // Column names cannot be bound like values and become part of the SQL text, so only known
        // ones pass. rmdid is not among them, hence the key cannot be changed here.
        if (!fieldNames().contains(it.key()))
            throw ProgramError(QStringLiteral("reminder has no field %1").arg(it.key()));
        sets << quoteIdent(it.key()) + QStringLiteral(" = ?");
        binds << it.value();
    }
    // The key goes last to match the final ?: for finished = 1 and snooze = 0 on row 7, the binds
    // are 1, 0, 7.
    binds << rmdid;
    QSqlQuery q = db.exec(QStringLiteral("UPDATE reminder SET %1 WHERE rmdid = ?")
                              .arg(sets.join(QStringLiteral(", "))),
                          binds);
    return q.numRowsAffected() > 0;
}

bool updateFields(Database& db, const ReminderRow& row, std::initializer_list<const char*> names) {
    const QVariantMap all = toRecord(row);
    QVariantMap fields;
    // A misspelt name gets an invalid value here and is then rejected with ProgramError by the
    // other overload.
    for (const char* name : names)
        fields.insert(QLatin1String(name), all.value(QLatin1String(name)));
    return updateFields(db, row.rmdid, fields);
}

// The statement names this row alone; removing the SubEvent rows of a parent is the job of
// _vDelSubEventall.
void remove(Database& db, qint64 rmdid) {
    db.exec(QStringLiteral("DELETE FROM reminder WHERE rmdid = ?"), {rmdid});
}

} // namespace ormbel::reminders::ReminderTable
