#include "core/controls/GridSource.h"

#include "core/base/Names.h"

namespace ormbel {

int compareFieldValues(const QVariant& a, const QVariant& b, FieldKind kind) {
    const bool emptyA = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool emptyB = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
    if (kind == FieldKind::Number || kind == FieldKind::Logical) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c =
        QString::compare(trimBlanks(a.toString()), trimBlanks(b.toString()), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int GridSource::fieldIndex(const QString& name) const {
    const QString wanted = normName(name);
    for (int f = 0; f < fieldCount(); ++f)
        if (normName(fieldName(f)) == wanted)
            return f;
    return -1;
}

QVariant VariantCursor::value(int row, int f) const {
    if (!ok(f) || row < 0 || row >= rowCount())
        return {};
    return rows[row].value(mFields[f].name);
}

bool VariantCursor::setValue(int row, int f, const QVariant& v) {
    if (!ok(f) || row < 0 || row >= rowCount())
        return false;
    rows[row].insert(mFields[f].name, v);
    return true;
}

void VariantCursor::sortBy(int f, bool ascending) {
    if (!ok(f))
        return;
    const FieldSpec field = mFields[f];
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantMap& a, const QVariantMap& b) {
        const int c = compareFieldValues(a.value(field.name), b.value(field.name), field.kind);
        return ascending ? c < 0 : c > 0;
    });
}

} // namespace ormbel
