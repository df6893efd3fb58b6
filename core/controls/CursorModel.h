#pragma once
// The one table model of the program: shows a GridSource, column n = field n. Rows can be drawn
// bold, grey or struck through by a per-row condition.
#include "core/controls/GridSource.h"

#include <QAbstractTableModel>
#include <QHash>

namespace ormbel {

struct RowLook {
    bool bold = false;
    bool grey = false;
    bool struck = false;
};

class CursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CursorModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setSource(GridSource* source);
    GridSource* source() const { return mSource; }
    // Tells the views that the cursor's rows changed (rebuilt, re-sorted).
    void reload();
    void setCaption(int column, const QString& caption);
    void setBoldColumn(int column);
    int boldColumn() const { return mBoldColumn; }
    std::function<RowLook(int row)> rowLook;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    GridSource* mSource = nullptr;
    QHash<int, QString> mCaptions;
    int mBoldColumn = -1;
};

} // namespace ormbel
