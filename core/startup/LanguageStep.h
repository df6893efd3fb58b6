#pragma once
// The start-up's language step: finds the language table named by the account row, converts the
// words stored in reminder when the language changed since the last start, and loads the words.
#include "core/base/LanguageWords.h"

#include <QSize>
#include <QString>

namespace ormbel {

class Database;
class Prompter;

class LanguageStep {
public:
    // screenCells: the screen in character cells (columns, rows), to place the wait message.
    LanguageStep(Database& db, QString languageDir, Prompter& prompter, QSize screenCells);

    // True when the words are loaded. A missing language or previous language table shows its
    // box and gives false with nothing changed. A failed conversion throws ProgramError and
    // leaves reminder and account as they were.
    bool run();

    const LanguageWords& words() const { return mWords; }
    bool converted() const { return mConverted; }

    static QString missingLanguageText(const QString& name);
    static QString missingPreLanguageText(const QString& name);
    static QString defaultWaitText();

private:
    void convert(qint64 accid, const QString& newPath, const QString& prePath);
    void copyMissingRows(const QString& newPath, const QString& prePath);
    void convertReminders(qint64 accid, const QString& newPath, const QString& prePath);
    void showWait(const QString& newPath);
    bool fail(const QString& text);

    Database& mDb;
    QString mLanguageDir;
    Prompter& mPrompter;
    QSize mScreenCells;
    LanguageWords mWords;
    bool mConverted = false;
};

} // namespace ormbel
