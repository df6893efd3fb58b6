// The date picker: the month grid's moves and limits, and the widget's hand-over to its opener.
#include "core/controls/cmdcalendar.h"
#include "core/testing/TestInstallation.h"
#include "core/ui/WindowRegistry.h"
#include "core/windows/DatePicker.h"
#include "core/windows/MonthGrid.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace ormbel;
using ormbel::testing::TestInstallation;
using Key = MonthGrid::Key;

namespace {
// A Tuesday, passed to the grids as today so that results don't depend on the real date; the fixed
// clock of TestInstallation stands on the same day.
const QDate kToday(2026, 3, 10);

// A date button whose assign hook counts.
class CountingButton : public cmdcalendar {
public:
    using cmdcalendar::cmdcalendar;
    int assigned = 0;
    // Counts and then calls the base method, so the button still takes the value and a test can
    // check both the number of calls and the date.
    void _dDateValue_assign(const QDate& value) override {
        ++assigned;
        cmdcalendar::_dDateValue_assign(value);
    }
};

// Holds the row in x and the column in y, both from 1. The expected points in the data tables use
// the same order.
QPoint cursorOf(const MonthGrid& g) {
    return {g.currRow(), g.currCol()};
}
} // namespace

class TestDatePicker : public QObject {
    Q_OBJECT
private slots:
    // Weeks start on Sunday in column 1. August 2026 starts in column 7, so row 1 holds one day,
    // rows 2 to 5 hold days 2 to 29, and days 30 and 31 need row 6.
    void monthLayout_data() {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QPoint>("dayOne");
        QTest::addColumn<int>("lastRow");
        QTest::newRow("February 2026 starts on a Sunday, 28 days")
            << QDate(2026, 2, 1) << QPoint(1, 1) << 4;
        QTest::newRow("August 2026 starts on a Saturday") << QDate(2026, 8, 1) << QPoint(1, 7) << 6;
        QTest::newRow("March 2026") << QDate(2026, 3, 1) << QPoint(1, 1) << 5;
    }
    void monthLayout() {
        QFETCH(QDate, month);
        QFETCH(QPoint, dayOne);
        QFETCH(int, lastRow);
        MonthGrid g(kToday);
        g.open(month);
        QCOMPARE(g.dayAt(dayOne.x(), dayOne.y()), 1);
        // Cells ahead of day 1 give 0; they don't show days of the month before.
        for (int c = 1; c < dayOne.y(); ++c)
            QCOMPARE(g.dayAt(1, c), 0);
        // Ends as the last row holding a day, since rows are visited from top to bottom.
        int last = 0;
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c)
                if (g.dayAt(r, c))
                    last = r;
        QCOMPARE(last, lastRow);
    }

    // A missing start date, or one before 1753, falls back to today's month. The frame then stands
    // on day 1 and no cell is marked as the start day.
    void startValues_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("empty: today's month, frame on day 1")
            << QDate() << QDate(2026, 3, 10) << QPoint(1, 1) << false;
        QTest::newRow("1752: today's month")
            << QDate(1752, 6, 5) << QDate(2026, 3, 10) << QPoint(1, 1) << false;
        // March 2026 begins on a Sunday, so 1, 8 and 15 share column 1 and the 15th is in row 3.
        QTest::newRow("15 March") << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QPoint(3, 1)
                                  << true;
    }
    void startValues() {
        QFETCH(QDate, start);
        QFETCH(QDate, shown);
        QFETCH(QPoint, cursor);
        QFETCH(bool, highlighted);
        MonthGrid g(kToday);
        g.open(start);
        QCOMPARE(g.currDate(), shown);
        QCOMPARE(cursorOf(g), cursor);
        QVERIFY(g.frameVisible());
        QCOMPARE(g.isStartDay(cursor.x(), cursor.y()), highlighted);
        QVERIFY(g.isToday(2, 3)); // 10 March 2026 is a Tuesday
    }

    // The frame returns to the start day when its month is shown again; in other months it stands
    // on day 1.
    void pagingKeepsTheStartDay() {
        MonthGrid g(kToday);
        g.open(QDate(2026, 3, 15));
        QVERIFY(g.nextMonth());
        QCOMPARE(g.focusDay(), QDate(2026, 4, 1));
        QVERIFY(g.previousMonth());
        QCOMPARE(g.focusDay(), QDate(2026, 3, 15));
        g.open(QDate(2026, 3, 31));
        QVERIFY(g.previousMonth());
        // February has no 31st, so the current date is cut to the 28th, while the frame goes to
        // day 1.
        QCOMPARE(g.currDate(), QDate(2026, 2, 28));
        QCOMPARE(g.focusDay(), QDate(2026, 2, 1));
    }

    // Paging runs from January 1753 to December 9999. A move past either end returns false and
    // leaves the date as it was.
    void pagingLimits() {
        MonthGrid g(kToday);
        g.open(QDate(1753, 1, 20));
        QVERIFY(!g.previousMonth());
        QVERIFY(!g.previousYear());
        QCOMPARE(g.currDate(), QDate(1753, 1, 20));
        g.open(QDate(1754, 2, 3));
        QVERIFY(g.previousYear());
        QCOMPARE(g.currDate(), QDate(1753, 2, 3));
        // A year back would give February 1752, which is out of range, but a single month back is
        // still possible.
        QVERIFY(!g.previousYear());
        QVERIFY(g.previousMonth()); // February 1753 → January 1753
        g.open(QDate(9999, 12, 1));
        QVERIFY(!g.nextMonth());
    }

    // An arrow that would leave the grid or reach an empty cell leaves the frame where it is. It
    // doesn't wrap: 18 April is in column 7, and Right doesn't go on to the 19th.
    void keys_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("framed");
        // March 2026: day 1 at (1,1); April 2026: day 1 at (1,4), 30 at (5,5).
        QTest::newRow("up under an empty cell stays")
            << QDate(2026, 4, 5) << int(Key::Up) << QDate(2026, 4, 5);
        QTest::newRow("up") << QDate(2026, 4, 12) << int(Key::Up) << QDate(2026, 4, 5);
        QTest::newRow("down from a column's last day stays")
            << QDate(2026, 4, 26) << int(Key::Down) << QDate(2026, 4, 26);
        QTest::newRow("left in column 1")
            << QDate(2026, 4, 12) << int(Key::Left) << QDate(2026, 4, 12);
        QTest::newRow("right in column 7")
            << QDate(2026, 4, 18) << int(Key::Right) << QDate(2026, 4, 18);
        QTest::newRow("right from the last day")
            << QDate(2026, 4, 30) << int(Key::Right) << QDate(2026, 4, 30);
        QTest::newRow("left from day 1")
            << QDate(2026, 4, 1) << int(Key::Left) << QDate(2026, 4, 1);
        QTest::newRow("right") << QDate(2026, 4, 1) << int(Key::Right) << QDate(2026, 4, 2);
    }
    void keys() {
        QFETCH(QDate, start);
        QFETCH(int, key);
        QFETCH(QDate, framed);
        MonthGrid g(kToday);
        g.open(start);
        g.key(static_cast<Key>(key));
        QVERIFY(g.frameVisible());
        QCOMPARE(g.focusDay(), framed);
    }

    // The mouse can put the focus on an empty cell, where there is no day to start from; whichever
    // arrow comes next must bring it back to a real day.
    void arrowsFromAnEmptyCellLandOnADay() {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
            MonthGrid g(kToday);
            g.open(QDate(2026, 4, 1));
            g.hover(6, 6); // empty: April ends in row 5
            QVERIFY(!g.focusDay().isValid());
            g.key(k);
            QVERIFY(g.frameVisible());
            QVERIFY(g.focusDay().isValid());
        }
    }

    // The picker is found by its registered name, as the button doesn't hand it out. Moving the
    // frame from 15 to 16 March assigns nothing; Return assigns once and closes the window.
    void pickAssignsOnceThroughTheHook() {
        TestInstallation inst;
        CountingButton button(inst.ctx());
        button._dCurrDate = QDate(2026, 3, 15);
        button.show();
        QVERIFY(button.openPicker());
        auto* picker =
            qobject_cast<DatePicker*>(WindowRegistry::find(QStringLiteral("frmcalendar")));
        QVERIFY(picker);
        QCOMPARE(button.assigned, 0);
        QTest::keyClick(picker, Qt::Key_Right);
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(button.assigned, 1);
        QCOMPARE(button._dDateValue, QDate(2026, 3, 16));
        QVERIFY(!WindowRegistry::exists(QStringLiteral("frmcalendar")));
    }

    void clickOnTheFramePicksTheStartDay() {
        TestInstallation inst;
        CountingButton button(inst.ctx());
        button._dCurrDate = QDate(2026, 3, 15);
        QVERIFY(button.openPicker());
        auto* picker =
            qobject_cast<DatePicker*>(WindowRegistry::find(QStringLiteral("frmcalendar")));
        // The frame is given in the picker's coordinates, so its centre is used to find the child
        // drawn there and then mapped into that child for the click.
        const QRect frame = picker->focusFrameRect();
        QWidget* cells = picker->childAt(frame.center());
        QVERIFY(cells);
        QTest::mouseClick(cells, Qt::LeftButton, {}, cells->mapFrom(picker, frame.center()));
        QCOMPARE(button.assigned, 1);
        QCOMPARE(button._dDateValue, QDate(2026, 3, 15));
    }

    // Moves the frame first, so that Escape is seen to drop a changed choice and not just an
    // untouched one.
    void escapeAssignsNothing() {
        TestInstallation inst;
        CountingButton button(inst.ctx());
        QVERIFY(button.openPicker());
        auto* picker = WindowRegistry::find(QStringLiteral("frmcalendar"));
        QTest::keyClick(picker, Qt::Key_Down);
        QTest::keyClick(picker, Qt::Key_Escape);
        QCOMPARE(button.assigned, 0);
        QVERIFY(!WindowRegistry::exists(QStringLiteral("frmcalendar")));
    }

    void openerGoneMeanwhile() {
        TestInstallation inst;
        // Created on the heap so that it can be deleted while the picker is open. Return then has
        // no opener to give the date to and just closes the picker.
        auto* button = new CountingButton(inst.ctx());
        QVERIFY(button->openPicker());
        QPointer<QWidget> picker = WindowRegistry::find(QStringLiteral("frmcalendar"));
        delete button;
        QTest::keyClick(picker, Qt::Key_Return);
        QVERIFY(!WindowRegistry::exists(QStringLiteral("frmcalendar")));
    }

    void hiddenForAnotherProgramComesBack() {
        TestInstallation inst;
        CountingButton button(inst.ctx());
        button._dCurrDate = QDate(2026, 3, 15);
        button.show();
        QVERIFY(button.openPicker());
        // A QPointer turns null if the picker is destroyed, so the checks below can tell a hidden
        // window from a deleted one.
        QPointer<QWidget> picker = WindowRegistry::find(QStringLiteral("frmcalendar"));
        // The picker has to be active first; otherwise the next step would take no activation away
        // from it.
        QVERIFY(QTest::qWaitForWindowActive(picker));
        QApplication::setActiveWindow(nullptr); // another program is active now
        QVERIFY(picker && picker->isHidden());
        QVERIFY(WindowRegistry::exists(QStringLiteral("frmcalendar")));
        // Sent by hand to play the return to the program. The picker shows itself again, and
        // Return still assigns the start day to the button.
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(picker && picker->isVisible());
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(button.assigned, 1);
        QCOMPARE(button._dDateValue, QDate(2026, 3, 15));
    }

    // The property name is trimmed and the time of day is dropped from the start value. As the
    // property holds text, the picked date comes back as text and not as a QDate.
    void textPropertyGetsTheDateText() {
        TestInstallation inst;
        QObject opener;
        opener.setProperty("cDate", QString());
        auto* picker = DatePicker::open(inst.ctx(), QVariant::fromValue<QObject*>(&opener),
                                        QStringLiteral(" cDate "),
                                        QDateTime(QDate(2026, 5, 5), QTime(14, 30)));
        QVERIFY(picker);
        QCOMPARE(picker->grid().currDate(), QDate(2026, 5, 5));
        QVERIFY(picker->grid().isStartDay(picker->grid().currRow(), picker->grid().currCol()));
        QTest::keyClick(picker, Qt::Key_Enter);
        QCOMPARE(opener.property("cDate").toString(), QStringLiteral("05/05/2026"));
    }

    // The number picks the one argument that is wrong: 0 the object, 1 the property name, 2 the
    // start value, 3 a property that holds a number.
    void wrongArguments_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("object") << 0 << QStringLiteral("参数 toObject 必须是对象");
        QTest::newRow("property name") << 1 << QStringLiteral("参数 tcProperty 必须是字符型数据");
        QTest::newRow("start value") << 2 << QStringLiteral("参数 tdDateValue 必须是日期型数据");
        QTest::newRow("property type")
            << 3 << QStringLiteral("属性 toObject.cProperty 的值必须是字符型或日期型");
    }
    void wrongArguments() {
        QFETCH(int, which);
        QFETCH(QString, text);
        TestInstallation inst;
        QObject opener;
        opener.setProperty("dValue", QDate());
        opener.setProperty("nValue", 5);
        // The arguments not chosen stay valid, so the message can only come from the one under
        // test. Case 3 passes a proper name, but it leads to the integer property.
        const QVariant object = which == 0 ? QVariant(5) : QVariant::fromValue<QObject*>(&opener);
        const QVariant name = which == 1
                                  ? QVariant(7)
                                  : QVariant(QString::fromLatin1(which == 3 ? "nValue" : "dValue"));
        const QVariant start = which == 2 ? QVariant(QStringLiteral("x")) : QVariant(QDate());
        // A refused call returns null and shows its message, and no window is left in the
        // registry.
        QVERIFY(!DatePicker::open(inst.ctx(), object, name, start));
        QCOMPARE(inst.prompter().lastText(), text);
        QCOMPARE(inst.prompter().messages().last().title,
                 QStringLiteral("表单 Init 参数错误，日历无法创建"));
        QVERIFY(!WindowRegistry::exists(QStringLiteral("frmcalendar")));
    }
};

QTEST_MAIN(TestDatePicker)
#include "tst_datepicker.moc"
