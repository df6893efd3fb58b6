// The program's main window against the real engines: the start-up option step and its fatal
// end, option changes at the tray exit and on leaving the options section, the note pad's
// saves, and the tick of tmrAlarm with the alarm window it opens and closes.
#include "FormFixture.h"
#include "core/base/Names.h"
#include "core/controls/basegrid.h"
#include "core/storage/Database.h"
#include "core/ui/WindowRegistry.h"
#include "reminders/loop/MainLoop.h"
#include "reminders/ui/AlarmWindow.h"
#include "settings/SettingsRow.h"

#include <QApplication>
#include <QTest>

using namespace ormbel;
using ormbel::testing::FormFixture;

// Lets a QVariant carry a BoxAnswer, which the data tables with an answer column need.
Q_DECLARE_METATYPE(BoxAnswer)

namespace {

reminders::AlarmWindow* alarmWindow() {
    return qobject_cast<reminders::AlarmWindow*>(WindowRegistry::find(QStringLiteral("frmAlarm")));
}

} // namespace

// Each test builds its own installation, so tables and settings do not carry over; the window
// registry is shared, which is why cleanup closes what a test left open.
class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // Pop-ups left by a test go before the next one starts.
        WindowRegistry::close({QStringLiteral("frmAlarm")});
        // QTest runs cleanup after each test and each data row, with no event loop of the program
        // in between, so objects waiting on deleteLater are flushed by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void missingTemplateEndsTheStart() {
        // Not started yet, so the template row is gone before the option step looks for it.
        FormFixture f(false);
        f.db().exec(QStringLiteral("DELETE FROM option"));
        f.db().exec(QStringLiteral("UPDATE note SET note = 'kept'"));
        QVERIFY(!f.start());
        const Prompt box = f.inst.prompter().messages().last();
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("Option table missed FACTORY record !"));
        QCOMPARE(box.icon, BoxIcon::Stop);
        QVERIFY(f.form->released());
        QVERIFY(!f.form->_lEnterOk);
        QVERIFY(!f.form->tmrAlarm.isActive());
        // The note pad was never loaded, so nothing was written for the user.
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM note")).toInt(), 0);
        // The form counts as released after the failed start, so its destructor skips the note
        // save; otherwise a row could appear here.
        f.form.reset();
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM note")).toInt(), 0);
    }

    void startUpPublishesTheUsersSettings() {
        FormFixture f(false);
        // Set before the start, so the 7 and 4 found in the sign-in state must have come through
        // the start-up step.
        f.db().exec(QStringLiteral("UPDATE option SET RmdInterval = 7, failretry = 4"));
        QVERIFY(f.start());
        QCOMPARE(f.state.gnRmdInterval, 7);
        QCOMPARE(f.state.gnFailRetry, 4);
        QCOMPARE(f.storedOption(QStringLiteral("user")).toString(), QStringLiteral("Anna"));
        QVERIFY(f.form->options().hasOption());
        QVERIFY(!f.form->_lOptionChanged());
        // The first check comes 30 s after the window opens.
        QVERIFY(f.form->tmrAlarm.isActive());
        QCOMPARE(f.form->tmrAlarm.interval(), 30000);
    }

    void trayExitAsksAboutChangedOptions_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<BoxAnswer>("answer");
        QTest::addColumn<bool>("stored");
        // The queued Yes goes unused in this row: without an edit no box appears and the interval
        // stays 1.
        QTest::newRow("no change, no question") << false << BoxAnswer::Yes << false;
        QTest::newRow("yes stores") << true << BoxAnswer::Yes << true;
        QTest::newRow("no keeps the table") << true << BoxAnswer::No << false;
    }
    void trayExitAsksAboutChangedOptions() {
        QFETCH(bool, edit);
        QFETCH(BoxAnswer, answer);
        QFETCH(bool, stored);
        FormFixture f;
        QVERIFY(f.started);
        if (edit)
            f.form->options().option().set(QStringLiteral("RmdInterval"), 9);
        f.inst.prompter().answers.push_back(answer);
        const int before = f.inst.prompter().messages().size();
        f.form->ProcessMenuEvent(10);
        const QList<Prompt> asked = f.inst.prompter().messages().mid(before);
        QCOMPARE(asked.size(), edit ? 1 : 0);
        if (edit) {
            QCOMPARE(asked.first().text, f.ctx().w(QStringLiteral("gSaveOptionChange")));
            QCOMPARE(asked.first().preset, BoxAnswer::No);
        }
        // Table and sign-in state have to agree: both 9 after Yes, both still 1 after No or
        // without an edit.
        QCOMPARE(f.storedOption(QStringLiteral("RmdInterval")).toInt(), stored ? 9 : 1);
        QCOMPARE(f.state.gnRmdInterval, stored ? 9 : 1);
        // The program ends either way.
        QCOMPARE(f.form->loopEnded, 1);
        QVERIFY(f.form->released());
    }

    void leavingTheOptionsSection_data() {
        QTest::addColumn<BoxAnswer>("answer");
        QTest::addColumn<bool>("alarmOn");
        // alarmOn is the state expected afterwards: the edit switches the alarm notification off,
        // Yes leaves it off and No brings it back on.
        QTest::newRow("yes applies") << BoxAnswer::Yes << false;
        QTest::newRow("no cancels the live edit") << BoxAnswer::No << true;
    }
    void leavingTheOptionsSection() {
        QFETCH(BoxAnswer, answer);
        QFETCH(bool, alarmOn);
        FormFixture f;
        f.form->clickSection(OrmbelForm::PageOption);
        f.form->options().option().set(QStringLiteral("ntfAlarm"), false);
        QVERIFY(!f.form->options().ntfAlarm()); // live at once, before Apply
        f.inst.prompter().answers.push_back(answer);
        f.form->clickSection(OrmbelForm::PageReminder);
        QCOMPARE(f.inst.prompter().lastText(), f.ctx().w(QStringLiteral("gSaveOptionChange")));
        QCOMPARE(f.form->options().ntfAlarm(), alarmOn);
        // The working copy and the table must end up equal, which is also why the second visit
        // below asks nothing.
        QCOMPARE(f.storedOption(QStringLiteral("ntfAlarm")).toBool(), alarmOn);
        // Nothing left to ask the next time.
        const int asked = f.inst.prompter().messages().size();
        f.form->clickSection(OrmbelForm::PageOption);
        f.form->clickSection(OrmbelForm::PageReminder);
        QCOMPARE(f.inst.prompter().messages().size(), asked);
    }

    void applyKeepsIncompleteMailSettings() {
        FormFixture f;
        f.db().exec(QStringLiteral("UPDATE option SET smtpserver = 'mail.example.org', "
                                   "mailacc = 'anna', mailsender = 'anna@example.org' "
                                   "WHERE norm(user) = 'ANNA'"));
        // The update went past the options data, so the working copies are read again; without
        // this the apply would start from the old mail settings.
        f.form->_lCreateOptionCsr();
        SettingsRow& row = f.form->options().option();
        // An empty account next to a server and a sender makes the mail settings incomplete, while
        // failretry is a valid change in the same apply.
        row.set(QStringLiteral("mailacc"), QString());
        row.set(QStringLiteral("failretry"), 5);
        f.form->_vOptionApply();
        const Prompt box = f.inst.prompter().messages().last();
        QCOMPARE(box.title, f.ctx().w(QStringLiteral("gAttention")));
        QVERIFY(box.text.startsWith(f.ctx().w(QStringLiteral("gMailIsIncorrect"))));
        QVERIFY(box.text.contains(f.ctx().w(QStringLiteral("gAccountName"))));
        QVERIFY(f.form->lastApply().mailKept);
        // The stored account stays whole; everything else is stored.
        QCOMPARE(f.storedOption(QStringLiteral("mailacc")).toString(), QStringLiteral("anna"));
        QCOMPARE(f.storedOption(QStringLiteral("failretry")).toInt(), 5);
        QCOMPARE(f.state.gnFailRetry, 5);
    }

    void noteSavedAtClose_data() {
        QTest::addColumn<bool>("byExit");
        // The save has two ways in: the exit routine stores the note, and a window destroyed
        // without it saves in its destructor.
        QTest::newRow("tray exit") << true;
        QTest::newRow("window destroyed") << false;
    }
    void noteSavedAtClose() {
        QFETCH(bool, byExit);
        FormFixture f;
        QString pad = QStringLiteral("buy milk\r\nand bread");
        // pad is read through the reference at the moment of saving, so it must outlive the last
        // save the form makes.
        f.form->setNotePad([&pad] { return pad; });
        // Nothing typed since the last save: the close writes all the same.
        f.form->_lChangeNote = false;
        if (byExit)
            f.form->_vExitForm(QStringLiteral("EXIT"));
        else
            f.form.reset();
        QCOMPARE(f.storedNote(), pad);
    }

    void noteTimer_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("updating");
        QTest::addColumn<bool>("written");
        QTest::newRow("typed") << true << false << true;
        QTest::newRow("nothing typed") << false << false << false;
        QTest::newRow("during an update") << true << true << false;
    }
    void noteTimer() {
        QFETCH(bool, typed);
        QFETCH(bool, updating);
        QFETCH(bool, written);
        FormFixture f;
        QVERIFY(f.form->tmrSaveNote.isActive());
        QCOMPARE(f.form->tmrSaveNote.interval(), 300000);
        f.form->setNotePad([] { return QStringLiteral("typed text"); });
        f.form->_lChangeNote = typed;
        f.form->_lUpdating = updating;
        // The stamp moves with a write to the table, so it shows a write even where the text alone
        // would look the same.
        const qint64 stamp = f.db().stamp(QStringLiteral("note"));
        f.form->tmrSaveNoteTimer();
        QCOMPARE(f.db().stamp(QStringLiteral("note")) != stamp, written);
        QCOMPARE(f.storedNote(), written ? QStringLiteral("typed text") : QString());
        // Typed and written clears the flag; typed but held back by the update leaves it set, so a
        // later tick can still save the text.
        QCOMPARE(f.form->_lChangeNote, typed && !written);
        QVERIFY(!f.form->_lNoteUsed);
        QVERIFY(!f.form->_lIsBusy.isBusy());
    }

    void noteTimerWaitsForTheBusyFlag() {
        FormFixture f;
        f.form->setNotePad([] { return QStringLiteral("later"); });
        f.form->_lChangeNote = true;
        {
            // Plays the other job that holds the flag. No events are processed inside the block,
            // so the retry cannot fire before the flag is free again.
            BusyFlag::Scope held(f.form->_lIsBusy);
            f.form->tmrSaveNoteTimer();
            f.form->tmrSaveNoteTimer(); // a second tick adds no second retry
            QCOMPARE(f.storedNote(), QString());
        }
        // Read before events run again, so the retry has not written yet.
        const qint64 stamp = f.db().stamp(QStringLiteral("note"));
        QTRY_COMPARE_WITH_TIMEOUT(f.storedNote(), QStringLiteral("later"), 3000);
        // Waits past the time a second retry would have needed; a stamp higher by exactly one
        // shows that the two refused ticks led to one save.
        QTest::qWait(1500);
        QCOMPARE(f.db().stamp(QStringLiteral("note")), stamp + 1);
    }

    void alarmTickOpensTheWindowAndCloseAppliesMarks() {
        FormFixture f;
        // Times hang on the installation's clock: events 600 and 300 seconds ago are due, the one
        // an hour ahead is not.
        const DateTime now = f.inst.clock().now();
        const qint64 run =
            f.addEvent(QStringLiteral("Back up"), now.addSecs(-600), QStringLiteral("touch x.txt"));
        const qint64 dentist = f.addEvent(QStringLiteral("Dentist"), now.addSecs(-300));
        f.addEvent(QStringLiteral("Later"), now.addSecs(3600));

        f.form->tmrAlarmTimer();
        // The entry ran and completed its event at once.
        QCOMPARE(f.inst.launcher().commands, QStringList{QStringLiteral("touch x.txt")});
        QVERIFY(f.event(run).finished);
        QVERIFY(!f.event(dentist).finished);
        // Both due rows are listed, latest first; the tray flashes the alarm icon, the sound
        // plays and the interval is re-armed.
        QCOMPARE(f.form->csrAlarm().size(), size_t(2));
        // Dentist, due 300 seconds ago, is later than Back up at 600, so it comes first.
        QCOMPARE(f.form->csrAlarm()[0].rmdid, dentist);
        QCOMPARE(f.form->_nCurrIcon(), f.form->iconOf(5));
        QVERIFY(f.form->tmrFlashIcon.isActive());
        QCOMPARE(f.inst.sound().lastPlayed, f.form->options().ntfSndFile());
        // With the fixture's interval of 1 this is 60000 ms, in place of the opening 30000.
        QCOMPARE(f.form->tmrAlarm.interval(), 60000 * f.state.gnRmdInterval);
        QCOMPARE(f.form->statusText(), reminders::statusBarWord(now.date()));

        reminders::AlarmWindow* w = alarmWindow();
        QVERIFY(w);
        QCOMPARE(f.state.pfrmAlarm.data(), static_cast<QObject*>(w));
        // The height may need events to run before it is reached, so it is polled, and the
        // position is checked after that.
        QTRY_COMPARE(w->height(), 102);
        const QRect screen = f.ctx().screen;
        // QRect counts the last pixel as inside: on the 1024 by 768 screen the right edge is 1023
        // and the bottom is 767 - 30 = 737, which puts the top of a window 102 high at 636.
        QCOMPARE(w->geometry().right(), screen.right());
        QCOMPARE(w->geometry().bottom(), screen.bottom() - 30);

        // A second tick refreshes the open window instead of opening another: the completed
        // event drops out and nothing runs twice.
        f.form->tmrAlarmTimer();
        QCOMPARE(WindowRegistry::findAll(QStringLiteral("frmAlarm")).size(), 1);
        QCOMPARE(w->csrAlarm().rowCount(), 1);
        QCOMPARE(f.inst.launcher().commands.size(), 1);

        // Ticking the last open row done closes the window: the mark goes to the table and
        // the lists are rebuilt.
        const int rebuilt = f.form->dayListsRebuilt;
        w->grid()->cellControlClick(QStringLiteral("cmdisok"), 0);
        QVERIFY(!w->isVisible());
        QVERIFY(f.event(dentist).finished);
        QVERIFY(f.event(run).finished);
        QCOMPARE(f.form->_nCurrIcon(), 0);
        QVERIFY(!f.state.pPosition1Used);
        QVERIFY(f.form->tmrAlarm.isActive());
        // Exactly one rebuild: closing must not refresh the lists a second time.
        QCOMPARE(f.form->dayListsRebuilt, rebuilt + 1);
        // Finished events stay in the Today list, so Back up, Dentist and Later make three.
        QCOMPARE(f.form->csrRmdTodayEvents().size(), size_t(3));
        QVERIFY(!WindowRegistry::exists(QStringLiteral("frmAlarm")));
    }

    void alarmWindowStaysClosedWhenItsNotificationIsOff() {
        FormFixture f;
        f.form->options().option().set(QStringLiteral("ntfAlarm"), false);
        f.addEvent(QStringLiteral("Dentist"), f.inst.clock().now().addSecs(-60));
        f.form->tmrAlarmTimer();
        QVERIFY(!alarmWindow());
        // The switch covers the window, not the tray: the alarm icon is set all the same.
        QCOMPARE(f.form->_nCurrIcon(), f.form->iconOf(5));
        // The tray click forces the check with the window allowed, then puts the switch back.
        f.form->IconClickEvent();
        QVERIFY(alarmWindow());
        QVERIFY(!f.form->options().ntfAlarm());
    }

    void dateChangeRebuildsListsAndFollowsTheCalendar() {
        FormFixture f;
        const QDate today = f.inst.clock().now().date();
        // Both dates go back one day, so the tick finds that the date has changed.
        f.form->_dThisDate = f.form->_dCurrDate = today.addDays(-1);
        const int rebuilt = f.form->dayListsRebuilt;
        f.form->tmrAlarmTimer();
        QCOMPARE(f.form->dayListsRebuilt, rebuilt + 1);
        QCOMPARE(f.form->_dThisDate, today);
        QCOMPARE(f.form->_dCurrDate, today);
        QCOMPARE(f.form->calendarMonths, QList<QDate>{today});
        QVERIFY(!f.form->_lIsBusy.isBusy());
    }

    void editRefusedWhileTheEditorIsOpen() {
        FormFixture f;
        // No event 5 is needed in the table, since the test window's editor hook only records the
        // id.
        QVERIFY(f.form->_vAlarmClickEdit(5));
        QCOMPARE(f.form->entered, QList<qint64>{5});
        f.form->editorIsOpen = true;
        QVERIFY(!f.form->_vAlarmClickEdit(6));
        QCOMPARE(f.inst.prompter().lastText(), f.ctx().w(QStringLiteral("gPleaseSaveOrCancel")));
        QCOMPARE(f.form->entered, QList<qint64>{5});
    }

    void factoryEndsOnMissingTemplate() {
        ormbel::testing::TestInstallation inst;
        inst.db().exec(QStringLiteral("DELETE FROM option"));
        SignInState state;
        state.gcUserName = QStringLiteral("Anna");
        QVERIFY(!createMainForm(inst.ctx(), state));
        // Declared after inst and state, so the window is destroyed before what it was built on.
        std::unique_ptr<QWidget> w;
        // The name alone is enough for a template row here; the other columns are left to their
        // defaults.
        inst.db().exec(QStringLiteral("INSERT INTO option(user) VALUES ('-=Factory=-')"));
        w = createMainForm(inst.ctx(), state);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->objectName(), QStringLiteral("ormbelform"));
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
