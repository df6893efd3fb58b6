#pragma once
// The files and folders of one installation. The program folder is the installation.
#include <QDir>
#include <QString>

namespace ormbel {

struct Paths {
    QString home;

    QString file(const QString& name) const { return QDir(home).filePath(name); }
    QString database() const { return file(QStringLiteral("ormbeldb.sqlite")); }
    QString languageDir() const { return file(QStringLiteral("language")); }
    QString backupDir() const { return file(QStringLiteral("Backup")); }
    QString downloadDir() const { return file(QStringLiteral("Download")); }
    QString xchangeDir() const { return file(QStringLiteral("XChange")); }
    QString imagesDir() const { return file(QStringLiteral("images")); }
    QString currUser() const { return file(QStringLiteral("CurrUser.txt")); }
    QString dftMail() const { return file(QStringLiteral("DftMail.ini")); }
    // Installation settings (tunnel, report mailbox, update address and key…), an INI file.
    QString settings() const { return file(QStringLiteral("ormbel.ini")); }
    QString marker(const QString& section) const {
        return file(QStringLiteral("ormbel.") + section);
    }
    QString helpFile() const { return file(QStringLiteral("ormbelhelp.html")); }
    QString sound() const { return file(QStringLiteral("sounds/ormbel.wav")); }
};

} // namespace ormbel
