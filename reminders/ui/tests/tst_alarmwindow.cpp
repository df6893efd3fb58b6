// The alarm window frmAlarm: its grid on csrAlarm, the cell buttons, the refresh that keeps the
// marks, and the close that applies them to the table.
#include "PopupFixture.h"
#include "core/controls/BaseControls.h"
#include "core/controls/CellButtons.h"
#include "core/controls/basegrid.h"
#include "core/storage/Database.h"
#include "core/ui/WindowRegistry.h"
#include "reminders/daylists/DayLists.h"
#include "reminders/daylists/FinishedTick.h"
#include "reminders/engine/StatusLines.h"
#include "reminders/ui/AlarmMarks.h"
#include "reminders/ui/AlarmWindow.h"
#include "reminders/ui/Snooze.h"
#include "reminders/ui/SnoozeWindow.h"

#include <QEventLoop>
#include <QFont>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

namespace {

// Finds the event's current row in csrAlarm, or -1. Look it up again after a refresh, since new
// events shift the rows.
int rowOf(AlarmWindow& w, qint64 rmdid) {
    const auto& rows = w.csrAlarm().rows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].rmdid == rmdid)
            return static_cast<int>(i);
    return -1;
}

// Sets the flags straight on the cursor row, without the click handling that may close the window,
// so the marks wait until the test refreshes or closes. The event must be in the cursor: for a
// missing one rowOf gives -1, which is no valid index.
void mark(AlarmWindow& w, qint64 rmdid, bool done, bool deleted) {
    AlarmRow& r = w.csrAlarm().rows[static_cast<size_t>(rowOf(w, rmdid))];
    r.finished = done;
    r.IsDeleted = deleted;
}

// A window counts as gone once its name is free and it is hidden. The object may live on until its
// deferred deletion, so both a null and a hidden pointer pass.
bool gone(const QPointer<AlarmWindow>& w) {
    return !WindowRegistry::exists(QStringLiteral("frmAlarm")) && (!w || !w->isVisible());
}

} // namespace

// Each test builds its own PopupFixture, so rows, screen slots and recorded host calls do not
// carry over. The usual path is to add events, open the window, mark rows, close it and read the
// table again through f.row().
class TestAlarmWindow : public QObject {
    Q_OBJECT
private slots:
    void gridShowsTheRowsWithTheirLooks() {
        PopupFixture f;
        // Due 1 minute and 300 minutes ago: one on each side of the two-minute limit for bold, and
        // in a known order, with "Call Bob" in row 0.
        const qint64 now = f.addDue(QStringLiteral("Call Bob"), 1);
        const qint64 old = f.addDue(QStringLiteral("Dentist"), 300);
        QPointer<AlarmWindow> w = f.openAlarm();
        QCOMPARE(w->objectName(), QStringLiteral("frmAlarm"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Ormbel Alarm"));
        QVERIFY(w->windowFlags() & Qt::Tool);
        QCOMPARE(f.state.pfrmAlarm.data(), w.data());

        basegrid& g = *w->grid();
        const AlarmCursor& c = w->csrAlarm();
        QStringList shown;
        // Name and width are joined in column order, so a moved, renamed, resized or newly shown
        // column fails the one comparison below.
        for (int col = 0; col < c.fieldCount(); ++col)
            if (!g.isColumnHidden(col))
                shown << QStringLiteral("%1:%2").arg(c.fieldName(col)).arg(g.columnWidth(col));
        QCOMPARE(shown, QStringList({"subject:140", "AlarmTime:110", "btnIsOk:40", "btnDelete:40",
                                     "btnEdit:40", "btnSnooze:40"}));
        QCOMPARE(g.columnControl(c.fieldIndex("btnIsOk")), QStringLiteral("cmdisok"));
        QCOMPARE(g.columnControl(c.fieldIndex("btnSnooze")), QStringLiteral("cmdalarmsnooze"));

        // Latest first; bold within two minutes of the opening; marks grey and strike.
        QCOMPARE(c.rows[0].rmdid, now);
        // Asks the model afresh at each call, so a mark written straight into the cursor shows
        // without a refresh.
        const auto font = [&](int row) {
            return g.model()->index(row, 1).data(Qt::FontRole).value<QFont>();
        };
        QVERIFY(font(0).bold());
        QVERIFY(!font(1).bold());
        mark(*w, old, false, true);
        QVERIFY(font(1).strikeOut());
        QVERIFY(g.model()->index(1, 1).data(Qt::ForegroundRole).isValid());
        mark(*w, now, true, false);
        QVERIFY(font(0).strikeOut());
        // Only the delete mark brings a foreground colour; a done row is struck out and keeps the
        // default one.
        QVERIFY(!g.model()->index(0, 1).data(Qt::ForegroundRole).isValid());
    }

    void marksSurviveARefresh() {
        PopupFixture f;
        const qint64 a = f.addDue(QStringLiteral("A"), 10);
        const qint64 b = f.addDue(QStringLiteral("B"), 20);
        QPointer<AlarmWindow> w = f.openAlarm();
        mark(*w, a, true, false);
        // Added after the opening, so only the refresh can bring it into the grid.
        const qint64 c = f.addDue(QStringLiteral("C"), 1); // newly due

        QCOMPARE(w->tmrRefreshAlarm.interval(), 60000);
        QVERIFY(w->tmrRefreshAlarm.isActive());
        // Calls the timer's handler directly instead of waiting out the 60000 ms.
        w->tmrRefreshAlarmTimer();
        QVERIFY(w->isVisible());
        QCOMPARE(w->csrAlarm().rowCount(), 3);
        // C, due 1 minute ago, now sorts above A (10) and B (20), so A has moved from row 0 to row
        // 1. Its mark must follow the rmdid and not the row number.
        QVERIFY(w->csrAlarm().rows[rowOf(*w, a)].finished);
        QVERIFY(isOpenRow(w->csrAlarm().rows[rowOf(*w, b)]));
        QVERIFY(isOpenRow(w->csrAlarm().rows[rowOf(*w, c)]));
        QCOMPARE(w->csrAlarm().currentRow(), 0);
        QVERIFY(!f.row(a).finished); // marks wait for the close
    }

    // A refresh that leaves no open row closes the window, and this close applies the marks like
    // any other: A stays in the table as finished, while B's row is deleted.
    void refreshWithEveryRowMarkedClosesAndApplies() {
        PopupFixture f;
        const qint64 a = f.addDue(QStringLiteral("A"), 10);
        const qint64 b = f.addDue(QStringLiteral("B"), 20);
        QPointer<AlarmWindow> w = f.openAlarm();
        mark(*w, a, true, false);
        mark(*w, b, false, true);
        w->refreshNow();
        QVERIFY(gone(w));
        QVERIFY(f.row(a).finished);
        QCOMPARE(f.rmdids(), QList<qint64>{a});
        // Up to here the window is only hidden and off the registry; the object goes when the
        // event loop runs.
        settle();
        QVERIFY(w.isNull());
    }

    void refreshWithNoRowLeftCloses() {
        PopupFixture f;
        const qint64 a = f.addDue(QStringLiteral("A"), 10);
        QPointer<AlarmWindow> w = f.openAlarm();
        // Changes the table behind the window's back, so the refresh gets no rows at all, as
        // opposed to rows that are all marked.
        f.db().exec("UPDATE reminder SET finished = 1 WHERE rmdid = ?", {a}); // done elsewhere
        w->refreshNow();
        QVERIFY(gone(w));
        QCOMPARE(f.host.count("refreshDayLists"), 0); // nothing was marked
    }

    void closedWhileItsRefreshWaitsInABox() {
        // A box inside the refresh runs the event loop; the lock closes the window meanwhile.
        PopupFixture f;
        const qint64 a = f.addDue(QStringLiteral("A"));
        QPointer<AlarmWindow> w = f.openAlarm();
        mark(*w, a, true, false);
        bool aliveInTheBox = false;
        f.host.duringRefresh = [&] {
            // The close comes while refreshNow() is still on the stack. The object must outlive
            // the box's event loop, or refreshNow() would return into a deleted window.
            WindowRegistry::close({QStringLiteral("frmAlarm")});
            QEventLoop box;
            // 50 ms of running event loop is time enough for a deletion that was not held back to
            // happen, which aliveInTheBox would then show.
            QTimer::singleShot(50, &box, &QEventLoop::quit);
            box.exec();
            aliveInTheBox = !w.isNull();
        };
        w->refreshNow();
        QVERIFY(aliveInTheBox);
        QVERIFY(gone(w));
        QVERIFY(f.row(a).finished); // the marks were applied once, at the close
        QCOMPARE(f.host.count("refreshDayLists"), 1);
        QTRY_VERIFY(w.isNull());
    }

    void closeAppliesDoneMarks() {
        PopupFixture f;
        const qint64 once = f.addDue(QStringLiteral("Dentist"), 30);
        const qint64 daily = f.addDaily(QStringLiteral("Pills"));
        const qint64 left = f.addDue(QStringLiteral("Left alone"), 40);
        f.host.allEventsOpen = true;
        QPointer<AlarmWindow> w = f.openAlarm();
        mark(*w, once, true, false);
        mark(*w, daily, true, false);

        // The main window closes it by name (exit, lock, quick add, update).
        QCOMPARE(WindowRegistry::close({QStringLiteral("frmAlarm")}), 1);
        QVERIFY(f.row(once).finished);
        QCOMPARE(f.row(once).lostreason, f.userLine("Anna", f.words.st.ok));
        // A done mark rolls a recurring event on instead of finishing it: 2026-03-10 09:00 plus
        // one day is 2026-03-11 09:00, and Anna's line goes back to waiting for the new
        // occurrence.
        const ReminderRow rolled = f.row(daily);
        QVERIFY(!rolled.finished);
        QCOMPARE(rolled.nexttime, at("2026-03-11 09:00:00"));
        QCOMPARE(rolled.lostreason, f.userLine("Anna", f.words.st.waiting));
        QVERIFY(!f.row(left).finished);
        QCOMPARE(f.row(left).lostreason, f.userLine("Anna", f.words.st.waiting));

        QCOMPARE(f.host.icon, 0);
        // Starting at the first list refresh leaves out the refreshAlarmRows call that openAlarm
        // recorded. The all-events list is in the sequence because allEventsOpen was set, and the
        // timer is switched on last, after the lists.
        QCOMPARE(f.host.calls.mid(f.host.calls.indexOf("refreshAllEventsList")),
                 QStringList({"refreshAllEventsList", "refreshDayLists", "switchAlarmTimerOn"}));
        QVERIFY(!f.state.pPosition1Used);
        QVERIFY(gone(w));
        QTRY_VERIFY(w.isNull());
    }

    void closeWithoutMarksRefreshesNothing() {
        PopupFixture f;
        f.addDue(QStringLiteral("A"));
        f.host.icon = 7; // a send failure keeps flashing
        QPointer<AlarmWindow> w = f.openAlarm();
        w->closeShape()->clicked();
        QVERIFY(gone(w));
        // In closeAppliesDoneMarks the icon goes from 6 to 0 at the close; 7 has to stay as it is.
        QCOMPARE(f.host.icon, 7);
        QCOMPARE(f.host.count("refreshDayLists"), 0);
        // The alarm timer is switched on at the close even when there was no mark to apply.
        QVERIFY(f.host.alarmTimerOn);
    }

    void deleteWinsOverDoneAndTakesTheSubEvents() {
        PopupFixture f;
        ReminderRow parent = f.oneTime("Anna", f.now().addSecs(-600),
                                       f.userLine("Anna", f.words.st.waiting) +
                                           f.userLine("Bob", f.words.st.waiting));
        const qint64 id = f.add(parent);
        ReminderRow sub = f.oneTime("Bob", parent.nexttime, f.userLine("Bob", f.words.st.waiting));
        sub.parentid = id;
        sub.ctluser = "Anna";
        f.add(sub);
        const qint64 other = f.addDue(QStringLiteral("Other"));

        QPointer<AlarmWindow> w = f.openAlarm();
        // Both flags are set on the parent. If done won, the row would stay in the table as
        // finished; instead it goes, and the sub-event that names it in parentid goes with it,
        // leaving only "Other".
        mark(*w, id, true, true);
        w->close();
        QCOMPARE(f.rmdids(), QList<qint64>{other});
    }

    void deletingASubEventUpdatesItsParent() {
        PopupFixture f;
        ReminderRow parent = f.oneTime("Bob", f.now().addSecs(-600),
                                       f.userLine("Bob", f.words.st.waiting) +
                                           f.userLine("Anna", f.words.st.waiting));
        parent.remindwho = programUserEntry(f.words.st, "Bob") + QLatin1Char(',') +
                           programUserEntry(f.words.st, "Anna");
        const qint64 pid = f.add(parent);
        ReminderRow sub =
            f.oneTime("Anna", parent.nexttime, f.userLine("Anna", f.words.st.waiting));
        sub.parentid = pid;
        sub.ctluser = "Bob";
        const qint64 sid = f.add(sub);

        QPointer<AlarmWindow> w = f.openAlarm();
        // Anna has a line in the parent too, but only her sub-event is listed, so the mark below
        // can only land on that row.
        QCOMPARE(w->csrAlarm().rowCount(), 1);
        mark(*w, sid, false, true);
        w->close();
        QCOMPARE(f.rmdids(), QList<qint64>{pid});
        // The parent outlives its sub-event but loses both traces of Anna, her status line and her
        // entry in remindwho. Bob's line is untouched and still waiting.
        QCOMPARE(f.row(pid).lostreason, f.userLine("Bob", f.words.st.waiting));
        QVERIFY(!f.row(pid).remindwho.contains("Anna"));
    }

    void doneOnASubEventMirrorsIntoItsParent() {
        PopupFixture f;
        ReminderRow parent = f.oneTime("Bob", f.now().addSecs(-600),
                                       f.userLine("Bob", f.words.st.waiting) +
                                           f.userLine("Anna", f.words.st.waiting));
        const qint64 pid = f.add(parent);
        ReminderRow sub =
            f.oneTime("Anna", parent.nexttime, f.userLine("anna", f.words.st.waiting));
        sub.parentid = pid;
        sub.ctluser = "Bob";
        const qint64 sid = f.add(sub);

        QPointer<AlarmWindow> w = f.openAlarm();
        mark(*w, sid, true, false);
        w->close();
        QVERIFY(f.row(sid).finished); // the line spelt "anna" counts for Anna
        QCOMPARE(f.row(pid).lostreason,
                 f.userLine("Bob", f.words.st.waiting) + f.userLine("Anna", f.words.st.ok));
    }

    void doneMarkOnARowWhoseEntriesRanIsIgnored() {
        PopupFixture f;
        ReminderRow r = f.row(f.addDaily(QStringLiteral("Backup")));
        // The comma and blank at the end must not count as a second entry: ranEntries below holds
        // just the one command.
        r.runexe = QStringLiteral("touch /tmp/x, ");
        ReminderTable::update(f.db(), r);

        QPointer<AlarmWindow> w = f.openAlarm(); // runs the entry and rolls the event on
        QCOMPARE(f.host.ranEntries, QStringList{"touch /tmp/x"});
        QVERIFY(w->csrAlarm().rows[0].FileWasRan);
        // Taken after the opening, because the run itself has already moved the event from
        // 2026-03-10 to 2026-03-11. Comparing the whole row at the end shows that the close wrote
        // nothing; a second roll would have given 2026-03-12.
        const ReminderRow afterRun = f.row(r.rmdid);
        QCOMPARE(afterRun.nexttime, at("2026-03-11 09:00:00"));

        mark(*w, r.rmdid, true, false);
        w->close();
        QCOMPARE(f.row(r.rmdid), afterRun); // not rolled a second time
    }

    void closeFindsTheRowAsStored() {
        // The mail sender completes the mail line after the window opened; the done mark keeps it.
        PopupFixture f;
        ReminderRow r = f.oneTime("Anna", f.now().addSecs(-600),
                                  f.userLine("Anna", f.words.st.waiting) +
                                      f.mailLine("Bob", "bob@example.org", f.words.st.waiting));
        const qint64 id = f.add(r);
        QPointer<AlarmWindow> w = f.openAlarm();
        {
            // A second connection to the same database file plays the mail sender. The block ends
            // it before the window closes and writes its own changes.
            Database sender(f.inst.ctx().paths.database());
            sender.exec("UPDATE reminder SET lostreason = ? WHERE rmdid = ?",
                        {f.userLine("Anna", f.words.st.waiting) +
                             f.mailLine("Bob", "bob@example.org", f.words.st.ok),
                         id});
        }
        mark(*w, id, true, false);
        w->close();
        QVERIFY(f.row(id).finished);
        // The done mark may change Anna's line only. Writing back the text as it was when the
        // window opened would turn Bob's mail line from ok to waiting again.
        QCOMPARE(f.row(id).lostreason, f.userLine("Anna", f.words.st.ok) +
                                           f.mailLine("Bob", "bob@example.org", f.words.st.ok));
    }

    void doneMarkKeepsToItsOccurrence_data() {
        QTest::addColumn<qint64>("alarmBefore");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("refresh"); // the window refreshes before it closes
        QTest::addColumn<QString>("next"); // the stored nexttime after the close
        QTest::addColumn<qint64>("snooze");
        // Daily 09:00, pending today at 09:00, the clock at 09:00.
        QTest::newRow("untouched")
            << qint64(0) << "" << false << "2026-03-11 09:00:00" << qint64(0);
        QTest::newRow("ticked in the Today list")
            << qint64(0) << "tick" << false << "2026-03-11 09:00:00" << qint64(0);
        // 600 seconds from the clock's 09:00 is 09:10. Without an alarm-before the new time goes
        // into nexttime itself, and snooze holds 1.
        QTest::newRow("snoozed") << qint64(0) << "snooze" << false << "2026-03-10 09:10:00"
                                 << qint64(1);
        // With an alarm-before nexttime stays at 09:00 and snooze carries the delay: the alarm
        // time was 09:00 less 1800 s, so 08:30, and 08:30 plus 2400 s is 09:10, which is 600 s
        // after the clock.
        QTest::newRow("snoozed with an alarm-before")
            << qint64(1800) << "snooze" << false << "2026-03-10 09:00:00" << qint64(2400);
        QTest::newRow("saved to another day")
            << qint64(0) << "save" << false << "2026-03-12 09:00:00" << qint64(0);
        // With a day's alarm-before the next occurrence is due at once: the refresh shows it,
        // unmarked.
        QTest::newRow("ticked, next one due at once, refreshed")
            << qint64(86400) << "tick" << true << "2026-03-11 09:00:00" << qint64(0);
    }
    // A done mark counts only for the occurrence that was on show when it was set. If the stored
    // row has moved on by the time of the close, the mark is dropped; in the tick case applying it
    // as well would roll the event to 2026-03-12 instead of 2026-03-11.
    void doneMarkKeepsToItsOccurrence() {
        QFETCH(qint64, alarmBefore);
        QFETCH(QString, meanwhile);
        QFETCH(bool, refresh);
        QFETCH(QString, next);
        QFETCH(qint64, snooze);
        PopupFixture f;
        ReminderRow r = f.row(f.addDaily(QStringLiteral("Pills")));
        r.beforesec = alarmBefore;
        ReminderTable::update(f.db(), r);
        QPointer<AlarmWindow> w = f.openAlarm();
        mark(*w, r.rmdid, true, false);
        // Each branch changes the stored row while the open window still holds its earlier copy
        // with the mark; an empty text leaves the row alone.
        if (meanwhile == "tick") {
            DayLists l = _vRefreshRmdSum(f.db(), f.words, f.state.gcUserName, f.now());
            QCOMPARE(_vRemindEverybody(f.db(), f.words, f.now(), l.today.front(), kCheckAll, &l),
                     TickOutcome::Applied);
        } else if (meanwhile == "snooze") {
            QVERIFY(snoozeReminder(f.db(), r.rmdid, 600, f.now()));
        } else if (meanwhile == "save") {
            ReminderTable::updateFields(f.db(), r.rmdid,
                                        {{"nexttime", QStringLiteral("2026-03-12 09:00:00")}});
        }
        // Used with the 86400 s alarm-before only: 2026-03-11 09:00 less one day is 2026-03-10
        // 09:00, the clock's time, so the event is listed again. It has to come back open, since
        // the mark was for the occurrence before.
        if (refresh) {
            w->refreshNow();
            QVERIFY(!gone(w));
            QCOMPARE(w->csrAlarm().rowCount(), 1);
            QVERIFY(isOpenRow(w->csrAlarm().rows[0]));
        }
        w->close();
        const ReminderRow after = f.row(r.rmdid);
        QCOMPARE(after.nexttime, at(next));
        QCOMPARE(after.snooze, snooze);
        QVERIFY(!after.finished);
        QCOMPARE(after.lostreason, f.userLine("Anna", f.words.st.waiting));
    }

    void postponeAppliesTheMarksAndSetsTheInterval() {
        PopupFixture f;
        const qint64 a = f.addDue(QStringLiteral("A"), 10);
        const qint64 b = f.addDue(QStringLiteral("B"), 20);
        const qint64 c = f.addDue(QStringLiteral("C"), 30);
        QPointer<AlarmWindow> w = f.openAlarm();
        mark(*w, a, true, false);
        mark(*w, b, true, false);
        // Queued before the click, because the click asks for the choice at once. Counting from 0,
        // item 3 of 5, 10, 30 and 60 minutes is one hour, so the interval is 60 * 60000 = 3600000
        // ms.
        f.inst.prompter().menuChoices.push_back(3); // gOneHour
        w->shpSnooze()->clicked();
        QCOMPARE(f.host.alarmInterval, 3600000);
        QVERIFY(gone(w));
        // Postponing closes the window in the usual way, so A and B are finished, and C, which has
        // no mark, stays pending.
        QVERIFY(f.row(a).finished && f.row(b).finished && !f.row(c).finished);
    }

    void postponeWithoutAChoiceKeepsTheWindow() {
        PopupFixture f;
        f.addDue(QStringLiteral("A"));
        QPointer<AlarmWindow> w = f.openAlarm();
        // No menu choice is queued, so the menu ends without an answer; neither the window nor the
        // interval of 60000 ms may change.
        w->shpSnoozeClick();
        QVERIFY(w->isVisible());
        QCOMPARE(f.host.alarmInterval, 60000);
    }

    // Three clicks on A mark it, clear it and mark it again, and the window stays because B is
    // still open. The delete mark on B leaves no open row, so that click closes the window and
    // applies both marks.
    void cellButtonsMarkAndCloseByRuleA() {
        PopupFixture f;
        const qint64 a = f.addDue(QStringLiteral("A"), 10);
        const qint64 b = f.addDue(QStringLiteral("B"), 20);
        QPointer<AlarmWindow> w = f.openAlarm();
        CellButtons::click(*w->grid(), "cmdisok", rowOf(*w, a));
        CellButtons::click(*w->grid(), "cmdisok", rowOf(*w, a)); // un-marks again
        CellButtons::click(*w->grid(), "cmdisok", rowOf(*w, a));
        QVERIFY(w->isVisible());
        CellButtons::click(*w->grid(), "cmdalarmdelete", rowOf(*w, b));
        QVERIFY(gone(w));
        QVERIFY(f.row(a).finished);
        QCOMPARE(f.rmdids(), QList<qint64>{a});
    }

    void snoozeButtonOpensTheSnoozeWindow() {
        PopupFixture f;
        const qint64 a = f.addDue(QStringLiteral("A"));
        QPointer<AlarmWindow> w = f.openAlarm();
        CellButtons::click(*w->grid(), "cmdalarmsnooze", 0);
        // The click has returned with the snooze window still open, so it can be looked up by name
        // here. The fixture's destructor closes it.
        auto* snooze = qobject_cast<SnoozeWindow*>(WindowRegistry::find("FRMSNOOZE"));
        QVERIFY(snooze);
        QCOMPARE(snooze->_Rmdid(), a);
        QVERIFY(snooze->isModal());
    }

    // An accepted edit closes the alarm window. A refused one reached the main form but leaves the
    // window open, and someone else's event is not passed to the form at all.
    void editButtonOpensTheEditorAndCloses_data() {
        QTest::addColumn<QString>("ctluser");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("closed");
        QTest::newRow("own event") << "Anna" << false << true << true;
        QTest::newRow("editor holds unsaved work") << "Anna" << true << true << false;
        QTest::newRow("someone else's event") << "Bob" << false << false << false;
    }
    void editButtonOpensTheEditorAndCloses() {
        QFETCH(QString, ctluser);
        QFETCH(bool, refuse);
        QFETCH(bool, edited);
        QFETCH(bool, closed);
        PopupFixture f;
        ReminderRow r = f.row(f.addDue(QStringLiteral("A")));
        r.ctluser = ctluser;
        ReminderTable::update(f.db(), r);
        EditForm form(f.inst.ctx(), f.state);
        form.refuse = refuse;
        f.host.form = &form;
        QPointer<AlarmWindow> w = f.openAlarm();
        CellButtons::click(*w->grid(), "cmdalarmedit", 0);
        QCOMPARE(form.edited, edited ? QList<qint64>{r.rmdid} : QList<qint64>{});
        QCOMPARE(gone(w), closed);
        // Closes the window in the cases that kept it open. settle() then deletes it while form,
        // which the host points to, still exists.
        w->close();
        settle();
    }

    void arrowsScrollOneRow() {
        PopupFixture f;
        for (int i = 0; i < 6; ++i)
            f.addDue(QStringLiteral("E%1").arg(i), i + 1);
        QPointer<AlarmWindow> w = f.openAlarm();
        // Made too low for all six events, so that there is a row to scroll to.
        w->resize(AlarmWindow::kWidth, 102);
        QCOMPARE(w->topRow(), 0);
        w->scrollRows(1);
        QCOMPARE(w->topRow(), 1);
        w->scrollRows(-1);
        // One step more than there is room for: the top row has to stop at 0.
        w->scrollRows(-1);
        QCOMPARE(w->topRow(), 0);
    }
};

QTEST_MAIN(TestAlarmWindow)
#include "tst_alarmwindow.moc"
