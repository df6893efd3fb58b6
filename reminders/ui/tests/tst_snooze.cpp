// The snooze: the engine rule on the stored row, and the snooze window FRMSNOOZE with its
// placement, units and refreshes.
#include "PopupFixture.h"
#include "core/controls/BaseControls.h"
#include "core/controls/ButtonBar.h"
#include "core/storage/Database.h"
#include "core/ui/WindowRegistry.h"
#include "reminders/ui/AlarmWindow.h"
#include "reminders/ui/Snooze.h"
#include "reminders/ui/SnoozeWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

// Two layers are tested: snoozeReminder() straight on a stored row, and SnoozeWindow, which must
// reach the same row through its buttons. Each test body makes its own PopupFixture and reads
// results back from f.row() or f.dump(), while f.host.calls holds the names of the refreshes the
// window asked for, in order.
class TestSnooze : public QObject {
    Q_OBJECT
private slots:
    // The first three columns are input, the last three the row expected afterwards. The numbers
    // carry LL because QtTest wants the streamed type to match the column's qint64 exactly; a
    // plain int would fail when the data is built.
    void snoozeRule_data() {
        QTest::addColumn<qint64>("beforesec");
        QTest::addColumn<QString>("endtime");
        QTest::addColumn<qint64>("delay");
        QTest::addColumn<QString>("nexttime"); // expected
        QTest::addColumn<qint64>("snooze");
        QTest::addColumn<QString>("endAfter");
        // now 10:00, nexttime 10:00
        QTest::newRow("0 minutes: nothing")
            << 0LL << "" << 0LL << "2026-03-10 10:00:00" << 0LL << "";
        // With an alarm-before time nexttime stays put and snooze takes the shift: 900 + 600 =
        // 1500 s. Counted from 09:45, which is 15 minutes before the event, 25 minutes lead to
        // 10:10, ten minutes from now.
        QTest::newRow("15 min alarm-before, 10 min")
            << 900LL << "" << 600LL << "2026-03-10 10:00:00" << 1500LL << "";
        // Without an alarm-before time the event itself moves, 10:00 to 10:10, and snooze holds
        // just 1 instead of a number of seconds.
        QTest::newRow("no alarm-before, 10 min")
            << 0LL << "" << 600LL << "2026-03-10 10:10:00" << 1LL << "";
        // The new nexttime 10:10:00 lies past the end time 10:05:00, so the end is pushed to one
        // second after it, 10:10:01. An end that is already later is left alone, as the next row
        // shows.
        QTest::newRow("past the end time") << 0LL << "2026-03-10 10:05:00" << 600LL
                                           << "2026-03-10 10:10:00" << 1LL << "2026-03-10 10:10:01";
        QTest::newRow("end time later stays")
            << 0LL << "2026-03-12 00:00:00" << 600LL << "2026-03-10 10:10:00" << 1LL
            << "2026-03-12 00:00:00";
    }
    void snoozeRule() {
        QFETCH(qint64, beforesec);
        QFETCH(QString, endtime);
        QFETCH(qint64, delay);
        QFETCH(QString, nexttime);
        QFETCH(qint64, snooze);
        QFETCH(QString, endAfter);
        PopupFixture f;
        f.inst.clock().set(at("2026-03-10 10:00:00"));
        // The row is added as a plain daily event and then overwritten, so the times of each case
        // don't depend on what addDaily() computes.
        ReminderRow r = f.row(f.addDaily("Pills"));
        r.nexttime = at("2026-03-10 10:00:00");
        r.daydesc = "10:00";
        r.beforesec = beforesec;
        r.beforenum = static_cast<int>(beforesec / 60);
        r.endtime = at(endtime);
        ReminderTable::update(f.db(), r);

        // The return value tells whether anything was changed: false for a delay of 0, true
        // otherwise.
        QCOMPARE(snoozeReminder(f.db(), r.rmdid, delay, f.now()), delay > 0);
        const ReminderRow after = f.row(r.rmdid);
        QCOMPARE(after.nexttime, at(nexttime));
        QCOMPARE(after.snooze, snooze);
        QCOMPARE(after.endtime, at(endAfter));
        // A snooze is neither a missed nor a finished event, so both fields must come through
        // untouched.
        QCOMPARE(after.lostreason, r.lostreason);
        QCOMPARE(after.finished, r.finished);
        if (delay > 0 && beforesec > 0)
            QCOMPARE(after.dueTime(), f.now().addSecs(delay));
    }

    void snoozeOfAGoneEventChangesNothing() {
        PopupFixture f;
        const qint64 id = f.addDue("A");
        const QString before = f.dump();
        // The fixture holds one event, so id + 1 matches no row. The dump taken before and after
        // also shows that the neighbouring event wasn't hit.
        QVERIFY(!snoozeReminder(f.db(), id + 1, 600, f.now()));
        QCOMPARE(f.dump(), before);
    }

    // The window puts one corner on the given point and opens towards the middle of the screen.
    // Input is row then column, QPoint is x then y, so row 100 and column 900 give x = 900 - w, y
    // = 100. The last case fixes the boundary: a point exactly at 512, 640 counts as lower right.
    void placementTowardsTheCentre_data() {
        QTest::addColumn<int>("mRow");
        QTest::addColumn<int>("mCol");
        QTest::addColumn<QPoint>("topLeft");
        const int w = SnoozeWindow::kWidth, h = SnoozeWindow::kHeight;
        QTest::newRow("upper left") << 100 << 200 << QPoint(200, 100);
        QTest::newRow("upper right") << 100 << 900 << QPoint(900 - w, 100);
        QTest::newRow("lower left") << 900 << 200 << QPoint(200, 900 - h);
        QTest::newRow("lower right, at the centre") << 512 << 640 << QPoint(640 - w, 512 - h);
    }
    void placementTowardsTheCentre() {
        QFETCH(int, mRow);
        QFETCH(int, mCol);
        QFETCH(QPoint, topLeft);
        PopupFixture f;
        // The braces hold row, column and the reminder's id; the id plays no part in the
        // placement.
        SnoozeWindow w(f.inst.ctx(), f.host, {mRow, mCol, 1});
        QCOMPARE(w.pos(), topLeft);
        QCOMPARE(w.objectName(), QStringLiteral("FRMSNOOZE"));
    }

    void spinnerStartsAtFiveOfTenThousand() {
        PopupFixture f;
        QPointer<SnoozeWindow> w = SnoozeWindow::open(f.inst.ctx(), f.host, {10, 10, 1});
        QCOMPARE(w->spinner()->value(), 5);
        QCOMPARE(w->spinner()->minimum(), 0);
        QCOMPARE(w->spinner()->maximum(), 10000);
        // The opening 5 must be selected, so that the first key typed replaces it rather than
        // adding a digit.
        QCOMPARE(w->spinner()->findChild<QLineEdit*>()->selectedText(), QStringLiteral("5"));
        QVERIFY(w->isModal());
    }

    // Seven units each, so weeks come to 7 * 604800 s = 49 days; a factor mixed up between two
    // buttons gives a different nexttime.
    void unitButtonsSnoozeAndRefresh_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("minutes") << int(SnoozeWindow::Minutes) << 7 * 60LL;
        QTest::newRow("hours") << int(SnoozeWindow::Hours) << 7 * 3600LL;
        QTest::newRow("days") << int(SnoozeWindow::Days) << 7 * 86400LL;
        QTest::newRow("weeks") << int(SnoozeWindow::Weeks) << 7 * 604800LL;
    }
    void unitButtonsSnoozeAndRefresh() {
        QFETCH(int, unit);
        QFETCH(qint64, seconds);
        PopupFixture f;
        const qint64 id = f.addDue("A");
        // With the list of all events marked open, its refresh has to appear among the recorded
        // calls below.
        f.host.allEventsOpen = true;
        QPointer<AlarmWindow> alarm = f.openAlarm();
        QPointer<SnoozeWindow> w = SnoozeWindow::open(f.inst.ctx(), f.host, {10, 10, id});
        w->spinner()->setValue(7);
        w->unitButton(static_cast<SnoozeWindow::Unit>(unit))->clicked();

        // The event has no alarm-before time in effect, so the whole delay lands in nexttime and
        // snooze is 1, as in the rule test.
        QCOMPARE(f.row(id).nexttime, f.now().addSecs(seconds));
        QCOMPARE(f.row(id).snooze, 1LL);
        // The alarm window's refresh found nothing due any more and closed it.
        QCOMPARE(f.host.count("refreshAlarmRows"), 2);
        QVERIFY(!WindowRegistry::exists("frmAlarm"));
        // Only the calls after the last refreshAlarmRows are compared, which fixes their order:
        // timer on again, then the list of all events, then the day lists.
        QCOMPARE(f.host.calls.mid(f.host.calls.lastIndexOf("refreshAlarmRows") + 1),
                 QStringList({"switchAlarmTimerOn", "refreshAllEventsList", "refreshDayLists"}));
        QVERIFY(!WindowRegistry::exists("FRMSNOOZE"));
        // Both windows leave the registry at once, but their objects are checked only after
        // settle(); until then the QPointers may still be set.
        settle();
        QVERIFY(alarm.isNull() && w.isNull());
    }

    // Neither Enter nor a change of focus comes between typing and the click, so the click itself
    // has to count what stands in the edit: 12 minutes, 720 s.
    void typedValueCounts() {
        PopupFixture f;
        const qint64 id = f.addDue("A");
        QPointer<SnoozeWindow> w = SnoozeWindow::open(f.inst.ctx(), f.host, {10, 10, id});
        QLineEdit* edit = w->spinner()->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, "12");
        w->clickUnit(SnoozeWindow::Minutes);
        QCOMPARE(f.row(id).nexttime, f.now().addSecs(12 * 60));
    }

    void zeroAndCloseShapeChangeNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("0 minutes") << "zero";
        QTest::newRow("close shape") << "close";
        QTest::newRow("losing activation") << "deactivate";
    }
    void zeroAndCloseShapeChangeNothing() {
        QFETCH(QString, way);
        PopupFixture f;
        const qint64 id = f.addDue("A");
        const QString before = f.dump();
        QPointer<SnoozeWindow> w = SnoozeWindow::open(f.inst.ctx(), f.host, {10, 10, id});
        if (way == "close") {
            w->closeShape()->clicked();
        } else if (way == "zero") {
            w->spinner()->setValue(0);
            w->unitButton(SnoozeWindow::Minutes)->clicked();
        } else {
            // The event is sent by hand, so the test doesn't depend on the desktop really moving
            // the activation. sendEvent() delivers it at once and doesn't take ownership, which
            // allows an event on the stack.
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(w, &deactivate);
        }
        QVERIFY(!WindowRegistry::exists("FRMSNOOZE"));
        QCOMPARE(f.dump(), before);
        // Leaving without a snooze must not refresh anything either, unlike the click on a
        // vanished event in the next test.
        QVERIFY(f.host.calls.isEmpty());
    }

    void snoozeOfAGoneEventStillRefreshes() {
        PopupFixture f;
        // No event is added, so 999 matches nothing. The click still closes the window and
        // refreshes the day lists, so a list showing the vanished event is brought up to date.
        QPointer<SnoozeWindow> w = SnoozeWindow::open(f.inst.ctx(), f.host, {10, 10, 999});
        w->clickUnit(SnoozeWindow::Minutes);
        QCOMPARE(f.host.calls, QStringList{"refreshDayLists"});
        QVERIFY(!WindowRegistry::exists("FRMSNOOZE"));
    }
};

QTEST_MAIN(TestSnooze)
#include "tst_snooze.moc"
