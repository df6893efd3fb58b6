#pragma once
// The date picker's state without a window: the shown month as six week rows of seven cells
// (Sunday first), the cursor cell, the focus frame, the key moves with their correction loops,
// and the paging limits (nothing before January 1753).
#include <QDate>
#include <array>

namespace ormbel {

class MonthGrid {
public:
    explicit MonthGrid(QDate today) : mToday(today) {}

    // Opens on start (a date; empty or 1752 and earlier shows today's month).
    void open(const QDate& start);

    // _vCldGoMonth: fills the cells for date's month and places the cursor cell on day 1, or on
    // the start value's day when its month is shown.
    void goMonth(const QDate& date);
    // _dRowColDate: the date of a cell (rows 1..6, columns 1..7), empty for an empty cell.
    QDate dateAt(int row, int col) const;
    int dayAt(int row, int col) const;
    // _vMoveFocusDay: focusDay = the cell's date; a day shows the frame on it, an empty cell
    // leaves the frame as it was.
    void moveFocus(int row, int col);
    // The mouse over a cell: it becomes the cursor cell.
    void hover(int row, int col);
    // The mouse over the grid but no cell.
    void hoverNothing() { mFocusDay = QDate(); }

    enum class Key { Up, Down, Left, Right };
    void key(Key k);
    bool previousMonth();
    bool nextMonth();
    bool previousYear();
    bool nextYear();
    // Enter or a click on the frame: true when a day was picked.
    bool pick();

    // Cell looks.
    bool isStartDay(int row, int col) const;
    bool isToday(int row, int col) const;

    QDate dateValue() const { return mDateValue; }
    bool isSelected() const { return mSelected; }
    QDate currDate() const { return mCurrDate; }
    QDate focusDay() const { return mFocusDay; }
    int currRow() const { return mRow; }
    int currCol() const { return mCol; }
    bool frameVisible() const { return mFrameVisible; }
    int frameRow() const { return mFrameRow; }
    int frameCol() const { return mFrameCol; }
    void hideFrame() { mFrameVisible = false; }

private:
    bool page(int months);
    void correctAfterLeftRight();

    QDate mToday;
    QDate mDateValue;
    bool mSelected = false;
    QDate mCurrDate;
    QDate mFocusDay;
    int mRow = 1, mCol = 1;
    bool mFrameVisible = false;
    int mFrameRow = 1, mFrameCol = 1;
    std::array<std::array<int, 7>, 6> mDays{};
};

} // namespace ormbel
