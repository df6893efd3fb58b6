#pragma once
// Rewrites the stored words of one language into another. Each field is rewritten in one pass:
// at every position the longest previous caption that starts there is replaced by its new
// caption and the scan goes on after it, so a short word inside a longer one is never touched and
// a word already replaced is never replaced again. Replacement is plain, case-sensitive text.
#include "core/storage/LanguageTable.h"

#include <QHash>
#include <QStringList>
#include <utility>
#include <vector>

namespace ormbel {

class StoredWordConverter {
public:
    // newRows: the language now in use (table order); oldRows: the language the fields were
    // written in. A row is a stored word when its needtrans names fields; names that are not in
    // columns (compared without regard to case) are ignored.
    StoredWordConverter(const std::vector<LanguageRow>& newRows,
                        const std::vector<LanguageRow>& oldRows, const QStringList& columns);

    // The columns that hold stored words, as named in columns.
    QStringList fields() const { return mFields; }
    QString convert(const QString& field, const QString& text) const;

private:
    using Pairs = std::vector<std::pair<QString, QString>>; // previous caption → new caption
    QStringList mFields;
    QHash<QString, Pairs> mPairs; // by column name, longest previous caption first
};

} // namespace ormbel
