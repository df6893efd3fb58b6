#include "core/storage/Installation.h"

#include "core/base/UserError.h"
#include "core/storage/Database.h"
#include "core/storage/LanguageTable.h"
#include "core/storage/Schema.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cmath>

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

// Copies the files below src into the installation folder target, over older copies.
void copyTree(const QString& src, const QString& target) {
    const QDir from(src);
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString dst = QDir(target).filePath(from.relativeFilePath(f.filePath()));
        const QFileInfo d(dst);
        if (d.exists() && d.lastModified() >= f.lastModified())
            continue;
        QDir().mkpath(d.path());
        QFile::remove(dst);
        QFile::copy(f.filePath(), dst);
    }
}

// The notification sound: a short two-tone chime, 16-bit mono PCM, made here rather than shipped.
QByteArray chimeWave() {
    constexpr int rate = 22050;
    const struct {
        double hz, seconds;
    } tones[] = {{880.0, 0.18}, {1318.5, 0.30}};
    QByteArray pcm;
    for (const auto& t : tones) {
        const int n = static_cast<int>(rate * t.seconds);
        for (int i = 0; i < n; ++i) {
            const double fade = 1.0 - static_cast<double>(i) / n;
            const auto v = static_cast<qint16>(12000.0 * fade * std::sin(2 * M_PI * t.hz * i / rate));
            pcm.append(static_cast<char>(v & 0xff)).append(static_cast<char>((v >> 8) & 0xff));
        }
    }
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    };
    auto le16 = [](quint16 v) {
        return QByteArray(1, static_cast<char>(v & 0xff)) + QByteArray(1, static_cast<char>(v >> 8));
    };
    QByteArray wav = "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                     le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(pcm.size());
    return wav + pcm;
}

// Shipped files: data/install as laid out, the pictures of data/images, and the sound.
void copyShipped(const Paths& paths, const QString& dataDir) {
    copyTree(QDir(dataDir).filePath(QStringLiteral("install")), paths.home);
    copyTree(QDir(dataDir).filePath(QStringLiteral("images")), paths.imagesDir());
    QDir().mkpath(QFileInfo(paths.sound()).path());
    writeIfMissing(paths.sound(), chimeWave());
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
