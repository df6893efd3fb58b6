#include "reminders/engine/ReminderRow.h"

#include "core/base/UserError.h"
#include "core/storage/Database.h"

#include <QSqlQuery>

namespace ormbel::reminders::ReminderTable {
namespace {

const QString kTable = QStringLiteral("reminder");

QString text(const QVariantMap& r, const char* name) {
    return r.value(QLatin1String(name)).toString();
}
qint64 number(const QVariantMap& r, const char* name) {
    return r.value(QLatin1String(name)).toLongLong();
}
DateTime when(const QVariantMap& r, const char* name) {
    return DateTime::fromStorage(text(r, name));
}

} // namespace

const QStringList& fieldNames() {
    static const QStringList names = {
        QStringLiteral("parentid"),   QStringLiteral("user"),        QStringLiteral("ctluser"),
        QStringLiteral("subject"),    QStringLiteral("eventtype"),   QStringLiteral("nexttime"),
        QStringLiteral("starttime"),  QStringLiteral("endtime"),     QStringLiteral("every"),
        QStringLiteral("recurrence"), QStringLiteral("daydesc"),     QStringLiteral("weekdesc"),
        QStringLiteral("monthdesc"),  QStringLiteral("yeardesc"),    QStringLiteral("beforenum"),
        QStringLiteral("beforeunit"), QStringLiteral("beforesec"),   QStringLiteral("snooze"),
        QStringLiteral("remindwho"),  QStringLiteral("lostreason"),  QStringLiteral("runexe"),
        QStringLiteral("finished"),   QStringLiteral("JustSendMail")};
    return names;
}

ReminderRow fromRecord(const QVariantMap& r) {
    ReminderRow row;
    row.rmdid = number(r, "rmdid");
    row.parentid = number(r, "parentid");
    row.user = text(r, "user");
    row.ctluser = text(r, "ctluser");
    row.subject = text(r, "subject");
    row.eventtype = text(r, "eventtype");
    row.nexttime = when(r, "nexttime");
    row.starttime = when(r, "starttime");
    row.endtime = when(r, "endtime");
    row.every = static_cast<int>(number(r, "every"));
    row.recurrence = text(r, "recurrence");
    row.daydesc = text(r, "daydesc");
    row.weekdesc = text(r, "weekdesc");
    row.monthdesc = text(r, "monthdesc");
    row.yeardesc = text(r, "yeardesc");
    row.beforenum = static_cast<int>(number(r, "beforenum"));
    row.beforeunit = text(r, "beforeunit");
    row.beforesec = number(r, "beforesec");
    row.snooze = number(r, "snooze");
    row.remindwho = text(r, "remindwho");
    row.lostreason = text(r, "lostreason");
    row.runexe = text(r, "runexe");
    row.finished = number(r, "finished") != 0;
    row.JustSendMail = number(r, "JustSendMail") != 0;
    return row;
}

QVariantMap toRecord(const ReminderRow& row) {
    return {
        {QStringLiteral("parentid"), row.parentid},
        {QStringLiteral("user"), row.user},
        {QStringLiteral("ctluser"), row.ctluser},
        {QStringLiteral("subject"), row.subject},
        {QStringLiteral("eventtype"), row.eventtype},
        {QStringLiteral("nexttime"), row.nexttime.toStorage()},
        {QStringLiteral("starttime"), row.starttime.toStorage()},
        {QStringLiteral("endtime"), row.endtime.toStorage()},
        {QStringLiteral("every"), row.every},
        {QStringLiteral("recurrence"), row.recurrence},
        {QStringLiteral("daydesc"), row.daydesc},
        {QStringLiteral("weekdesc"), row.weekdesc},
        {QStringLiteral("monthdesc"), row.monthdesc},
        {QStringLiteral("yeardesc"), row.yeardesc},
        {QStringLiteral("beforenum"), row.beforenum},
        {QStringLiteral("beforeunit"), row.beforeunit},
        {QStringLiteral("beforesec"), row.beforesec},
        {QStringLiteral("snooze"), row.snooze},
        {QStringLiteral("remindwho"), row.remindwho},
        {QStringLiteral("lostreason"), row.lostreason},
        {QStringLiteral("runexe"), row.runexe},
        {QStringLiteral("finished"), row.finished ? 1 : 0},
        {QStringLiteral("JustSendMail"), row.JustSendMail ? 1 : 0},
    };
}

std::optional<ReminderRow> load(Database& db, qint64 rmdid) {
    auto rows = select(db, QStringLiteral("rmdid = ?"), {rmdid});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::vector<ReminderRow> select(Database& db, const QString& where, const QVariantList& binds) {
    QString sql = QStringLiteral("SELECT * FROM reminder");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY rmdid");
    std::vector<ReminderRow> out;
    for (const QVariantMap& r : db.rows(sql, binds))
        out.push_back(fromRecord(r));
    return out;
}

qint64 insert(Database& db, const ReminderRow& row) {
    return db.insert(kTable, toRecord(row));
}

bool update(Database& db, const ReminderRow& row) {
    return updateFields(db, row.rmdid, toRecord(row));
}

bool updateFields(Database& db, qint64 rmdid, const QVariantMap& fields) {
    if (fields.isEmpty())
        return db.scalar(QStringLiteral("SELECT count(*) FROM reminder WHERE rmdid = ?"), {rmdid})
                   .toInt() > 0;
    QStringList sets;
    QVariantList binds;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        if (!fieldNames().contains(it.key()))
            throw ProgramError(QStringLiteral("reminder has no field %1").arg(it.key()));
        sets << quoteIdent(it.key()) + QStringLiteral(" = ?");
        binds << it.value();
    }
    binds << rmdid;
    QSqlQuery q = db.exec(QStringLiteral("UPDATE reminder SET %1 WHERE rmdid = ?")
                              .arg(sets.join(QStringLiteral(", "))),
                          binds);
    return q.numRowsAffected() > 0;
}

void remove(Database& db, qint64 rmdid) {
    db.exec(QStringLiteral("DELETE FROM reminder WHERE rmdid = ?"), {rmdid});
}

} // namespace ormbel::reminders::ReminderTable
