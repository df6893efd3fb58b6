#pragma once
// The pop-up date picker (form calendar, window frmcalendar): modeless, next to the date button
// that opened it; on closing after a pick it assigns the picked date to the opener's property,
// which runs the opener's assign hook.
#include "core/windows/MonthGrid.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace ormbel {

struct AppContext;

class DatePicker : public QWidget {
    Q_OBJECT
public:
    // Checks the arguments (an error box titled "表单 Init 参数错误，日历无法创建" and no window
    // when one is wrong), then shows the picker. toObject holds a QObject*, tcProperty a text;
    // tdDateValue a date or date-time, possibly empty.
    static DatePicker* open(AppContext& ctx, const QVariant& toObject, const QVariant& tcProperty,
                            const QVariant& tdDateValue, std::optional<QPoint> position = {});

    MonthGrid& grid() { return mGrid; }
    QString dateProperty() const { return mProperty; }
    QWidget* parentForm() const { return mParentForm; }
    // Geometry of a cell of the month grid, in the picker's coordinates.
    QRect cellRect(int row, int col) const;
    QRect focusFrameRect() const;
    void refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DatePicker(AppContext& ctx, QObject* opener, const QString& property, const QDate& start);
    void place(std::optional<QPoint> position);
    void layoutGrid();
    void assignResult();
    // The program is active again after the picker hid itself: it shows again.
    void comeBack();

    AppContext& mCtx;
    QPointer<QObject> mOpener;
    QString mProperty;
    QPointer<QWidget> mParentForm;
    MonthGrid mGrid;
    QWidget* mCells = nullptr;
    QLabel* mMonthYear = nullptr;
    QList<QLabel*> mWeekLabels;
    bool mWasActive = false;
    bool mHiddenAway = false; // hidden because another program took the activation
    bool mClosed = false;
    friend class PickerCells;
};

} // namespace ormbel
