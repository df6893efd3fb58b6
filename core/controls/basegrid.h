#pragma once
// The grid of every list: a table view over one CursorModel, without grid lines, row highlight,
// record mark or cell selection, with a vertical scroll bar only. Columns get their cell controls
// by class name (_vColumnReset) and can sort by a header click (_vActiveHeaderSort, _vSort).
#include "core/controls/CursorModel.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace ormbel {

struct AppContext;

class basegrid : public QTableView {
    Q_OBJECT
public:
    explicit basegrid(AppContext& ctx, QWidget* parent = nullptr, bool canSort = false);

    bool _lCanSort = false;
    QString _cOrderColumn; // "FIELD,ASC" or "FIELD,DESC"

    // The grid's cursor; the grid does not own it. Column n shows field n.
    void setRecordSource(GridSource* source);
    GridSource* recordSource() const { return mModel->source(); }
    CursorModel* cursorModel() const { return mModel; }
    AppContext& context() const { return mCtx; }

    // Replaces the cell control of the field's column by one of class controlClass (when both
    // controlClass and classLib are given) and shows or hides the column. A field the cursor
    // lacks shows "FieldName is not exist!". Runs guarded; returns false on failure.
    bool _vColumnReset(const QString& tcFieldName, const QString& tcControlClass = {},
                       const QString& tsClassLib = {}, bool tlVisible = true);
    void _vActiveHeaderSort();
    // The header click: first click ascending, the same column again reverses, another column
    // starts ascending. Memo fields don't sort.
    void _vSort(int column);
    // The cell control class of a column, empty for the plain text cell.
    QString columnControl(int column) const { return mControls.value(column); }
    // Names the cell controls _vColumnReset accepts.
    static QStringList controlClasses();

    // A click on a cell control (a picture button or the finished tick): makes the row current
    // and runs the control's click rule.
    void cellControlClick(const QString& kind, int row);

signals:
    void cellControlClicked(const QString& kind, int row);
    void sorted(const QString& orderColumn);

private:
    AppContext& mCtx;
    CursorModel* mModel;
    QHash<int, QString> mControls;
    bool mSortBound = false;
};

} // namespace ormbel
