/*
 * Shows the due alarms in a small frameless popup that slides up, with a three-row grid and
 * buttons for each row. The rows in mCursor are shared by the grid, the row look and the marks. A
 * timer fetches fresh rows every minute and carries the marks over to them. Marks reach the
 * database when the window closes, through applyAlarmMarks. Calls into the host or a menu can let
 * the window close while a handler still runs, so mClosed stops late work and mDepth holds back
 * deletion.
 */
#include "reminders/ui/AlarmWindow.h"

#include "core/base/AppContext.h"
#include "core/base/SignInState.h"
#include "core/controls/BaseControls.h"
#include "core/controls/basegrid.h"
#include "reminders/ui/AlarmMarks.h"
#include "reminders/ui/PopupHost.h"
#include "reminders/ui/PopupLook.h"
#include "reminders/ui/PostponeMenu.h"
#include "reminders/ui/SnoozeWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace ormbel::reminders {
namespace {

constexpr int kRowHeight = 23;
// Two minutes either way, limits included.
constexpr int kBoldWindowSecs = 120;

// Keeps a count up while a handler runs, so the window is not deleted under it.
struct Depth {
    // The count goes up here and down in the destructor, so early returns in a handler are covered
    // too. It is a count and not a flag because handlers can nest, as when the refresh handler
    // closes the window.
    explicit Depth(int& d) : mD(d) { ++mD; }
    ~Depth() { --mD; }
    int& mD;
};

// One of the two arrow images beside the grid: a click or a double click scrolls one row.
class ScrollArrow : public QWidget {
public:
    ScrollArrow(bool up, std::function<void()> scroll, QWidget* parent)
        : QWidget(parent), mUp(up), mScroll(std::move(scroll)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(11, 70, 89));
        // Leaves a band 10 pixels high in the middle, with 3 pixels free at each side: at 18 by 34
        // the triangle is 12 wide and runs from 12 to 22.
        const QRectF r = QRectF(rect()).adjusted(3, height() / 2.0 - 5, -3, -(height() / 2.0 - 5));
        const QPolygonF tri =
            mUp ? QPolygonF{{r.center().x(), r.top()}, r.bottomRight(), r.bottomLeft()}
                : QPolygonF{r.topLeft(), r.topRight(), {r.center().x(), r.bottom()}};
        p.drawPolygon(tri);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release outside the arrow does not scroll, so the user can drag off it to cancel a
        // click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            mScroll();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            mScroll();
    }

private:
    bool mUp;
    std::function<void()> mScroll;
};

// Turns a member pointer into a cursor getter that reads that member from whichever row it is
// given. The value keeps its own type inside the QVariant.
template <typename T> AlarmCursor::Getter get(T AlarmRow::*member) {
    return [member](const AlarmRow& r) { return QVariant::fromValue(r.*member); };
}

// Times leave the cursor as their storage text, not as a DateTime value.
AlarmCursor::Getter getTime(DateTime AlarmRow::*member) {
    return [member](const AlarmRow& r) { return QVariant((r.*member).toStorage()); };
}

// Used for the two marks, finished and IsDeleted; the other fields are given no setter.
AlarmCursor::Setter setMark(bool AlarmRow::*member) {
    return [member](AlarmRow& r, const QVariant& v) { r.*member = v.toBool(); };
}

struct ButtonColumn {
    const char* field;
    const char* control;
    const char* tip;
};
// Drives both the grid's button columns and their tooltips. The field names must match those in
// makeAlarmCursor, since the columns are looked up by name.
const ButtonColumn kButtons[] = {{"btnIsOk", "cmdisok", "gDone"},
                                 {"btnDelete", "cmdalarmdelete", "gDelete"},
                                 {"btnEdit", "cmdalarmedit", "gEdit"},
                                 {"btnSnooze", "cmdalarmsnooze", "gSnooze"}};
// Carried by the cursor but not shown. With these 8 hidden, 6 of the 14 fields remain: subject,
// AlarmTime and the four buttons.
const char* const kHidden[] = {"nexttime", "rmdid", "finished", "IsDeleted",
                               "runexe",   "user",  "ctluser",  "FileWasRan"};

} // namespace

AlarmCursor makeAlarmCursor() {
    using F = AlarmCursor::Field;
    return AlarmCursor(
        QStringLiteral("csrAlarm"),
        {F(QStringLiteral("finished"), FieldKind::Logical, get(&AlarmRow::finished),
           setMark(&AlarmRow::finished)),
         F(QStringLiteral("subject"), FieldKind::Text, get(&AlarmRow::subject)),
         F(QStringLiteral("nexttime"), FieldKind::DateTime, getTime(&AlarmRow::nexttime)),
         F(QStringLiteral("IsDeleted"), FieldKind::Logical, get(&AlarmRow::IsDeleted),
           setMark(&AlarmRow::IsDeleted)),
         F(QStringLiteral("AlarmTime"), FieldKind::Text, get(&AlarmRow::AlarmTime)),
         F(QStringLiteral("runexe"), FieldKind::Text, get(&AlarmRow::runexe)),
         F(QStringLiteral("btnIsOk"), FieldKind::Text, get(&AlarmRow::btnIsOk)),
         F(QStringLiteral("btnDelete"), FieldKind::Text, get(&AlarmRow::btnDelete)),
         F(QStringLiteral("btnEdit"), FieldKind::Text, get(&AlarmRow::btnEdit)),
         F(QStringLiteral("btnSnooze"), FieldKind::Text, get(&AlarmRow::btnSnooze)),
         F(QStringLiteral("rmdid"), FieldKind::Number, get(&AlarmRow::rmdid)),
         F(QStringLiteral("user"), FieldKind::Text, get(&AlarmRow::user)),
         F(QStringLiteral("ctluser"), FieldKind::Text, get(&AlarmRow::ctluser)),
         F(QStringLiteral("FileWasRan"), FieldKind::Logical, get(&AlarmRow::FileWasRan))});
}

AlarmWindow::AlarmWindow(AppContext& ctx, SignInState& state, PopupHost& host,
                         std::vector<AlarmRow> rows)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), mCtx(ctx), mState(state), mHost(host),
      mCursor(makeAlarmCursor()), mSlot(state) {
    setObjectName(QStringLiteral("frmAlarm"));
    setWindowTitle(QStringLiteral("Ormbel Alarm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Taken once at opening and not moved by the refresh in this class, so lookOf() measures
    // against the opening time.
    _tRunTime = ctx.now();
    // The rows must be in place before bindGrid() hands the cursor to the grid.
    mCursor.rows = std::move(rows);
    mCursor.setCurrentRow(0);
    resize(kWidth, PopupSlot::kFullHeight);
    buildControls();
    bindGrid();

    tmrRefreshAlarm.setObjectName(QStringLiteral("tmrRefreshAlarm"));
    tmrRefreshAlarm.setInterval(60000);
    connect(&tmrRefreshAlarm, &QTimer::timeout, this, [this] { tmrRefreshAlarmTimer(); });
    tmrRefreshAlarm.start();

    mSlide = new SlideUp(this, ctx.screen, _nBaseTop());
    mSlide->start();
}

AlarmWindow::~AlarmWindow() = default;

// Registers the window in the shared state before showing it. The caller need not delete it:
// closeEvent() arranges the release.
AlarmWindow* AlarmWindow::open(AppContext& ctx, SignInState& state, PopupHost& host,
                               std::vector<AlarmRow> rows) {
    auto* w = new AlarmWindow(ctx, state, host, std::move(rows));
    state.pfrmAlarm = w;
    w->show();
    return w;
}

void AlarmWindow::buildControls() {
    popupTitle(this, mCtx.w(QStringLiteral("gDotAlarm")), QRect(8, 2, kWidth - 60, 20));

    mPostpone = shpbutton::make(mCtx, this, "shpSnooze", "gDontBotherMe", "imgsnooze");
    mPostpone->setGeometry(kWidth - 46, 2, 20, 20);
    connect(mPostpone, &shpbutton::clicked, this, [this] { shpSnoozeClick(); });

    mClose = shpbutton::make(mCtx, this, "shpClose", "gClose", "imgbtnclosedark");
    mClose->setGeometry(kWidth - 24, 2, 20, 20);
    connect(mClose, &shpbutton::clicked, this, [this] { close(); });

    mGrid = new basegrid(mCtx, this);
    mGrid->setObjectName(QStringLiteral("grdAlarm"));
    mGrid->horizontalHeader()->hide();
    mGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    mGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    mGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the arrows scroll
    // Scrolling by item makes the scroll bar's value a row number, which topRow() and scrollRows()
    // rely on.
    mGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    mGrid->setStyleSheet(
        QStringLiteral("QTableView::item { border-bottom: 1px solid rgb(192,192,192); }"));
    // Room for three rows: 3 * 23 + 2 is 71 pixels, from 26 to 97. The two arrows beside it cover
    // the same span, 26 to 60 and 63 to 97.
    mGrid->setGeometry(4, 26, 410, 3 * kRowHeight + 2);
    // Tooltip events for cells arrive at the viewport and not at the grid itself, so the filter
    // goes there.
    mGrid->viewport()->installEventFilter(this);

    auto* up = new ScrollArrow(
        true, [this] { scrollRows(-1); }, this);
    up->setObjectName(QStringLiteral("imgUp"));
    up->setGeometry(418, 26, 18, 34);
    auto* down = new ScrollArrow(
        false, [this] { scrollRows(1); }, this);
    down->setObjectName(QStringLiteral("imgDown"));
    down->setGeometry(418, 63, 18, 34);
}

void AlarmWindow::bindGrid() {
    // The source is set first, because the calls below address its columns.
    mGrid->setRecordSource(&mCursor);
    for (const char* field : kHidden)
        mGrid->_vColumnReset(QLatin1String(field), {}, {}, false);
    const QString lib = QStringLiteral("ormbelclass");
    for (const ButtonColumn& b : kButtons) {
        mGrid->_vColumnReset(QLatin1String(b.field), QLatin1String(b.control), lib, true);
        mGrid->setColumnWidth(mCursor.fieldIndex(QLatin1String(b.field)), 40);
    }
    // The visible columns fill the grid's 410 pixels exactly: 140 + 110 + 4 * 40. Widening one
    // means narrowing another or resizing the grid.
    mGrid->setColumnWidth(mCursor.fieldIndex(QStringLiteral("subject")), 140);
    mGrid->setColumnWidth(mCursor.fieldIndex(QStringLiteral("AlarmTime")), 110);
    mGrid->cursorModel()->rowLook = [this](int row) { return lookOf(row); };
}

RowLook AlarmWindow::lookOf(int row) const {
    RowLook look;
    // An out-of-range row gets the plain look, so a paint that comes after the rows shrank or were
    // cleared reads nothing past the end.
    if (row < 0 || row >= mCursor.rowCount())
        return look;
    const AlarmRow& r = mCursor.rows[static_cast<size_t>(row)];
    // An alarm due at 10:00 is bold in a window opened from 09:58 to 10:02. The distance is taken
    // without sign, and a row without a valid time is not bold.
    look.bold = r.nexttime.isValid() && std::abs(r.nexttime.secsTo(_tRunTime)) <= kBoldWindowSecs;
    look.grey = r.IsDeleted;
    look.struck = r.finished || r.IsDeleted;
    return look;
}

OrmbelForm* AlarmWindow::mainForm() {
    return mHost.mainForm();
}

QDate AlarmWindow::today() const {
    return mCtx.now().date();
}

void AlarmWindow::tmrRefreshAlarmTimer() {
    // The refresh can run for a while and let events through, so a second tick must not start
    // another one inside it.
    if (mClosed || mRefreshing)
        return;
    Depth depth(mDepth);
    mRefreshing = true;
    std::vector<AlarmRow> fresh = mHost.refreshAlarmRows();
    mRefreshing = false;
    // The window was closed during the refresh: its marks are applied and its rows cleared, so the
    // fresh rows are dropped.
    if (mClosed)
        return;
    // The marks as they stand now: the user may have marked rows while the entries ran.
    carryMarks(mCursor.rows, fresh);
    // This must follow carryMarks(), which still reads the old rows.
    mCursor.rows = std::move(fresh);
    mCursor.setCurrentRow(0);
    // The vector was replaced behind the model's back, so the grid has to be told.
    mGrid->cursorModel()->reload();
    if (CellButtons::ruleAClose(mCursor))
        close();
}

void AlarmWindow::shpSnoozeClick() {
    Depth depth(mDepth);
    // The chosen interval goes to the host through the callback. If nothing is chosen, the window
    // stays open.
    if (PostponeMenu::choose(mCtx, QCursor::pos(), [this](int ms) { mHost.setAlarmInterval(ms); }))
        close();
}

int AlarmWindow::topRow() const {
    return mGrid->verticalScrollBar()->value();
}

void AlarmWindow::scrollRows(int delta) {
    QScrollBar* bar = mGrid->verticalScrollBar();
    // QScrollBar keeps the value within its range, so scrolling past either end does nothing.
    bar->setValue(bar->value() + delta);
}

void AlarmWindow::openSnooze(int mRow, int mCol, qint64 rmdid) {
    SnoozeWindow::open(mCtx, mHost, SnoozeParams{mRow, mCol, rmdid});
}

void AlarmWindow::applyOnClose() {
    const int icon = mHost.currentIcon();
    if (icon == 5 || icon == 6)
        mHost.setCurrentIcon(0);
    // The marks go in while the rows are still there. The count covers marked rows, including
    // those whose stored row was left unchanged, so the lists may be refreshed without a change.
    const int applied = applyAlarmMarks(mCtx.db(), ReminderWords::from(mCtx.words),
                                        mState.gcUserName, mCursor.rows, mCtx.now());
    if (applied > 0)
        mHost.refreshEventLists();
    // The slot is given back and the alarm timer switched on after the marks are stored, so the
    // next alarm check meets the updated rows.
    mSlot.free();
    mHost.switchAlarmTimerOn();
}

void AlarmWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // A second close event is accepted but does no work, so the marks are applied once.
    if (mClosed)
        return;
    mClosed = true;
    // Both timers stop before any work, so neither a refresh nor a slide step comes in during the
    // closing.
    tmrRefreshAlarm.stop();
    mSlide->tmrFormUp.stop();
    {
        // The block ends before the release is requested, so after it the count covers just the
        // handlers further out, such as a refresh that called close().
        Depth depth(mDepth);
        applyOnClose();
    }
    mCursor.rows.clear(); // csrAlarm closes with the window
    mGrid->cursorModel()->reload();
    // The function passed here reports true while a handler is still on the stack, and the window
    // must live until that handler has returned.
    releaseWhenSafe(this, [this] { return mDepth > 0; });
}

void AlarmWindow::paintEvent(QPaintEvent*) {
    paintPopupFace(this);
}

bool AlarmWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mGrid->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = mGrid->indexAt(help->pos());
        // Outside the cells the field name is empty and matches no button, so a tooltip still
        // showing is hidden.
        const QString field = index.isValid() ? mCursor.fieldName(index.column()) : QString();
        for (const ButtonColumn& b : kButtons)
            if (field == QLatin1String(b.field)) {
                QToolTip::showText(help->globalPos(), mCtx.w(QLatin1String(b.tip)),
                                   mGrid->viewport());
                return true;
            }
        QToolTip::hideText();
        // Reporting the event as handled keeps the grid from showing a tooltip of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ormbel::reminders
