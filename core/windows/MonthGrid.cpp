#include "core/windows/MonthGrid.h"

#include <algorithm>

namespace ormbel {
namespace {
// The correction loops end within a week for every real month; the cap only guards the code.
constexpr int kMaxSteps = 50;
} // namespace

void MonthGrid::open(const QDate& start) {
    mDateValue = start;
    mSelected = false;
    mCurrDate = (start.isValid() && start.year() > 1752) ? start : mToday;
    mRow = mCol = 1;
    goMonth(mCurrDate);
    moveFocus(mRow, mCol);
}

void MonthGrid::goMonth(const QDate& date) {
    const QDate first(date.year(), date.month(), 1);
    const int w = first.dayOfWeek() % 7 + 1; // Sunday = 1 … Saturday = 7
    const int last = first.daysInMonth();
    int d = 1;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            const bool empty = (r == 0 && c + 1 < w) || d > last;
            mDays[r][c] = empty ? 0 : d++;
        }
    int day = 1;
    if (mDateValue.isValid() && mDateValue.year() == date.year() &&
        mDateValue.month() == date.month())
        day = mDateValue.day();
    const int cell = w - 1 + day - 1;
    mRow = cell / 7 + 1;
    mCol = cell % 7 + 1;
}

int MonthGrid::dayAt(int row, int col) const {
    if (row < 1 || row > 6 || col < 1 || col > 7)
        return 0;
    return mDays[row - 1][col - 1];
}

QDate MonthGrid::dateAt(int row, int col) const {
    const int d = dayAt(row, col);
    return d ? QDate(mCurrDate.year(), mCurrDate.month(), d) : QDate();
}

void MonthGrid::moveFocus(int row, int col) {
    mFocusDay = dateAt(row, col);
    if (mFocusDay.isValid()) {
        mFrameVisible = true;
        mFrameRow = row;
        mFrameCol = col;
    }
}

void MonthGrid::hover(int row, int col) {
    mRow = row;
    mCol = col;
    moveFocus(row, col);
}

void MonthGrid::correctAfterLeftRight() {
    for (int i = 0; i < kMaxSteps && !mFrameVisible; ++i) {
        if (mRow == 1) {
            ++mCol;
        } else if (mCol == 1) {
            --mRow;
            mCol = 7;
        } else {
            --mCol;
        }
        mCol = std::clamp(mCol, 1, 7);
        moveFocus(mRow, mCol);
    }
}

void MonthGrid::key(Key k) {
    hideFrame();
    switch (k) {
    case Key::Up:
    case Key::Down:
        mRow = k == Key::Up ? std::max(1, mRow - 1) : std::min(6, mRow + 1);
        moveFocus(mRow, mCol);
        for (int i = 0; i < kMaxSteps && !mFrameVisible; ++i) {
            mRow = mRow == 1 ? 2 : mRow - 1;
            moveFocus(mRow, mCol);
        }
        break;
    case Key::Left:
    case Key::Right:
        mCol = k == Key::Left ? std::max(1, mCol - 1) : std::min(7, mCol + 1);
        moveFocus(mRow, mCol);
        correctAfterLeftRight();
        break;
    }
}

bool MonthGrid::page(int months) {
    const QDate target = mCurrDate.addMonths(months);
    if (!target.isValid() || target.year() > 9999)
        return false;
    mFocusDay = QDate();
    mCurrDate = target;
    goMonth(mCurrDate);
    moveFocus(mRow, mCol);
    return true;
}

bool MonthGrid::previousMonth() {
    if (mCurrDate.year() <= 1753 && mCurrDate.month() == 1)
        return false;
    return page(-1);
}

bool MonthGrid::previousYear() {
    return mCurrDate.year() >= 1754 && page(-12);
}
bool MonthGrid::nextMonth() {
    return page(1);
}
bool MonthGrid::nextYear() {
    return page(12);
}

bool MonthGrid::pick() {
    if (!mFocusDay.isValid())
        return false;
    mDateValue = mFocusDay;
    mSelected = true;
    return true;
}

bool MonthGrid::isStartDay(int row, int col) const {
    return mDateValue.isValid() && mDateValue.year() == mCurrDate.year() &&
           mDateValue.month() == mCurrDate.month() && dayAt(row, col) == mDateValue.day();
}

bool MonthGrid::isToday(int row, int col) const {
    return mToday.year() == mCurrDate.year() && mToday.month() == mCurrDate.month() &&
           dayAt(row, col) == mToday.day();
}

} // namespace ormbel
