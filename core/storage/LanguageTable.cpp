#include "core/storage/LanguageTable.h"

#include "core/base/UserError.h"
#include "core/storage/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace ormbel::LanguageTable {

QString pathFor(const QString& languageDir, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) ||
        n.contains(QLatin1String("..")) || n.startsWith(QLatin1Char('.')))
        return {};
    return QDir(languageDir).filePath(n + QStringLiteral(".sqlite"));
}

std::vector<LanguageRow> read(Database& db) {
    std::vector<LanguageRow> out;
    auto q = db.exec(QStringLiteral(
        "SELECT lname, lcaption, needtrans, projname FROM language ORDER BY rowid"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString()});
    return out;
}

std::vector<LanguageRow> readFile(const QString& path) {
    Database db(path, Database::Mode::ReadOnly);
    if (!db.hasTable(tableName()))
        throw ProgramError(QStringLiteral("%1 holds no language table").arg(path));
    return read(db);
}

void append(Database& db, const LanguageRow& row) {
    db.exec(QStringLiteral(
                "INSERT INTO language (lname, lcaption, needtrans, projname) VALUES (?,?,?,?)"),
            {row.lname, row.lcaption, row.needtrans, row.projname});
}

std::vector<LanguageRow> parseTsv(const QString& tsvPath) {
    QFile f(tsvPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ProgramError(QStringLiteral("Can not read %1").arg(tsvPath));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    std::vector<LanguageRow> rows;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (++lineNo == 1 || line.isEmpty())
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() != 4)
            throw ProgramError(QStringLiteral("%1:%2: expected 4 columns").arg(tsvPath).arg(lineNo));
        rows.push_back({cols[0], cols[1], cols[2], cols[3]});
    }
    return rows;
}

void writeFile(const QString& path, const std::vector<LanguageRow>& rows) {
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    {
        Database db(temp);
        db.exec(QStringLiteral("CREATE TABLE language (lname TEXT NOT NULL DEFAULT '', lcaption "
                               "TEXT NOT NULL DEFAULT '', needtrans TEXT NOT NULL DEFAULT '', "
                               "projname TEXT NOT NULL DEFAULT '')"));
        Transaction tx(db);
        for (const auto& r : rows)
            append(db, r);
        tx.commit();
    }
    QFile::remove(path);
    if (!QFile::rename(temp, path))
        throw ProgramError(QStringLiteral("Can not write %1").arg(path));
}

} // namespace ormbel::LanguageTable
