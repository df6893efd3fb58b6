#include "core/controls/basegrid.h"

#include "core/base/AppContext.h"
#include "core/base/GuardedBlock.h"
#include "core/base/UserError.h"
#include "core/controls/CellButtons.h"
#include "core/controls/CellDelegates.h"

#include <QHeaderView>

namespace ormbel {

basegrid::basegrid(AppContext& ctx, QWidget* parent, bool canSort)
    : QTableView(parent), mCtx(ctx), mModel(new CursorModel(this)) {
    setModel(mModel);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    if (canSort)
        _vActiveHeaderSort();
}

void basegrid::setRecordSource(GridSource* source) {
    // Cell controls belong to columns of the old cursor.
    for (int c : mControls.keys())
        if (QAbstractItemDelegate* d = itemDelegateForColumn(c)) {
            setItemDelegateForColumn(c, nullptr);
            d->deleteLater();
        }
    mControls.clear();
    _cOrderColumn.clear();
    mModel->setSource(source);
}

bool basegrid::_vColumnReset(const QString& tcFieldName, const QString& tcControlClass,
                             const QString& tsClassLib, bool tlVisible) {
    return guarded(
        mCtx,
        [&] {
            const int column = recordSource() ? recordSource()->fieldIndex(tcFieldName) : -1;
            if (column < 0)
                throw UserError(QStringLiteral("FieldName is not exist!"));
            if (!tcControlClass.trimmed().isEmpty() && !tsClassLib.trimmed().isEmpty()) {
                QStyledItemDelegate* d = CellDelegates::create(tcControlClass, this);
                if (!d)
                    throw ProgramError(
                        QStringLiteral("Class definition %1 is not found.").arg(tcControlClass));
                if (QAbstractItemDelegate* old = itemDelegateForColumn(column))
                    old->deleteLater();
                setItemDelegateForColumn(column, d);
                mControls.insert(column, tcControlClass.trimmed().toLower());
                if (tcControlClass.trimmed().compare(QLatin1String("gridedt"),
                                                     Qt::CaseInsensitive) == 0)
                    setEditTriggers(QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed);
            }
            setColumnHidden(column, !tlVisible);
        },
        QStringLiteral("basegrid._vColumnReset"));
}

void basegrid::_vActiveHeaderSort() {
    _lCanSort = true;
    if (mSortBound)
        return;
    mSortBound = true;
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { _vSort(column); });
}

void basegrid::_vSort(int column) {
    guarded(
        mCtx,
        [&] {
            GridSource* src = recordSource();
            if (!src || column < 0 || column >= src->fieldCount())
                return;
            if (src->fieldKind(column) == FieldKind::Memo)
                return;
            const QString key = src->fieldName(column).trimmed().toUpper();
            if (key.isEmpty())
                return;
            const QStringList order = _cOrderColumn.split(QLatin1Char(','));
            const bool ascending =
                !(order.size() >= 2 && order[0] == key && order[1] == QLatin1String("ASC"));
            _cOrderColumn = key + QLatin1Char(',') +
                            (ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
            src->sortBy(column, ascending);
            src->setCurrentRow(src->rowCount() > 0 ? 0 : -1);
            mModel->reload();
            mModel->setBoldColumn(column);
            setFocus();
            emit sorted(_cOrderColumn);
        },
        QStringLiteral("basegrid._vSort"));
}

QStringList basegrid::controlClasses() {
    return CellDelegates::classes();
}

void basegrid::cellControlClick(const QString& kind, int row) {
    if (GridSource* src = recordSource())
        src->setCurrentRow(row);
    setCurrentIndex(mModel->index(row, 0));
    emit cellControlClicked(kind, row);
    CellButtons::click(*this, kind, row);
}

} // namespace ormbel
