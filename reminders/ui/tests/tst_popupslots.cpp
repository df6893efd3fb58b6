// The rules the pop-up windows share: the three screen slots, the slide-up into a slot and the
// postpone menu.
#include "PopupFixture.h"
#include "core/base/SignInState.h"
#include "core/ui/WindowRegistry.h"
#include "reminders/ui/AlarmWindow.h"
#include "reminders/ui/FormPopupHost.h"
#include "reminders/ui/PopupSlots.h"
#include "reminders/ui/PostponeMenu.h"

#include <QPointer>
#include <QTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

// Which slots are taken is kept in the pPosition flags of SignInState, so all PopupSlot objects
// made on one state see each other's claims.
class TestPopupSlots : public QObject {
    Q_OBJECT
private slots:
    void slotsTakenInOrderFreedAndReused() {
        SignInState state;
        PopupSlot alarm(state), outbox(state), failures(state);
        // The slots lie 103 apart: 30, 30 + 103 = 133, 133 + 103 = 236. A pop-up 102 high
        // therefore leaves one pixel to the next.
        QCOMPARE(QList<int>({alarm._nBaseTop(), outbox._nBaseTop(), failures._nBaseTop()}),
                 QList<int>({30, 133, 236}));
        QCOMPARE(outbox._nPositionUsed(), 2);

        outbox.free();
        QVERIFY(!state.pPosition2Used);
        // A new claim takes the lowest free position, here 2, and not the one after the last
        // claimed.
        PopupSlot next(state);
        QCOMPARE(next._nPositionUsed(), 2);
        QCOMPARE(next._nBaseTop(), 133);

        // All taken: the bottom edge of the screen, and nothing to free.
        PopupSlot fourth(state);
        QCOMPARE(fourth._nPositionUsed(), 0);
        QCOMPARE(fourth._nBaseTop(), 0);
        fourth.free();
        // Position 0 stands for no slot, so freeing it must not clear a flag that another pop-up
        // holds.
        QVERIFY(state.pPosition1Used && state.pPosition2Used && state.pPosition3Used);
    }

    void alarmWindowTakesTheFreedMiddleSlot() {
        PopupFixture f;
        f.addDue(QStringLiteral("Dentist"));
        PopupSlot first(f.state), middle(f.state), third(f.state);
        middle.free();

        QPointer<AlarmWindow> w = f.openAlarm();
        QCOMPARE(w->_nPositionUsed(), 2);
        // Steps the slide by hand to its end instead of waiting for its timer. The top edge then
        // is 1024 - 133 - 102 = 789.
        while (w->slide().sliding())
            w->slide().step();
        QCOMPARE(w->geometry(),
                 QRect(1280 - AlarmWindow::kWidth, 1024 - 133 - 102, AlarmWindow::kWidth, 102));
        w->close();
        QVERIFY(!f.state.pPosition2Used);
        QVERIFY(f.state.pPosition1Used && f.state.pPosition3Used);
    }

    // Two things hold the deletion back, each tested alone: a visible modal window, and a
    // predicate that says a handler of the pop-up is still running. The name and the screen are
    // given up at once in either case.
    void closedPopupIsDeletedOnlyWhenNoBoxIsOpen() {
        QWidget modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        bool handlerRuns = false;
        QPointer<QWidget> popup = new QWidget;
        popup->setObjectName(QStringLiteral("frmAlarm"));
        popup->show();
        releaseWhenSafe(popup, [&] { return handlerRuns; });
        QVERIFY(!WindowRegistry::exists(QStringLiteral("frmAlarm"))); // gone for the name at once
        QVERIFY(!popup->isVisible());
        settle();
        QVERIFY(popup); // a box is open: a handler below it may still use the window
        // Swaps one reason for the other before the event loop runs again, so there is no moment
        // in which the pop-up may be deleted.
        modal.hide();
        handlerRuns = true;
        settle();
        QVERIFY(popup);
        handlerRuns = false;
        QTRY_VERIFY(popup.isNull());
    }

    void formHostDrivesTheMainWindow() {
        PopupFixture f;
        EditForm form(f.inst.ctx(), f.state);
        FormPopupHost host(form, [] { return std::vector<AlarmRow>(1); });
        QCOMPARE(host.mainForm(), &form);
        QCOMPARE(host.refreshAlarmRows().size(), size_t(1));
        QVERIFY(!host.allEventsListOpen());

        form.set_nCurrIcon(6);
        QCOMPARE(host.currentIcon(), 6);
        host.setCurrentIcon(0);
        QCOMPARE(form._nCurrIcon(), 0);

        // Setting the interval must not start the timer. switchAlarmTimerOn() starts it and keeps
        // the 3600000 ms set before.
        host.setAlarmInterval(3600000);
        QVERIFY(!form.tmrAlarm.isActive());
        host.switchAlarmTimerOn();
        QVERIFY(form.tmrAlarm.isActive());
        QCOMPARE(form.tmrAlarm.interval(), 3600000);
    }

    // The pop-up sits at the right edge with its bottom the base distance above the screen's
    // bottom. For slot 1, x is 1280 - 440 = 840 and y is 1024 - 30 - 102 = 892.
    void popupRect_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("slot 1") << QRect(0, 0, 1280, 1024) << 30 << 102
                                << QRect(840, 892, 440, 102);
        QTest::newRow("slot 3, half way up")
            << QRect(0, 0, 1280, 1024) << 236 << 51 << QRect(840, 737, 440, 51);
        QTest::newRow("no slot") << QRect(0, 0, 1280, 1024) << 0 << 102
                                 << QRect(840, 922, 440, 102);
        // The screen's own origin counts: x is 100 + 800 - 440 = 460 and y is 50 + 600 - 30 - 0 =
        // 620.
        QTest::newRow("screen with an offset")
            << QRect(100, 50, 800, 600) << 30 << 0 << QRect(460, 620, 440, 0);
    }
    void popupRect() {
        QFETCH(QRect, screen);
        QFETCH(int, base);
        QFETCH(int, height);
        QFETCH(QRect, expected);
        // Qualified because this test slot has the same name and would hide the free function.
        QCOMPARE(reminders::popupRect(screen, base, 440, height), expected);
    }

    void slideUpEndsAtFullHeightOffTop() {
        QWidget w(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        w.resize(440, 102);
        SlideUp slide(&w, QRect(0, 0, 1280, 1024), 133);
        slide.start();
        QCOMPARE(w.height(), 0);
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        QCOMPARE(w.geometry().bottom() + 1, 1024 - 133);
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(slide.tmrFormUp.interval(), 1);
        QVERIFY(slide.sliding());

        // Each step adds 3 pixels: 33 steps give 99, and the 34th reaches the full 102 and ends
        // the slide.
        for (int tick = 1; tick < 34; ++tick)
            slide.step();
        QCOMPARE(w.height(), 99);
        QVERIFY(slide.sliding());
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);

        slide.step(); // the 34th
        QVERIFY(!slide.sliding());
        QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(w.geometry(), QRect(840, 1024 - 133 - 102, 440, 102));
    }

    void postponeSetsTheInterval_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("expectedMs"); // -1: no change
        const int minutes[] = {5, 10, 30, 60, 120, 240, 360};
        for (int i = 0; i < 7; ++i)
            QTest::addRow("item %d", i + 1) << i << minutes[i] * 60000;
        QTest::newRow("menu left without a choice") << -1 << -1;
    }
    void postponeSetsTheInterval() {
        QFETCH(int, choice);
        QFETCH(int, expectedMs);
        ormbel::testing::TestInstallation inst;
        inst.prompter().menuChoices.push_back(choice);
        // Stays -1 when the callback is not called, which is what the row without a choice
        // expects.
        int ms = -1;
        const bool chosen =
            PostponeMenu::choose(inst.ctx(), QPoint(5, 5), [&](int value) { ms = value; });
        QCOMPARE(chosen, expectedMs > 0);
        QCOMPARE(ms, expectedMs);
        QCOMPARE(inst.prompter().log.last().text,
                 QStringLiteral("5 minutes|10 minutes|30 minutes|1 hour|2 hours|4 hours|6 hours"));
    }

    void postponeItemTextComparedTrimmedAnyCase() {
        ormbel::testing::TestInstallation inst;
        QCOMPARE(PostponeMenu::minutesOf(inst.ctx(), QStringLiteral("  1 HOUR ")), 60);
        // A text that matches no item gives 0 minutes.
        QCOMPARE(PostponeMenu::minutesOf(inst.ctx(), QStringLiteral("7 hours")), 0);
    }
};

QTEST_MAIN(TestPopupSlots)
#include "tst_popupslots.moc"
