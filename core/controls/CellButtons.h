#pragma once
// The click rules of the grid-cell controls. The window that holds the grid (alarm, send-failure,
// outbox and day windows) implements CellButtonHost; the rules work on the grid's cursor by the
// field names those windows' cursors carry.
#include <QDate>
#include <QString>

namespace ormbel {

class GridSource;
class OrmbelForm;
class basegrid;

class CellButtonHost {
public:
    virtual ~CellButtonHost() = default;
    // Clicks the window's close shape: the window closes and applies the marks.
    virtual void clickCloseShape() = 0;
    virtual OrmbelForm* mainForm() = 0;
    // _MRow, _MCol: the pointer's screen position (row = y, column = x).
    virtual void openSnooze(int mRow, int mCol, qint64 rmdid) = 0;
    virtual void openErrorDetail(int mRow, int mCol) = 0;
    // The grid's cursor is the current one; the status window shows its current row.
    virtual void openEventStatus(basegrid& grid, int mRow, int mCol) = 0;
    // _vRemindEverybody with the grid and _cSelectWho(LostReason) of its current row.
    virtual void remindEverybody(basegrid& grid) = 0;
    // Today, for the day window's finished tick.
    virtual QDate today() const = 0;
};

namespace CellButtons {

// Runs the click rule of a control class on a row of the grid's cursor; the grid's window must
// be a CellButtonHost (otherwise nothing happens).
void click(basegrid& grid, const QString& kind, int row);

// The rules, for the windows and the tests.
void flipLogical(GridSource& cursor, int row, const QString& field);
// Closing rule A: no row left that is neither done (finished) nor marked for deletion (IsDeleted).
bool ruleAClose(const GridSource& cursor);
// Sets the row's action to word, or empties it when it already holds that word (trimmed,
// without regard to case).
void toggleAction(GridSource& cursor, int row, const QString& word);
// Closing rule B: no row left with an empty action.
bool ruleBClose(const GridSource& cursor);
// The day window's finished tick applies to one-time events, to a recurring event's pending
// occurrence (cldtime equals OldTime) and to an occurrence that falls today.
bool finishedTickApplies(const GridSource& cursor, int row, const QDate& today);

} // namespace CellButtons
} // namespace ormbel
