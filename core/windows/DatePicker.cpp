/*
 * Shows a small calendar window that writes the chosen day into a named property of the object
 * that opened it. The static open checks its arguments, then creates, places and shows the picker.
 * Mouse and key handlers pass their input to mGrid, which holds the month, the frame and the
 * selection, and the cells are painted from it. A successful pick only closes the window;
 * closeEvent then assigns the result, so closing without a selection leaves the property alone.
 * Losing the activation closes or hides the picker.
 */
#include "core/windows/DatePicker.h"

#include "core/base/AppContext.h"
#include "core/base/DateTime.h"
#include "core/base/Prompter.h"
#include "core/ui/WindowRegistry.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace ormbel {
namespace {

const QColor kStartCell(128, 255, 128);
const QColor kCell(234, 255, 244);
const QColor kToday(206, 0, 103);
constexpr int kHeader = 24;  // paging labels and the month
constexpr int kWeekRow = 16; // weekday captions
constexpr int kCellW = 26, kCellH = 20;

// A paging label: white while the mouse is on it; a double click counts as a second click.
class PageLabel : public QLabel {
public:
    PageLabel(const QString& name, const QString& glyph, std::function<void()> action,
              QWidget* parent)
        : QLabel(glyph, parent), mAction(std::move(action)) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void enterEvent(QEnterEvent*) override {
        // Remembers the colour found on entry, so leaving restores what the palette held rather
        // than a fixed colour.
        mOldColor = palette().color(QPalette::WindowText);
        setFore(Qt::white);
    }
    void leaveEvent(QEvent*) override { setFore(mOldColor); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            mAction();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            mAction();
    }

private:
    void setFore(const QColor& c) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, c);
        setPalette(p);
    }
    std::function<void()> mAction;
    QColor mOldColor;
};

} // namespace

// The month grid grdCalendar with the focus frame drawn over it.
class PickerCells : public QWidget {
public:
    explicit PickerCells(DatePicker* picker) : QWidget(picker), mPicker(picker) {
        setObjectName(QStringLiteral("grdCalendar"));
        // Without tracking, move events would come only while a button is held, and the frame
        // could not follow the bare pointer.
        setMouseTracking(true);
        // The cells take no focus, so that keys stay with the picker, whose keyPressEvent handles
        // them.
        setFocusPolicy(Qt::NoFocus);
    }

    // The returned point is not in pixels: x is the row and y the column, both counted from 1. (0,
    // 0) means no cell, which is also the answer for the spare pixel line below the sixth row.
    QPoint cellAt(const QPoint& p) const {
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c)
                if (rectOf(r, c).contains(p))
                    return {r, c};
        return {0, 0};
    }
    // The seventh column takes the width left over by the division. With a grid 190 wide, colW is
    // (190 - 8) / 7 = 26, so column 7 starts at 156 and is 190 - 156 = 34 wide.
    QRect rectOf(int r, int c) const {
        const int rowH = height() / 6;
        const int colW = (width() - 8) / 7;
        const int w = c == 7 ? width() - colW * 6 : colW;
        return {(c - 1) * colW, (r - 1) * rowH, w, rowH};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        MonthGrid& g = mPicker->mGrid;
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c) {
                const QRect cell = rectOf(r, c);
                p.fillRect(cell, g.isStartDay(r, c) ? kStartCell : kCell);
                // A day of 0 marks a cell without a number; its background is painted all the
                // same.
                if (const int d = g.dayAt(r, c)) {
                    QFont f = font();
                    f.setBold(g.isToday(r, c));
                    p.setFont(f);
                    p.setPen(g.isToday(r, c) ? kToday : QColor(Qt::black));
                    p.drawText(cell, Qt::AlignCenter, QString::number(d));
                }
            }
        if (g.frameVisible()) {
            p.setPen(QPen(QColor(Qt::darkGreen), 1));
            // A one-pixel pen draws the right and bottom lines just outside the rectangle, so it
            // is shrunk by one to keep the frame inside its cell.
            p.drawRect(rectOf(g.frameRow(), g.frameCol()).adjusted(0, 0, -1, -1));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint cell = cellAt(e->position().toPoint());
        MonthGrid& g = mPicker->mGrid;
        if (cell.x() > 0)
            g.hover(cell.x(), cell.y());
        else
            g.hoverNothing();
        update();
    }
    void leaveEvent(QEvent*) override {
        mPicker->mGrid.hideFrame();
        mPicker->mGrid.hoverNothing();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        MonthGrid& g = mPicker->mGrid;
        const QPoint cell = cellAt(e->position().toPoint());
        // Only a click on the frame picks, and only while it frames a day.
        if (e->button() != Qt::LeftButton || !g.frameVisible() || cell.x() != g.frameRow() ||
            cell.y() != g.frameCol())
            return;
        // Closing is what carries the date to the opener, so a refused pick leaves both the window
        // and the property as they were.
        if (g.pick())
            mPicker->close();
    }

private:
    DatePicker* mPicker;
};

// A failed check shows a message and returns nullptr before any window exists. On success the
// picker deletes itself after closing, so a caller must not rely on the pointer beyond that.
DatePicker* DatePicker::open(AppContext& ctx, const QVariant& toObject, const QVariant& tcProperty,
                             const QVariant& tdDateValue, std::optional<QPoint> position) {
    const auto fail = [&](const char* text) -> DatePicker* {
        ctx.prompter->message(QStringLiteral("表单 Init 参数错误，日历无法创建"),
                              QString::fromUtf8(text), BoxIcon::Stop);
        return nullptr;
    };
    // A variant that holds a null object pointer is refused along with one that holds no object.
    QObject* opener = toObject.canConvert<QObject*>() ? toObject.value<QObject*>() : nullptr;
    if (!opener)
        return fail("参数 toObject 必须是对象");
    if (tcProperty.typeId() != QMetaType::QString)
        return fail("参数 tcProperty 必须是字符型数据");
    const int startType = tdDateValue.typeId();
    if (startType != QMetaType::QDate && startType != QMetaType::QDateTime)
        return fail("参数 tdDateValue 必须是日期型数据");
    const QString property = tcProperty.toString().trimmed();
    // The present value decides which type can be written back later. A property the opener does
    // not have reads as an invalid variant and so fails the check below.
    const int propType = opener->property(property.toUtf8().constData()).typeId();
    if (propType != QMetaType::QString && propType != QMetaType::QDate &&
        propType != QMetaType::QDateTime)
        return fail("属性 toObject.cProperty 的值必须是字符型或日期型");
    const QDate start =
        startType == QMetaType::QDateTime ? tdDateValue.toDateTime().date() : tdDateValue.toDate();
    auto* picker = new DatePicker(ctx, opener, property, start);
    picker->place(position);
    picker->show();
    picker->raise();
    picker->activateWindow();
    return picker;
}

DatePicker::DatePicker(AppContext& ctx, QObject* opener, const QString& property,
                       const QDate& start)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), mCtx(ctx), mOpener(opener),
      mProperty(property), mGrid(ctx.now().date()) {
    setObjectName(QStringLiteral("frmcalendar"));
    setWindowTitle(QStringLiteral("frmcalendar"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An opener that is not a widget has no window of its own, so the window under the mouse
    // pointer, if there is one, takes the part of the parent form.
    if (auto* w = qobject_cast<QWidget*>(opener))
        mParentForm = w->window();
    else if (QWidget* under = QApplication::widgetAt(QCursor::pos()))
        mParentForm = under->window();
    // Brings back a picker that changeEvent hid when another program became active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    comeBack();
            });
    if (mParentForm) {
        // Copies the flag because an ordinary tool window could end up behind a form that stays on
        // top.
        if (mParentForm->windowFlags() & Qt::WindowStaysOnTopHint)
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
        mParentForm->installEventFilter(this);
    }

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 64));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 200));
    setPalette(pal);
    setAutoFillBackground(true);

    // Seven columns of 26 and 8 spare pixels make a grid of 190, and margins of 4 on both sides a
    // window of 198. The height is 24 + 16 + 120 + 1 + 8 = 169.
    const int gridW = kCellW * 7 + 8;
    resize(gridW + 8, kHeader + kWeekRow + kCellH * 6 + 1 + 8);
    // layoutGrid finds the labels by these names and uses the result without a check, so a name
    // changed here must be changed there too.
    const struct {
        const char* name;
        const char* glyph;
        bool (MonthGrid::*page)();
    } pagers[] = {{"lblPreYear", "«", &MonthGrid::previousYear},
                  {"lblPreMonth", "‹", &MonthGrid::previousMonth},
                  {"lblNextMonth", "›", &MonthGrid::nextMonth},
                  {"lblNextYear", "»", &MonthGrid::nextYear}};
    // The method pointer is copied into the lambda because the table ends with the constructor.
    // The display is refreshed only when the paging method returns true.
    for (const auto& p : pagers)
        new PageLabel(
            QLatin1String(p.name), QString::fromUtf8(p.glyph),
            [this, page = p.page] {
                if ((mGrid.*page)())
                    refresh();
            },
            this);
    mMonthYear = new QLabel(this);
    mMonthYear->setObjectName(QStringLiteral("lblMonthYear"));
    mMonthYear->setAlignment(Qt::AlignCenter);
    const char* const weekWords[] = {"gCldSun", "gCldMon", "gCldTue", "gCldWed",
                                     "gCldThu", "gCldFri", "gCldSat"};
    for (int i = 0; i < 7; ++i) {
        const QString word = QLatin1String(weekWords[i]);
        // A word missing from the word list leaves its caption blank.
        auto* l = new QLabel(ctx.words.has(word) ? ctx.w(word) : QString(), this);
        l->setObjectName(QStringLiteral("lblWeek%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        mWeekLabels << l;
    }
    mCells = new PickerCells(this);
    // Needs the paging labels, the month label, the captions and the cells to exist already;
    // refresh in turn reads the month, so it follows mGrid.open.
    layoutGrid();
    mGrid.open(start);
    refresh();
}

void DatePicker::layoutGrid() {
    const int w = width() - 8;
    // An eighth of the width, whatever the name says. With w at 190 it is 23: the paging labels
    // start at 4, 27, 148 and 171, and the month gets 190 - 92 = 98 pixels from 50 on.
    const int third = w / 8;
    findChild<QLabel*>(QStringLiteral("lblPreYear"))->setGeometry(4, 2, third, kHeader - 4);
    findChild<QLabel*>(QStringLiteral("lblPreMonth"))
        ->setGeometry(4 + third, 2, third, kHeader - 4);
    mMonthYear->setGeometry(4 + 2 * third, 2, w - 4 * third, kHeader - 4);
    findChild<QLabel*>(QStringLiteral("lblNextMonth"))
        ->setGeometry(4 + w - 2 * third, 2, third, kHeader - 4);
    findChild<QLabel*>(QStringLiteral("lblNextYear"))
        ->setGeometry(4 + w - third, 2, third, kHeader - 4);
    // Rows of equal whole-pixel height; the grid is six rows plus one pixel high.
    const int gridTop = kHeader + kWeekRow;
    // At the opening height this is (169 - 40 - 4) / 6 = 20, which makes the grid 121 high.
    // Rounding down keeps it inside the window.
    const int rowH = (height() - gridTop - 4) / 6;
    mCells->setGeometry(4, gridTop, w, rowH * 6 + 1);
    auto* cells = static_cast<PickerCells*>(mCells);
    for (int i = 0; i < 7; ++i) {
        // Taking position and width from the cells keeps the captions in line with them, the wider
        // seventh column included.
        const QRect col = cells->rectOf(1, i + 1);
        mWeekLabels[i]->setGeometry(4 + col.x(), gridTop - 14, col.width(), 14);
    }
}

// rectOf counts from the corner of the grid, so the grid's position is added to give coordinates
// of the picker.
QRect DatePicker::cellRect(int row, int col) const {
    return static_cast<PickerCells*>(mCells)->rectOf(row, col).translated(mCells->pos());
}

QRect DatePicker::focusFrameRect() const {
    // An empty rectangle tells the caller that no cell is framed.
    return mGrid.frameVisible() ? cellRect(mGrid.frameRow(), mGrid.frameCol()) : QRect();
}

void DatePicker::refresh() {
    // The year is padded to four digits and the month is not: March 2024 reads 2024 . 3.
    mMonthYear->setText(QStringLiteral("%1 . %2")
                            .arg(mGrid.currDate().year(), 4, 10, QLatin1Char('0'))
                            .arg(mGrid.currDate().month()));
    mCells->update();
}

// A given position is taken as it is, with no fitting to the screen. Without one, the picker goes
// next to the opening control, or to the mouse pointer if the opener is not a widget.
void DatePicker::place(std::optional<QPoint> position) {
    if (position) {
        move(*position);
        return;
    }
    auto* control = qobject_cast<QWidget*>(mOpener.data());
    const QRect screen = mCtx.screen;
    if (!control) {
        move(QCursor::pos());
        return;
    }
    const QRect r(control->mapToGlobal(QPoint(0, 0)), control->size());
    // A control in the right half of the screen gets its right edge lined up with the picker's:
    // starting at 1000 and 100 wide, it puts a picker of 198 at 1100 - 198 = 902.
    const int left =
        r.left() >= screen.left() + screen.width() / 2 ? r.right() + 1 - width() : r.left();
    // In the lower half the picker opens upwards with a gap of two pixels: for a control at 900
    // and a height of 169 its top is 729. Otherwise it starts right below the control.
    const int top =
        r.top() >= screen.top() + screen.height() / 2 ? r.top() - 2 - height() : r.bottom() + 1;
    move(left, top);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    // Other modifiers are masked off, so an arrow that carries the keypad flag still counts as
    // plain. Ctrl and Shift held together match neither test below and act like a plain arrow.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // If there is nothing to pick, Enter is swallowed and the picker stays open.
        if (mGrid.pick())
            close();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = event->key() == Qt::Key_Left;
        if (mods == Qt::ControlModifier)
            left ? mGrid.previousMonth() : mGrid.nextMonth();
        else if (mods == Qt::ShiftModifier)
            left ? mGrid.previousYear() : mGrid.nextYear();
        else
            mGrid.key(left ? MonthGrid::Key::Left : MonthGrid::Key::Right);
        refresh();
        return;
    }
    case Qt::Key_Up:
        mGrid.key(MonthGrid::Key::Up);
        refresh();
        return;
    case Qt::Key_Down:
        mGrid.key(MonthGrid::Key::Down);
        refresh();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DatePicker::assignResult() {
    if (!mGrid.isSelected() || !mOpener)
        return; // an opener gone meanwhile receives nothing
    const QByteArray name = mProperty.toUtf8();
    // The type is read again at closing, so the value follows what the property holds now: text
    // for a string, midnight of the day for a date-time, and a plain date for the rest.
    const int type = mOpener->property(name.constData()).typeId();
    const QDate d = mGrid.dateValue();
    if (type == QMetaType::QString)
        mOpener->setProperty(name.constData(), dateText(d));
    else if (type == QMetaType::QDateTime)
        mOpener->setProperty(name.constData(), QDateTime(d, QTime(0, 0)));
    else
        mOpener->setProperty(name.constData(), d);
}

void DatePicker::closeEvent(QCloseEvent* event) {
    if (!mClosed) {
        // Set before anything else, because release hides the window and the resulting change of
        // activation must not close it a second time.
        mClosed = true;
        if (mParentForm)
            mParentForm->removeEventFilter(this);
        // Released before the assignment, so code that runs on the property change no longer finds
        // this window by name. Deletion waits for the event loop, which keeps the members usable
        // below.
        WindowRegistry::release(this);
        assignResult();
    }
    event->accept();
}

void DatePicker::comeBack() {
    // The program also becomes active while the picker is in plain view; only one hidden by
    // changeEvent has to be brought back.
    if (!mHiddenAway || mClosed)
        return;
    mHiddenAway = false;
    // A picker whose opener has gone away meanwhile has nothing left to pick for.
    if (!mOpener || (mParentForm && !mParentForm->isVisible())) {
        close();
        return;
    }
    show();
    raise();
}

void DatePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            // Until the picker has been active once, changes of activation are ignored; otherwise
            // one that comes while it is still opening could close it.
            mWasActive = true;
        } else if (mWasActive && !mClosed) {
            // Another window of ours took the activation: close. Another program: only hide,
            // until the program is active again.
            if (QApplication::activeWindow()) {
                close();
            } else {
                mHiddenAway = true;
                hide();
            }
        }
    }
    QWidget::changeEvent(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    // The press is not swallowed: the form still handles it after the picker has closed. Presses
    // that a child widget of the form accepts do not come through here.
    if (watched == mParentForm && event->type() == QEvent::MouseButtonPress && !mClosed)
        close();
    return QWidget::eventFilter(watched, event);
}

} // namespace ormbel
