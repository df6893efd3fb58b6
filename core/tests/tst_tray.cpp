// The tray: icons and flashing, the menu and its gate, the screen lock with the one replayed
// action, the unlock window, the help menu, the about box and the mail sender's messages.
#include "FakeForm.h"
#include "core/base/Passwords.h"
#include "core/base/SignInState.h"
#include "core/storage/Database.h"
#include "core/testing/TestInstallation.h"
#include "core/ui/TrayIcon.h"
#include "core/windows/AboutForm.h"
#include "core/windows/UnlockWindow.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace ormbel;
using ormbel::testing::FakeForm;
using ormbel::testing::TestInstallation;

namespace {
// Members are destroyed in reverse order, so the form goes before the installation and the sign-in
// state it was built on. The user name is set before the form is created and started.
struct Tray {
    TestInstallation inst;
    SignInState state;
    std::unique_ptr<FakeForm> form;
    Tray() {
        state.gcUserName = QStringLiteral("Anna");
        form = std::make_unique<FakeForm>(inst.ctx(), state);
        ok = form->start();
    }
    // This initialiser runs before the constructor body, although it stands below it, so the
    // result of start() is not overwritten.
    bool ok = false;
    int icon() const { return form->Systray()->iconIndex(); }
};
} // namespace

// The tests call the form's handlers directly instead of clicking. What happened is then read from
// the records FakeForm keeps (calls, count(), unlockOpened, aboutOpened, loopEnded) and from the
// installation's prompter, which also supplies prepared answers.
class TestTray : public QObject {
    Q_OBJECT
private slots:
    // Each row holds the resting picture and the two pictures the timer alternates between.
    void iconsAndFlashing_data() {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("flash");
        QTest::addColumn<int>("blank");
        QTest::newRow("XP style") << false << 2 << 6 << 4;
        QTest::newRow("classic Windows") << true << 1 << 5 << 3;
    }
    void iconsAndFlashing() {
        QFETCH(bool, classic);
        QFETCH(int, normal);
        QFETCH(int, flash);
        QFETCH(int, blank);
        Tray t;
        QVERIFY(t.ok);
        t.form->setClassicIcons(classic);
        QCOMPARE(t.icon(), normal);
        QCOMPARE(t.form->Systray()->toolTip(), QStringLiteral("Ormbel"));
        // A current icon other than 0 starts the timer. Its handler is then called by hand, so the
        // test need not wait 500 ms per step: with the XP style the index goes 2, 6, 4, 6.
        t.form->set_nCurrIcon(t.form->iconOf(5));
        QVERIFY(t.form->tmrFlashIcon.isActive());
        QCOMPARE(t.form->tmrFlashIcon.interval(), 500);
        t.form->tmrFlashIconTimer();
        QCOMPARE(t.icon(), flash);
        t.form->tmrFlashIconTimer();
        QCOMPARE(t.icon(), blank);
        t.form->tmrFlashIconTimer();
        QCOMPARE(t.icon(), flash);
        t.form->_lUpdating = true; // nothing moves during an update
        t.form->tmrFlashIconTimer();
        QCOMPARE(t.icon(), flash);
        t.form->_lUpdating = false;
        // Going back to 0 stops the timer and restores the resting picture, whichever flash phase
        // was showing.
        t.form->set_nCurrIcon(0);
        QVERIFY(!t.form->tmrFlashIcon.isActive());
        QCOMPARE(t.icon(), normal);
    }

    void menuItems() {
        Tray t;
        QStringList captions;
        for (QAction* a : t.form->Systray()->menu()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        const AppContext& c = t.inst.ctx();
        // The ids given to ProcessMenuEvent() in the other tests match the one-based positions in
        // this list, separators included: 1 is the new event, 5 the event check, 6 the lock, 9 the
        // about box and 10 the exit. Inserting an entry shifts those positions.
        QCOMPARE(captions, (QStringList{c.w("gNewEvent"), c.w("gQuickAdd"), "-", c.w("gOpenOrmbel"),
                                        c.w("gCheckEvent"), c.w("gLockUnlock"), "-",
                                        c.w("gVisitOurWebsite"), c.w("gAbout"), c.w("gExit")}));
    }

    // Three conditions each refuse the menu: a running update, a widget named frmQuickAdd, and
    // _lEnterOk being false. Each is undone before the next is set, so every refusal has one
    // cause.
    void rightClickGate() {
        Tray t;
        QVERIFY(t.form->IconRightClickEvent());
        t.form->_lUpdating = true;
        QVERIFY(!t.form->IconRightClickEvent());
        t.form->_lUpdating = false;
        // The widget is never shown; its existence under this name is enough to close the gate.
        QWidget quickAdd;
        quickAdd.setObjectName(QStringLiteral("frmQuickAdd"));
        QVERIFY(!t.form->IconRightClickEvent());
        quickAdd.setObjectName(QString());
        t.form->_lEnterOk = false;
        QVERIFY(!t.form->IconRightClickEvent());
    }

    void newEventWhileEditing() {
        Tray t;
        t.form->hide();
        // With an editor open, the new-event item only brings the window forward and asks the user
        // to save or cancel; no event is added until the editor is closed.
        t.form->editorIsOpen = true;
        t.form->ProcessMenuEvent(1);
        QVERIFY(t.form->isVisible());
        QCOMPARE(t.inst.prompter().lastText(), t.inst.ctx().w("gPleaseSaveOrCancel"));
        QCOMPARE(t.form->count("_vAddEvent"), 0);
        t.form->editorIsOpen = false;
        t.form->ProcessMenuEvent(1);
        t.form->ProcessMenuEvent(2);
        QCOMPARE(t.form->count("_vAddEvent"), 1);
        QCOMPARE(t.form->count("_vAddEventQuick"), 1);
        // Without the reminder section there is no new event at all.
        QFile::remove(t.inst.ctx().paths.marker(QStringLiteral("rmd")));
        t.form->ProcessMenuEvent(1);
        QCOMPARE(t.form->count("_vAddEvent"), 1);
    }

    void doubleClickAndClick() {
        Tray t;
        t.form->hide();
        t.form->set_nCurrIcon(6);
        // During an update the double click is refused and the window stays hidden. Afterwards the
        // same call shows the window and sets the current icon back to 0.
        t.form->_lUpdating = true;
        QVERIFY(!t.form->IconDblClickEvent());
        QVERIFY(t.form->isHidden());
        t.form->_lUpdating = false;
        QVERIFY(t.form->IconDblClickEvent());
        QVERIFY(t.form->isVisible());
        QCOMPARE(t.form->_nCurrIcon(), 0);
        t.form->set_nCurrIcon(8);
        // A click also resets the icon but opens the notification window; menu id 5 does the same,
        // which makes the count 2.
        t.form->IconClickEvent();
        QCOMPARE(t.form->_nCurrIcon(), 0);
        QCOMPARE(t.form->count("_vShowNotificationWindow"), 1);
        t.form->ProcessMenuEvent(5);
        QCOMPARE(t.form->count("_vShowNotificationWindow"), 2);
        t.form->ProcessMenuEvent(9);
        QCOMPARE(t.form->aboutOpened, 1);
    }

    // One action is remembered while locked, and a later one replaces it. In the first row the
    // double click overwrites the click, so unlocking shows the window and records no call. Click
    // and event check leave the window hidden, while a new event needs it visible.
    void lockAndReplay_data() {
        QTest::addColumn<QList<int>>("actions"); // menu ids; -1 double click, -2 click
        QTest::addColumn<QString>("replayed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("only the later action") << QList<int>{-2, -1} << QString() << true;
        QTest::newRow("click") << QList<int>{-1, -2} << "_vShowNotificationWindow" << false;
        QTest::newRow("menu: check events") << QList<int>{5} << "_vShowNotificationWindow" << false;
        QTest::newRow("menu: new event") << QList<int>{1} << "_vAddEvent" << true;
        QTest::newRow("lock item while locked replays nothing")
            << QList<int>{6} << QString() << false;
    }
    void lockAndReplay() {
        QFETCH(QList<int>, actions);
        QFETCH(QString, replayed);
        QFETCH(bool, shown);
        Tray t;
        // Stands in for an open alarm window, which has to disappear when the screen is locked.
        QWidget alarm;
        alarm.setObjectName(QStringLiteral("frmAlarm"));
        alarm.show();
        t.form->show();
        t.form->ProcessMenuEvent(6);
        QVERIFY(t.form->_lLock());
        QVERIFY(!alarm.isVisible());
        QVERIFY(t.form->isMinimized() || t.form->isHidden());
        // Locking may leave the window either minimised or hidden. Hiding it here makes the
        // visibility check at the end depend on the replayed action alone.
        t.form->hide();
        for (int a : actions) {
            if (a == -1)
                QVERIFY(!t.form->IconDblClickEvent());
            else if (a == -2)
                t.form->IconClickEvent();
            else
                t.form->ProcessMenuEvent(a);
        }
        // Every action tried while locked opens the unlock window, even the lock item itself, and
        // none of them is carried out yet.
        QCOMPARE(t.form->unlockOpened, static_cast<int>(actions.size()));
        QVERIFY(t.form->calls.isEmpty());
        // Unlocking runs the remembered action within this call and clears _nAfterUnlock, so the
        // results can be checked straight away.
        t.form->set_lLock(false);
        QCOMPARE(t.form->_nAfterUnlock, 0);
        QCOMPARE(t.form->calls.size(), replayed.isEmpty() ? 0 : 1);
        if (!replayed.isEmpty())
            QCOMPARE(t.form->calls.first(), replayed);
        QCOMPARE(t.form->isVisible(), shown);
        // Replayed once only.
        t.form->set_lLock(false);
        QCOMPARE(t.form->calls.size(), replayed.isEmpty() ? 0 : 1);
    }

    void lockedWindowStaysOutOfSight() {
        Tray t;
        t.form->show();
        t.form->shpLockClick();
        QVERIFY(t.form->_lLock());
        // If this value survived, unlocking would run menu item 5 and record
        // _vShowNotificationWindow; the empty calls list at the end rules that out.
        t.form->_nAfterUnlock = OrmbelForm::kAfterUnlockMenu + 5; // replaced by the restore
        // A click on the task-bar button restores the window.
        t.form->showNormal();
        // The window is put away again only once events are processed, so the check has to be
        // retried.
        QTRY_VERIFY(t.form->isMinimized() || t.form->isHidden());
        QCOMPARE(t.form->unlockOpened, 1);
        // Restoring the window counts as a double click: after unlocking, the window is shown and
        // nothing else runs.
        QCOMPARE(t.form->_nAfterUnlock, int(OrmbelForm::kAfterUnlockDblClick));
        t.form->set_lLock(false);
        QVERIFY(t.form->isVisible() && !t.form->isMinimized());
        QVERIFY(t.form->calls.isEmpty());
    }

    void exitAfterUnlockAsksAboutOptions() {
        Tray t;
        t.form->shpLockClick();
        QVERIFY(t.form->_lLock());
        t.form->optionsChanged = true;
        t.form->ProcessMenuEvent(10);
        // Exit is only remembered while locked; the program must not end before the unlock.
        QCOMPARE(t.form->loopEnded, 0);
        // The answer has to be queued before the unlock, because set_lLock(false) replays the exit
        // and asks about the changed options during that call.
        t.inst.prompter().answers.push_back(BoxAnswer::Yes);
        t.form->set_lLock(false);
        QCOMPARE(t.inst.prompter().messages().last().text, t.inst.ctx().w("gSaveOptionChange"));
        QCOMPARE(t.form->count("_vOptionApply"), 1);
        QCOMPARE(t.form->loopEnded, 1);
        QVERIFY(t.form->released());
    }

    void updateReplay() {
        Tray t;
        t.form->set_lLock(true);
        // Set after locking, as something waiting for the unlock; the update is then resumed once.
        t.form->_nAfterUnlock = OrmbelForm::kAfterUnlockUpdate;
        t.form->set_lLock(false);
        QCOMPARE(t.form->count("_vResumeUpdate"), 1);
    }

    // The typed forms differ on purpose: "PW" must match a hash of "pw", and " pw" with a leading
    // blank must match the older form. The message column holds a text key, empty when no message
    // is expected.
    void unlockWindow_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result");
        const int accepted = QDialog::Accepted, rejected = QDialog::Rejected;
        QTest::newRow("hash form")
            << Passwords::storedForm("pw") << "PW" << true << QString() << accepted;
        QTest::newRow("older form")
            << Passwords::legacyForm("pw") << " pw" << true << QString() << accepted;
        QTest::newRow("wrong") << Passwords::storedForm("pw") << "px" << false
                               << "gPasswordIsNotCorrect" << rejected;
        // Nobody can unlock for a user who no longer exists: the session ends instead.
        QTest::newRow("user gone: session ends")
            << QString() << "pw" << false << "gUserNotFound" << int(UnlockWindow::kUserGone);
    }
    void unlockWindow() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        QFETCH(QString, message);
        QFETCH(int, result);
        TestInstallation inst;
        // For the missing user no row is written at all, so the lookup itself fails and not the
        // password comparison.
        if (!message.endsWith(QLatin1String("NotFound")))
            inst.db().insert(QStringLiteral("opass"), {{"user", "anna"}, {"password", stored}});
        SignInState state;
        // The row is stored under "anna", so the lookup has to ignore case and outer blanks, while
        // the line shown to the user keeps the name exactly as given here.
        state.gcUserName = QStringLiteral(" Anna ");
        UnlockWindow w(inst.ctx(), state);
        QCOMPARE(w.objectName(), QStringLiteral("frmOrmbelLock"));
        QCOMPARE(w.userLine(),
                 inst.ctx().w("gOnlyUser") + " Anna " + inst.ctx().w("gOnlyUserCanUnlock"));
        // The window grows upwards: its height changes with each step while its bottom edge stays
        // put.
        while (w.slideStep()) {
            QCOMPARE(w.y() + w.height(), 1024 - UnlockWindow::_nBaseTop);
        }
        QCOMPARE(w.height(), 90);
        // QRect::bottom() is top + height - 1, hence the + 1. On a screen 1024 high the edge is at
        // 992, so with a height of 90 the window starts at 902.
        QCOMPARE(w.geometry().bottom() + 1, 1024 - 32);
        QCOMPARE(w.x(), 1280 - w.width() - 3);
        w.passwordBox()->setText(typed);
        QCOMPARE(w.tryPassword(), unlocks);
        QCOMPARE(w.result(), result);
        if (!message.isEmpty()) {
            QCOMPARE(inst.prompter().lastText(), inst.ctx().w(message));
            QCOMPARE(inst.prompter().messages().last().title, QStringLiteral("Attention"));
            // Only a wrong password empties the box for another try; when the user is gone, the
            // typed text stays.
            QCOMPARE(w.passwordBox()->text().isEmpty(),
                     message == QLatin1String("gPasswordIsNotCorrect"));
        }
    }

    void helpMenu() {
        Tray t;
        // The choices are zero-based and used up in order, one per click: 0 runs the help file, 2
        // checks for an update and 4 opens the about box.
        t.inst.prompter().menuChoices = {0, 2, 4};
        t.form->lblHelpClick();
        t.form->lblHelpClick();
        t.form->lblHelpClick();
        QCOMPARE(t.inst.prompter().log.last().text.split('|').size(), 5);
        QCOMPARE(t.form->calls.first(), QStringLiteral("run:") + t.inst.ctx().paths.helpFile());
        QCOMPARE(t.form->count("_vCheckForUpdate"), 1);
        QCOMPARE(t.form->aboutOpened, 1);
        // The form keeps the choice one-based, so the last index, 4, becomes 5.
        QCOMPARE(t.form->_nHelpBar(), 5);
    }

    void aboutVersionLine() {
        TestInstallation inst;
        Database& db = inst.db();
        // Cleared first so that only the rows of this test count; with no rows the line carries
        // the name without a number.
        db.exec(QStringLiteral("DELETE FROM UpdateList"));
        QCOMPARE(AboutForm::versionLine(db), QStringLiteral("Merrowby Ormbel"));
        db.insert(QStringLiteral("UpdateList"), {{"filename", "a"}, {"OblVersion", 4.05}});
        db.insert(QStringLiteral("UpdateList"), {{"filename", "b"}, {"OblVersion", 4.1}});
        // 4.1 is printed with two decimals. It comes from the second row, which is also the higher
        // of the two.
        QCOMPARE(AboutForm::versionLine(db), QStringLiteral("Merrowby Ormbel 4.10"));
        AboutForm box(inst.ctx(), {});
        QCOMPARE(box.objectName(), QStringLiteral("frmAbout"));
    }

    // A double click arrives as a Trigger followed by a DoubleClick. TrayIcon therefore holds a
    // Trigger back for the double-click interval and drops it if the second signal comes, or one
    // gesture would run both actions.
    void clickWaitsOutTheDoubleClick() {
        TestInstallation inst;
        TrayIcon tray(inst.ctx().paths);
        int clicks = 0, doubles = 0;
        connect(&tray, &TrayIcon::clicked, [&] { ++clicks; });
        connect(&tray, &TrayIcon::doubleClicked, [&] { ++doubles; });
        emit tray.systemIcon()->activated(QSystemTrayIcon::Trigger);
        emit tray.systemIcon()->activated(QSystemTrayIcon::DoubleClick);
        // Waits 100 ms beyond the interval, so a click that was merely delayed would have been
        // counted by now.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QCOMPARE(clicks, 0);
        QCOMPARE(doubles, 1);
        emit tray.systemIcon()->activated(QSystemTrayIcon::Trigger);
        QTRY_COMPARE(clicks, 1);
        QCOMPARE(doubles, 1);
    }

    // The sending picture, 10, covers the resting one, 2, which is kept in _nOldIconIndex and put
    // back when sending ends.
    void senderMessages() {
        Tray t;
        t.form->_vHandleSenderMessage(SenderMessage::StartSendMail);
        QCOMPARE(t.icon(), 10);
        QCOMPARE(t.form->_nOldIconIndex, 2);
        // Saving the index again here would store 10, and the end message would then restore the
        // sending picture for good.
        t.form->_vHandleSenderMessage(SenderMessage::StartSendMail); // already shown: kept
        QCOMPARE(t.form->_nOldIconIndex, 2);
        // A single successful mail does not end the run, so the picture stays until EndSendMail.
        t.form->_vHandleSenderMessage(SenderMessage::SendMailOk);
        QCOMPARE(t.icon(), 10);
        t.form->_vHandleSenderMessage(SenderMessage::EndSendMail);
        QCOMPARE(t.icon(), 2);
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
