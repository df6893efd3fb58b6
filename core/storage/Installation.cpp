#include "core/storage/Installation.h"

#include "core/base/UserError.h"
#include "core/storage/Database.h"
#include "core/storage/LanguageTable.h"
#include "core/storage/Schema.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace ormbel::Installation {
namespace {

void writeIfMissing(const QString& path, const QByteArray& content) {
    if (QFileInfo::exists(path))
        return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ProgramError(QStringLiteral("Can not write %1").arg(path));
    f.write(content);
}

void buildLanguages(const Paths& paths, const QString& dataDir) {
    QDir().mkpath(paths.languageDir());
    QDirIterator it(QDir(dataDir).filePath(QStringLiteral("language")), {QStringLiteral("*.tsv")},
                    QDir::Files);
    while (it.hasNext()) {
        const QFileInfo src(it.next());
        const QString target = LanguageTable::pathFor(paths.languageDir(), src.completeBaseName());
        const QFileInfo dst(target);
        if (dst.exists() && dst.lastModified() >= src.lastModified())
            continue;
        LanguageTable::writeFile(target, LanguageTable::parseTsv(src.filePath()));
    }
}

// Shipped files (pictures, sounds, help) are copied over older copies.
void copyShipped(const Paths& paths, const QString& dataDir) {
    const QDir src(QDir(dataDir).filePath(QStringLiteral("install")));
    QDirIterator it(src.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString rel = src.relativeFilePath(f.filePath());
        if (rel.startsWith(QLatin1String("seed/")))
            continue;
        const QString dst = paths.file(rel);
        const QFileInfo d(dst);
        if (d.exists() && d.lastModified() >= f.lastModified())
            continue;
        QDir().mkpath(d.path());
        QFile::remove(dst);
        QFile::copy(f.filePath(), dst);
    }
}

void seed(Database& db, const Paths& paths) {
    db.insert(QStringLiteral("account"), {{QStringLiteral("language"), QStringLiteral("english")},
                                          {QStringLiteral("prelanguage"), QStringLiteral("english")},
                                          {QStringLiteral("autosignin"), QString()},
                                          {QStringLiteral("startup"), 0},
                                          {QStringLiteral("AutoCheck"), 0},
                                          {QStringLiteral("LastUpdate"), QString()}});
    db.insert(QStringLiteral("option"), {{QStringLiteral("user"), QLatin1String(factoryUser())},
                                         {QStringLiteral("smtpserver"), QString()},
                                         {QStringLiteral("smtpport"), 25},
                                         {QStringLiteral("mailneedauth"), 0},
                                         {QStringLiteral("failretry"), 3},
                                         {QStringLiteral("RmdInterval"), 1},
                                         {QStringLiteral("ntfAlarm"), 1},
                                         {QStringLiteral("ntfOutbox"), 1},
                                         {QStringLiteral("ntfErrlog"), 1},
                                         {QStringLiteral("ntfPlySnd"), 1},
                                         {QStringLiteral("ntfSndFile"), paths.sound()}});
    // E-mail-to-SMS gateways of real carriers: the number's digits at the carrier's domain.
    const struct {
        const char *name, *country, *gateway, *drop;
    } providers[] = {
        {"AT&T", "US", "txt.att.net", "1"},
        {"Verizon", "US", "vtext.com", "1"},
        {"T-Mobile", "US", "tmomail.net", "1"},
        {"US Cellular", "US", "email.uscc.net", "1"},
        {"Bell", "CA", "txt.bell.ca", "1"},
        {"Rogers", "CA", "pcs.rogers.com", "1"},
        {"Telus", "CA", "msg.telus.com", "1"},
    };
    for (const auto& p : providers)
        db.insert(QStringLiteral("sms_provider"),
                  {{QStringLiteral("dispname"), QLatin1String(p.name)},
                   {QStringLiteral("country"), QLatin1String(p.country)},
                   {QStringLiteral("mailgateway"), QLatin1String(p.gateway)},
                   {QStringLiteral("dropprefix"), QLatin1String(p.drop)}});
    for (const char* f : {"ormbel", "ormbel-sendmail", "ormbelload", "language\\english.sqlite",
                          "language\\simplifieldchinese.sqlite"})
        db.insert(QStringLiteral("UpdateList"), {{QStringLiteral("filename"), QLatin1String(f)},
                                                 {QStringLiteral("OblVersion"), 4.10}});
}

void writeSettings(const Paths& paths) {
    if (QFileInfo::exists(paths.settings()))
        return;
    QSettings s(paths.settings(), QSettings::IniFormat);
    s.setValue(QStringLiteral("tunnel/host"), QStringLiteral("smtp.gmail.com"));
    s.setValue(QStringLiteral("tunnel/port"), 465);
    s.setValue(QStringLiteral("tunnel/starttls"), false);
    s.setValue(QStringLiteral("report/mailbox"), QStringLiteral("support@merrowby.com"));
    s.setValue(QStringLiteral("update/url"), QStringLiteral("http://www.merrowby.com/update/ormbel4/"));
    s.setValue(QStringLiteral("update/publickey"), QString());
    s.sync();
}

} // namespace

void ensure(const Paths& paths, const QString& dataDir) {
    for (const QString& dir : {paths.home, paths.backupDir(), paths.downloadDir(),
                               paths.xchangeDir(), paths.languageDir()})
        if (!QDir().mkpath(dir))
            throw ProgramError(QStringLiteral("Can not create %1").arg(dir));
    buildLanguages(paths, dataDir);
    copyShipped(paths, dataDir);

    const bool fresh = !QFileInfo::exists(paths.database());
    {
        Database db(paths.database());
        if (!fresh && !Schema::isOurs(db) && !db.rows(QStringLiteral(
                                                  "SELECT name FROM sqlite_master")).empty())
            throw ProgramError(
                QStringLiteral("%1 is not an Ormbel database").arg(paths.database()));
        // A fresh database gets its tables and seed rows in one step, so a failure leaves no
        // half-made installation behind.
        Transaction tx(db);
        Schema::apply(db);
        if (fresh)
            seed(db, paths);
        tx.commit();
    }
    if (fresh) {
        writeIfMissing(paths.marker(QStringLiteral("rmd")), {});
        writeIfMissing(paths.marker(QStringLiteral("cld")), {});
    }
    writeIfMissing(paths.currUser(), "*<NOT CHANGED>*");
    // The error report's account: no real account or password ships.
    writeIfMissing(paths.dftMail(), "127.0.0.1,50025,,,N,");
    writeSettings(paths);
}

void createFresh(const Paths& paths, const QString& dataDir) {
    if (QFileInfo::exists(paths.database()))
        throw ProgramError(QStringLiteral("%1 exists already").arg(paths.database()));
    ensure(paths, dataDir);
}

} // namespace ormbel::Installation
