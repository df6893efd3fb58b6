#pragma once
// What a grid shows: a named working cursor of rows with a field list. Column n of a grid is
// field n of its cursor. Subsystems keep their cursors as vectors of plain row structs
// (StructCursor) or of name → value maps (VariantCursor); sorting reorders the cursor's own rows,
// since reports and other code read the cursor in its order.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <vector>

namespace ormbel {

enum class FieldKind { Text, Number, Logical, DateTime, Memo };

// Orders two values of a field: empty first, numbers numerically, text case-sensitively after
// trimming blanks (date-times are stored as sortable text).
int compareFieldValues(const QVariant& a, const QVariant& b, FieldKind kind);

class GridSource {
public:
    virtual ~GridSource() = default;
    virtual QString cursorName() const = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    virtual FieldKind fieldKind(int field) const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // Returns false when the field can't be written.
    virtual bool setValue(int row, int field, const QVariant& value) = 0;
    // Stable reorder of the rows by one field.
    virtual void sortBy(int field, bool ascending) = 0;

    // The field's ordinal, compared trimmed and without regard to case; -1 when missing.
    int fieldIndex(const QString& name) const;
    QVariant value(int row, const QString& name) const { return value(row, fieldIndex(name)); }
    bool setValue(int row, const QString& name, const QVariant& v) {
        return setValue(row, fieldIndex(name), v);
    }

    // The cursor's current row (the record pointer), -1 when it has none.
    int currentRow() const { return mCurrent; }
    void setCurrentRow(int row) { mCurrent = (row >= 0 && row < rowCount()) ? row : -1; }

private:
    int mCurrent = -1;
};

struct FieldSpec {
    QString name;
    FieldKind kind = FieldKind::Text;
};

// Rows as name → value maps.
class VariantCursor : public GridSource {
public:
    VariantCursor(QString name, std::vector<FieldSpec> fields)
        : mName(std::move(name)), mFields(std::move(fields)) {}

    std::vector<QVariantMap> rows;

    QString cursorName() const override { return mName; }
    int fieldCount() const override { return static_cast<int>(mFields.size()); }
    QString fieldName(int f) const override { return ok(f) ? mFields[f].name : QString(); }
    FieldKind fieldKind(int f) const override { return ok(f) ? mFields[f].kind : FieldKind::Text; }
    int rowCount() const override { return static_cast<int>(rows.size()); }
    QVariant value(int row, int f) const override;
    bool setValue(int row, int f, const QVariant& v) override;
    void sortBy(int f, bool ascending) override;
    using GridSource::setValue;
    using GridSource::value;

private:
    bool ok(int f) const { return f >= 0 && f < fieldCount(); }
    QString mName;
    std::vector<FieldSpec> mFields;
};

// Rows as plain structs; each field reads (and optionally writes) one member.
template <typename Row> class StructCursor : public GridSource {
public:
    using Getter = std::function<QVariant(const Row&)>;
    using Setter = std::function<void(Row&, const QVariant&)>;
    struct Field {
        Field(QString n, FieldKind k, Getter g, Setter s = Setter())
            : name(std::move(n)), kind(k), get(std::move(g)), set(std::move(s)) {}
        QString name;
        FieldKind kind;
        Getter get;
        Setter set;
    };

    StructCursor(QString name, std::vector<Field> fields)
        : mName(std::move(name)), mFields(std::move(fields)) {}

    std::vector<Row> rows;

    QString cursorName() const override { return mName; }
    int fieldCount() const override { return static_cast<int>(mFields.size()); }
    QString fieldName(int f) const override { return ok(f) ? mFields[f].name : QString(); }
    FieldKind fieldKind(int f) const override { return ok(f) ? mFields[f].kind : FieldKind::Text; }
    int rowCount() const override { return static_cast<int>(rows.size()); }
    QVariant value(int row, int f) const override {
        return ok(f) && row >= 0 && row < rowCount() ? mFields[f].get(rows[row]) : QVariant();
    }
    bool setValue(int row, int f, const QVariant& v) override {
        if (!ok(f) || row < 0 || row >= rowCount() || !mFields[f].set)
            return false;
        mFields[f].set(rows[row], v);
        return true;
    }
    void sortBy(int f, bool ascending) override {
        if (!ok(f))
            return;
        const Field& field = mFields[f];
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            const int c = compareFieldValues(field.get(a), field.get(b), field.kind);
            return ascending ? c < 0 : c > 0;
        });
    }
    using GridSource::setValue;
    using GridSource::value;

private:
    bool ok(int f) const { return f >= 0 && f < fieldCount(); }
    QString mName;
    std::vector<Field> mFields;
};

} // namespace ormbel
