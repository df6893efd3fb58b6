/*
 * Presents a grid's record source to Qt views as a flat table, one row per record and one column
 * per field. Nothing is cached: each request reads the source directly, so the source must outlive
 * its use here. Edits made through the model announce the changed cell, while changes made
 * straight on the source need a reload before views notice. Captions, the bold header and the row
 * look are display settings kept beside the data.
 */
#include "core/controls/CursorModel.h"

#include <QFont>
#include <QPalette>

namespace ormbel {

// Captions and the bold mark are stored by column number and mean nothing for another source, so
// they go too; -1 matches no column. All of it happens inside the reset, so views never see a mix.
void CursorModel::setSource(GridSource* source) {
    beginResetModel();
    mSource = source;
    mCaptions.clear();
    mBoldColumn = -1;
    endResetModel();
}

// An empty reset makes views fetch everything again; they also lose their current cell and
// selection.
void CursorModel::reload() {
    beginResetModel();
    endResetModel();
}

void CursorModel::setCaption(int column, const QString& caption) {
    mCaptions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CursorModel::setBoldColumn(int column) {
    mBoldColumn = column;
    // The old bold column must be redrawn as well as the new one, so the whole header is
    // announced. Without columns the range would be 0 to -1.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int CursorModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() || !mSource ? 0 : mSource->rowCount();
}

int CursorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !mSource ? 0 : mSource->fieldCount();
}

QVariant CursorModel::data(const QModelIndex& index, int role) const {
    if (!mSource || !index.isValid())
        return {};
    const FieldKind kind = mSource->fieldKind(index.column());
    const QVariant v = mSource->value(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Logical fields give no text, or "true" would stand beside the check mark.
        return kind == FieldKind::Logical ? QVariant() : QVariant(v.toString());
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (kind == FieldKind::Logical)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole:
        if (rowLook) {
            const RowLook look = rowLook(index.row());
            // A plain row returns no font, which leaves the view's own font in use.
            if (look.bold || look.struck) {
                QFont f;
                f.setBold(look.bold);
                f.setStrikeOut(look.struck);
                return f;
            }
        }
        return {};
    case Qt::ForegroundRole:
        if (rowLook && rowLook(index.row()).grey)
            return QColor(128, 128, 128);
        return {};
    default:
        return {};
    }
}

bool CursorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!mSource || !index.isValid())
        return false;
    QVariant v = value;
    // The check role arrives as a number: Checked is 2 and becomes true; 0 and the partial state 1
    // become false. The source thus stores a plain logical value.
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    // When the source refuses the value, no change is announced and the view keeps showing the old
    // one.
    if (!mSource->setValue(index.row(), index.column(), v))
        return false;
    emit dataChanged(index, index);
    return true;
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !mSource)
        return {};
    // Tests for presence, not content, so a caption set to an empty text hides the field name.
    if (role == Qt::DisplayRole)
        return mCaptions.contains(section) ? mCaptions.value(section) : mSource->fieldName(section);
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(section == mBoldColumn);
        return f;
    }
    return {};
}

Qt::ItemFlags CursorModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    // Only logical columns get the check flag, matching the check state that data returns for
    // them.
    if (mSource && mSource->fieldKind(index.column()) == FieldKind::Logical)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace ormbel
