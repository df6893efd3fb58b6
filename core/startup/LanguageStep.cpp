/*
 * Brings the stored words in line with the account's language, then loads that language. The first
 * account row gives the current and the previous language; when they differ, rows missing from the
 * new table file are copied from the old one, reminder is rewritten, and prelanguage is set to
 * language so that the next start sees no change. Two databases are written, the table file first
 * and the program's own second, each in its own transaction. The words are loaded last, so they
 * include the copied rows.
 */
#include "core/startup/LanguageStep.h"

#include "core/base/Names.h"
#include "core/base/Prompter.h"
#include "core/base/UserError.h"
#include "core/startup/StoredWordConverter.h"
#include "core/storage/Database.h"
#include "core/storage/LanguageTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ormbel {
namespace {

// The wait message stays up until the step is over, however it ends.
class WaitScope {
public:
    explicit WaitScope(Prompter& p) : mPrompter(p) {}
    ~WaitScope() { mPrompter.hideWait(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    Prompter& mPrompter;
};

// The table file of a language, or empty text when there is none that can be read. Names
// match file names without regard to case, as they do on the desktops the names come from.
QString usableTable(const QString& dir, const QString& name) {
    QString path = LanguageTable::pathFor(dir, name);
    if (path.isEmpty())
        return {};
    // The name as given is tried first; the folder is searched only when no such file exists.
    if (!QFileInfo(path).isFile()) {
        const QString wanted = QFileInfo(path).fileName();
        path.clear();
        for (const QString& f : QDir(dir).entryList(QDir::Files))
            if (f.compare(wanted, Qt::CaseInsensitive) == 0)
                path = QDir(dir).filePath(f);
        if (path.isEmpty())
            return {};
    }
    try {
        // A trial read whose result is dropped: an unreadable table is found here, before run()
        // has changed anything.
        LanguageTable::readFile(path);
    } catch (const ProgramError&) {
        return {};
    }
    return path;
}

// Only text fields hold stored words.
QStringList textColumns(Database& db, const QString& table) {
    QStringList out;
    for (const auto& r :
         db.rows(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}))
        if (r.value(QStringLiteral("type"))
                .toString()
                .compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0)
            out << r.value(QStringLiteral("name")).toString();
    return out;
}

} // namespace

LanguageStep::LanguageStep(Database& db, QString languageDir, Prompter& prompter, QSize screenCells)
    : mDb(db), mLanguageDir(std::move(languageDir)), mPrompter(prompter),
      mScreenCells(screenCells) {}

QString LanguageStep::missingLanguageText(const QString& name) {
    return QStringLiteral("Language file [") + name + QStringLiteral("] can not find !");
}

QString LanguageStep::missingPreLanguageText(const QString& name) {
    return QStringLiteral("Pre-Language file [") + name + QStringLiteral("] can not find !");
}

QString LanguageStep::defaultWaitText() {
    return QStringLiteral("Please waiting for language changes ...");
}

bool LanguageStep::fail(const QString& text) {
    mPrompter.message(QStringLiteral("Warning!"), text, BoxIcon::Stop, BoxButtons::Ok);
    return false;
}

bool LanguageStep::run() {
    const auto account = mDb.rows(
        QStringLiteral("SELECT accid, language, prelanguage FROM account ORDER BY accid LIMIT 1"));
    const qint64 accid =
        account.empty() ? 0 : account[0].value(QStringLiteral("accid")).toLongLong();
    const QString language =
        account.empty() ? QString()
                        : trimBlanks(account[0].value(QStringLiteral("language")).toString());
    const QString pre =
        account.empty() ? QString()
                        : trimBlanks(account[0].value(QStringLiteral("prelanguage")).toString());

    // The new table is needed even when the language is unchanged, because the words are loaded
    // from it at the end.
    const QString newPath = usableTable(mLanguageDir, language);
    if (newPath.isEmpty())
        return fail(missingLanguageText(language));
    // Names that are equal after normName are no change. The previous table is looked for only
    // when there is a change, so its absence doesn't stop an ordinary start.
    if (normName(language) != normName(pre)) {
        const QString prePath = usableTable(mLanguageDir, pre);
        if (prePath.isEmpty())
            return fail(missingPreLanguageText(pre));
        // Created before the message is shown, so the message is also taken down when showWait or
        // convert throws.
        WaitScope wait(mPrompter);
        showWait(newPath);
        convert(accid, newPath, prePath);
    }
    mWords = LanguageWords::loadFile(newPath);
    return true;
}

void LanguageStep::showWait(const QString& newPath) {
    QString text = defaultWaitText();
    // The text comes from the new language's own table; the first matching row wins, and the
    // default stays when there is none.
    for (const auto& r : LanguageTable::readFile(newPath))
        if (normName(r.lname) == QLatin1String("WAITFORLANGUAGECHANGE")) {
            text = r.lcaption.trimmed();
            break;
        }
    // On an 80 by 25 screen the default text of 39 characters gets row 25 / 2 + 4 = 16 and column
    // (80 - 39) / 2 + 20 = 40.
    const int row = mScreenCells.height() / 2 + 4;
    const int column = (mScreenCells.width() - static_cast<int>(text.size())) / 2 + 20;
    mPrompter.showWait(text, row, column);
}

void LanguageStep::convert(qint64 accid, const QString& newPath, const QString& prePath) {
    // The copied rows come first: copying again finds them present, so a conversion that fails
    // after this point is simply done again at the next start.
    copyMissingRows(newPath, prePath);
    convertReminders(accid, newPath, prePath);
    // Reached only when both steps returned, so converted() stays false after a conversion that
    // threw.
    mConverted = true;
}

void LanguageStep::copyMissingRows(const QString& newPath, const QString& prePath) {
    const auto oldRows = LanguageTable::readFile(prePath);
    Database table(newPath);
    // Holds the normalized names the new table already has; its own rows are never replaced by old
    // ones.
    QSet<QString> keys;
    for (const auto& r : LanguageTable::read(table))
        keys.insert(normName(r.lname));
    Transaction tx(table);
    for (const auto& r : oldRows) {
        const QString key = normName(r.lname);
        if (keys.contains(key))
            continue;
        LanguageTable::append(table, r);
        // Remembering the copied name makes a second old row with the same normalized name be
        // skipped: the first one wins.
        keys.insert(key);
    }
    tx.commit();
}

void LanguageStep::convertReminders(qint64 accid, const QString& newPath, const QString& prePath) {
    const StoredWordConverter converter(LanguageTable::readFile(newPath),
                                        LanguageTable::readFile(prePath),
                                        textColumns(mDb, QStringLiteral("reminder")));
    const QStringList fields = converter.fields();
    // Covers the reminder rows and the prelanguage mark together. If they could part, words might
    // be converted a second time, or the change be marked as done with old words left.
    Transaction tx(mDb);
    // With no fields to convert, reminder is left alone but prelanguage is still updated below.
    if (!fields.isEmpty()) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted << quoteIdent(f);
        auto q = mDb.exec(QStringLiteral("SELECT rmdid, %1 FROM reminder ORDER BY rmdid")
                              .arg(quoted.join(QLatin1Char(','))));
        struct Change {
            qint64 rmdid;
            QVariantList values;
        };
        // Changes are collected while reading and written afterwards, so the updates don't disturb
        // the query still walking the same table.
        std::vector<Change> changes;
        while (q.next()) {
            Change c{q.value(0).toLongLong(), {}};
            bool changed = false;
            for (int i = 0; i < fields.size(); ++i) {
                // Column 0 of the query is rmdid, so field i is in column i + 1.
                const QString before = q.value(i + 1).toString();
                const QString after = converter.convert(fields[i], before);
                changed = changed || after != before;
                // Unchanged fields are kept too, because the one update statement sets every field
                // of the row.
                c.values << after;
            }
            if (changed)
                changes.push_back(std::move(c));
        }
        QStringList sets;
        for (const QString& f : quoted)
            sets << f + QStringLiteral("=?");
        const QString update =
            QStringLiteral("UPDATE reminder SET %1 WHERE rmdid=?").arg(sets.join(QLatin1Char(',')));
        for (auto& c : changes) {
            // The id goes last to match the placeholders: for two fields the values are first
            // field, second field, rmdid.
            c.values << c.rmdid;
            mDb.exec(update, c.values);
        }
    }
    mDb.exec(QStringLiteral("UPDATE account SET prelanguage = language WHERE accid = ?"), {accid});
    tx.commit();
}

} // namespace ormbel
