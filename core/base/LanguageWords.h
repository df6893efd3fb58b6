#pragma once
// The language words in use: each loaded row of a language table is a word named "g" + lname.
// Names compare without regard to case; a missing word is an error where it is used.
#include <QHash>
#include <QString>

namespace ormbel {

class LanguageWords {
public:
    // The word's value, e.g. word("gAttention"). Throws ProgramError when the table lacks it.
    QString word(const QString& name) const;
    QString operator()(const QString& name) const { return word(name); }
    bool has(const QString& name) const;
    void set(const QString& name, const QString& caption);
    int size() const { return static_cast<int>(mWords.size()); }

    // Loads the rows tagged "SENDMAIL," and then those tagged "ORMBELMAIN," from a language
    // table file. Throws ProgramError when the file can't be read.
    static LanguageWords loadFile(const QString& path);

private:
    QHash<QString, QString> mWords; // upper-cased name → trimmed caption
};

} // namespace ormbel
