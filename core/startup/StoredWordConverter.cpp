#include "core/startup/StoredWordConverter.h"

#include "core/base/Names.h"

#include <algorithm>

namespace ormbel {

StoredWordConverter::StoredWordConverter(const std::vector<LanguageRow>& newRows,
                                         const std::vector<LanguageRow>& oldRows,
                                         const QStringList& columns) {
    QHash<QString, QString> oldCaption; // key → previous caption; the first row of a key counts
    for (const auto& r : oldRows) {
        const QString key = normName(r.lname);
        if (!oldCaption.contains(key))
            oldCaption.insert(key, r.lcaption.trimmed());
    }
    QHash<QString, QString> columnByName;
    for (const QString& c : columns)
        columnByName.insert(c.toUpper(), c);

    for (const auto& r : newRows) {
        if (r.needtrans.trimmed().isEmpty())
            continue;
        const auto old = oldCaption.constFind(normName(r.lname));
        if (old == oldCaption.constEnd() || old->isEmpty())
            continue;
        for (const QString& name : r.needtrans.split(QLatin1Char(','))) {
            const QString column = columnByName.value(name.trimmed().toUpper());
            if (column.isEmpty())
                continue;
            Pairs& pairs = mPairs[column];
            // A caption already claimed by an earlier row keeps that row's new word.
            const bool known = std::any_of(pairs.begin(), pairs.end(),
                                           [&](const auto& p) { return p.first == *old; });
            if (!known)
                pairs.emplace_back(*old, r.lcaption.trimmed());
            if (!mFields.contains(column))
                mFields << column;
        }
    }
    // Equal captions stay in: they protect the longer word from the shorter ones inside it.
    for (Pairs& pairs : mPairs)
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
}

QString StoredWordConverter::convert(const QString& field, const QString& text) const {
    const auto it = mPairs.constFind(field);
    if (it == mPairs.constEnd() || text.isEmpty())
        return text;
    const Pairs& pairs = *it;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const auto match = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) {
            return QStringView(text).mid(i).startsWith(p.first);
        });
        if (match == pairs.end()) {
            out += text.at(i++);
            continue;
        }
        out += match->second;
        i += match->first.size();
    }
    return out;
}

} // namespace ormbel
