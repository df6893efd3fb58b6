#include "core/storage/Schema.h"

#include "core/storage/Database.h"

namespace ormbel::Schema {
namespace {

// Empty text means "no value" throughout: dates are "YYYY-MM-DD HH:MM:SS" text or empty.
const char* const kVersion1[] = {
    R"(CREATE TABLE table_stamp (tablename TEXT PRIMARY KEY, stamp INTEGER NOT NULL DEFAULT 0))",

    R"(CREATE TABLE account (
        accid INTEGER PRIMARY KEY AUTOINCREMENT,
        language TEXT NOT NULL DEFAULT '',
        prelanguage TEXT NOT NULL DEFAULT '',
        autosignin TEXT NOT NULL DEFAULT '',
        startup INTEGER NOT NULL DEFAULT 0,
        AutoCheck INTEGER NOT NULL DEFAULT 0,
        LastUpdate TEXT NOT NULL DEFAULT ''))",

    R"(CREATE TABLE opass (
        passid INTEGER PRIMARY KEY AUTOINCREMENT,
        user TEXT NOT NULL DEFAULT '',
        realname TEXT NOT NULL DEFAULT '',
        password TEXT NOT NULL DEFAULT ''))",

    R"(CREATE TABLE reminder (
        rmdid INTEGER PRIMARY KEY AUTOINCREMENT,
        parentid INTEGER NOT NULL DEFAULT 0,
        user TEXT NOT NULL DEFAULT '',
        ctluser TEXT NOT NULL DEFAULT '',
        subject TEXT NOT NULL DEFAULT '',
        eventtype TEXT NOT NULL DEFAULT '',
        nexttime TEXT NOT NULL DEFAULT '',
        starttime TEXT NOT NULL DEFAULT '',
        endtime TEXT NOT NULL DEFAULT '',
        every INTEGER NOT NULL DEFAULT 1,
        recurrence TEXT NOT NULL DEFAULT '',
        daydesc TEXT NOT NULL DEFAULT '',
        weekdesc TEXT NOT NULL DEFAULT '',
        monthdesc TEXT NOT NULL DEFAULT '',
        yeardesc TEXT NOT NULL DEFAULT '',
        beforenum INTEGER NOT NULL DEFAULT 0,
        beforeunit TEXT NOT NULL DEFAULT '',
        beforesec INTEGER NOT NULL DEFAULT 0,
        snooze INTEGER NOT NULL DEFAULT 0,
        remindwho TEXT NOT NULL DEFAULT '',
        lostreason TEXT NOT NULL DEFAULT '',
        runexe TEXT NOT NULL DEFAULT '',
        finished INTEGER NOT NULL DEFAULT 0,
        JustSendMail INTEGER NOT NULL DEFAULT 0))",

    R"(CREATE TABLE contact (
        contactid INTEGER PRIMARY KEY AUTOINCREMENT,
        rmdtype TEXT NOT NULL DEFAULT '',
        cname TEXT NOT NULL DEFAULT '',
        user TEXT NOT NULL DEFAULT '',
        defaultemail TEXT NOT NULL DEFAULT ''))",

    R"(CREATE TABLE option (
        optid INTEGER PRIMARY KEY AUTOINCREMENT,
        user TEXT NOT NULL DEFAULT '',
        smtpserver TEXT NOT NULL DEFAULT '',
        smtpport INTEGER NOT NULL DEFAULT 25,
        mailacc TEXT NOT NULL DEFAULT '',
        mailpass TEXT NOT NULL DEFAULT '',
        mailsender TEXT NOT NULL DEFAULT '',
        mailneedauth INTEGER NOT NULL DEFAULT 0,
        failretry INTEGER NOT NULL DEFAULT 3,
        RmdInterval INTEGER NOT NULL DEFAULT 1,
        ntfAlarm INTEGER NOT NULL DEFAULT 1,
        ntfOutbox INTEGER NOT NULL DEFAULT 1,
        ntfErrlog INTEGER NOT NULL DEFAULT 1,
        ntfPlySnd INTEGER NOT NULL DEFAULT 1,
        ntfSndFile TEXT NOT NULL DEFAULT ''))",

    R"(CREATE TABLE note (
        noteid INTEGER PRIMARY KEY AUTOINCREMENT,
        user TEXT NOT NULL DEFAULT '',
        note TEXT NOT NULL DEFAULT ''))",

    R"(CREATE TABLE ErrorLog (
        errlogid INTEGER PRIMARY KEY AUTOINCREMENT,
        rmdid INTEGER NOT NULL DEFAULT 0,
        user TEXT NOT NULL DEFAULT '',
        remindto TEXT NOT NULL DEFAULT '',
        subject TEXT NOT NULL DEFAULT '',
        errormsg TEXT NOT NULL DEFAULT '',
        ErrTimes INTEGER NOT NULL DEFAULT 0,
        nexttime TEXT NOT NULL DEFAULT ''))",

    R"(CREATE TABLE sendlog (
        sendlogid INTEGER PRIMARY KEY AUTOINCREMENT,
        rmdid INTEGER NOT NULL DEFAULT 0,
        remindto TEXT NOT NULL DEFAULT '',
        subject TEXT NOT NULL DEFAULT '',
        errormsg TEXT NOT NULL DEFAULT '',
        nexttime TEXT NOT NULL DEFAULT '',
        senttime TEXT NOT NULL DEFAULT ''))",

    // SMS goes out as mail to the provider's gateway: digits + "@" + mailgateway.
    R"(CREATE TABLE sms_provider (
        smsid INTEGER PRIMARY KEY AUTOINCREMENT,
        dispname TEXT NOT NULL DEFAULT '',
        country TEXT NOT NULL DEFAULT '',
        mailgateway TEXT NOT NULL DEFAULT '',
        dropprefix TEXT NOT NULL DEFAULT ''))",

    // Installed files and versions; downloaded lists carry the same columns. sha256 and filesize
    // let an archive be checked before anything is staged.
    R"(CREATE TABLE UpdateList (
        fileid INTEGER PRIMARY KEY AUTOINCREMENT,
        filename TEXT NOT NULL DEFAULT '',
        OblVersion REAL NOT NULL DEFAULT 0,
        NeedUpdate TEXT NOT NULL DEFAULT '',
        versnote TEXT NOT NULL DEFAULT '',
        GoUrl TEXT NOT NULL DEFAULT '',
        ContUpdate INTEGER NOT NULL DEFAULT 0,
        sha256 TEXT NOT NULL DEFAULT '',
        filesize INTEGER NOT NULL DEFAULT 0))",

    "CREATE INDEX reminder_user ON reminder(user)",
    "CREATE INDEX reminder_parent ON reminder(parentid)",
};

void stampTriggers(Database& db, const QString& table) {
    db.exec(QStringLiteral("INSERT OR IGNORE INTO table_stamp(tablename, stamp) VALUES (?, 0)"),
            {table});
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_stamp_%2 AFTER %2 ON %1 BEGIN "
                               "UPDATE table_stamp SET stamp = stamp + 1 WHERE tablename = '%1'; END")
                    .arg(table, QLatin1String(event)));
    }
}

} // namespace

QStringList programTables() {
    return {QStringLiteral("account"),      QStringLiteral("opass"),
            QStringLiteral("reminder"),     QStringLiteral("contact"),
            QStringLiteral("option"),       QStringLiteral("note"),
            QStringLiteral("ErrorLog"),     QStringLiteral("sendlog"),
            QStringLiteral("sms_provider"), QStringLiteral("UpdateList")};
}

int currentVersion() { return 1; }

void apply(Database& db) {
    const int version = db.userVersion();
    if (version < 1) {
        Transaction tx(db);
        for (const char* sql : kVersion1)
            db.exec(QString::fromUtf8(sql));
        for (const QString& t : programTables())
            stampTriggers(db, t);
        db.exec(QStringLiteral("PRAGMA user_version = 1"));
        tx.commit();
    }
}

bool isOurs(Database& db) {
    if (db.userVersion() < 1)
        return false;
    for (const QString& t : programTables())
        if (!db.hasTable(t))
            return false;
    return true;
}

} // namespace ormbel::Schema
