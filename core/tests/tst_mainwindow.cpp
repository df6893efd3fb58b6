// The main window frame: section bar, Init's rows and timers, status bar, maximise, close box,
// the timer bracket, closing windows by name, exit and the developer gestures.
#include "FakeForm.h"
#include "core/base/SignInState.h"
#include "core/storage/Database.h"
#include "core/testing/TestInstallation.h"
#include "core/ui/TrayIcon.h"
#include "core/ui/WindowRegistry.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QTest>

using namespace ormbel;
using ormbel::testing::FakeForm;
using ormbel::testing::TestInstallation;

namespace {

// Clears all five marker files before creating the wanted ones, so a case starts from exactly the
// listed set whatever the installation came with. The files stay empty, because nothing is written
// to them. QVERIFY only returns from this helper when an open fails; the failure is recorded, but
// the caller runs on.
void setMarkers(TestInstallation& inst, const QStringList& markers) {
    for (const char* m : {"rmd", "cld", "pim", "srb", "wth"})
        QFile::remove(inst.ctx().paths.marker(QLatin1String(m)));
    for (const QString& m : markers) {
        QFile f(inst.ctx().paths.marker(m));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

// A form that has already been started, with everything it depends on. Members are destroyed in
// reverse order, so the form goes before the state and the installation it was built from; keep
// inst and state declared above it.
struct Started {
    TestInstallation inst;
    SignInState state;
    std::unique_ptr<FakeForm> form;
    // The order matters: markers and user name must be in place before start(), which chooses the
    // sections and the user's rows from them. The default markers give pages 1, 2 and 6.
    explicit Started(const QStringList& markers = {QStringLiteral("rmd"), QStringLiteral("cld")},
                     const QString& user = QStringLiteral("Anna")) {
        setMarkers(inst, markers);
        state.gcUserName = user;
        form = std::make_unique<FakeForm>(inst.ctx(), state);
        started = form->start();
    }
    // The initialiser runs before the constructor body although it stands below it, so the result
    // of start() is what remains.
    bool started = false;
};

} // namespace

// Runs the window through FakeForm, which records what the form calls (calls, shownNotes,
// loopEnded) so the tests can count it. Tests that need a window build their own TestInstallation,
// so database rows, marker files, clock and recorded prompts do not carry over from one test to
// the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Page 6 is expected in every row, even without markers; rmd brings page 1, cld page 2 and wth
    // page 5. The timers are expected to run as soon as one marker exists, and to stay off when
    // there is none.
    void sectionBar_data() {
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<bool>("timersOn");
        QTest::newRow("reminders only") << QStringList{"rmd"} << QList<int>{1, 6} << true;
        QTest::newRow("none") << QStringList{} << QList<int>{6} << false;
        QTest::newRow("rmd cld wth")
            << QStringList{"rmd", "cld", "wth"} << QList<int>{1, 2, 5, 6} << true;
        QTest::newRow("all") << QStringList{"rmd", "cld", "pim", "srb", "wth"}
                             << QList<int>{1, 2, 3, 4, 5, 6} << true;
    }
    void sectionBar() {
        QFETCH(QStringList, markers);
        QFETCH(QList<int>, pages);
        QFETCH(bool, timersOn);
        Started s(markers);
        QVERIFY(s.started);
        OrmbelForm& f = *s.form;
        QCOMPARE(f.shownPages(), pages);
        // Position is the 1-based rank among the shown pages, not the page number. With pages 1,
        // 2, 5 and 6, page 5 sits at position 3, so hidden sections leave no gap in the bar.
        for (int position = 1; position <= pages.size(); ++position) {
            SectionImage* img = f.sectionImage(pages[position - 1]);
            QVERIFY(!img->isHidden());
            QCOMPARE(img->y(), OrmbelForm::imageTop(position));
        }
        // Goes over all six pages, so a section shown without its marker fails as well as a
        // missing one.
        for (int page = 1; page <= 6; ++page)
            QCOMPARE(f.sectionImage(page)->isHidden(), !pages.contains(page));
        // The first shown section is selected at start.
        QCOMPARE(f.currentPage(), pages.first());
        // The tag holds the position, with an S added while the section is selected. It goes from
        // "1S" to "1" once another section is clicked.
        QCOMPARE(f.sectionImage(pages.first())->tag(), QStringLiteral("1S"));
        QCOMPARE(f.sectionImage(pages.first())->look(), QStringLiteral("selected"));
        QCOMPARE(f.pageMarker()->y(), 32);
        QCOMPARE(f.pageMarkerShadow()->y(), 33);
        for (QTimer* t : {&f.tmrAlarm, &f.tmrAlarmMail, &f.tmrBackup, &f.tmrSaveNote})
            QCOMPARE(t->isActive(), timersOn);
        // The flash timer is separate from the four above: it must be off after start whether or
        // not any marker exists.
        QVERIFY(!f.tmrFlashIcon.isActive());
        QVERIFY(f._lEnterOk);
        // With one page, the first and the last section are the same image, so the checks below
        // would ask for "1S" and "1" on it at once.
        if (pages.size() == 1)
            return;
        // Clicking the last image moves the marker to its position.
        f.clickSection(6);
        // The marker is placed by rank too: for pages 1, 2, 5 and 6, clicking page 6 moves it to
        // markerTop(4), and the tag becomes "4S".
        QCOMPARE(f.pageMarker()->y(), OrmbelForm::markerTop(pages.size()));
        QCOMPARE(f.hideSplitLine()->y(), OrmbelForm::markerTop(pages.size()) + 1);
        QCOMPARE(f.sectionImage(6)->tag(), QString::number(pages.size()) + QLatin1Char('S'));
        QCOMPARE(f.sectionImage(pages.first())->tag(), QStringLiteral("1"));
    }

    // The enter and leave events are sent straight to the image, so the result does not depend on
    // where the real pointer is. Entering shows the section word in the status bar, and leaving
    // must bring back _cStatusBarWord, not the text that stood there before.
    void hoverShowsTheSectionWord() {
        Started s;
        SectionImage* calendar = s.form->sectionImage(OrmbelForm::PageCalendar);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(calendar, &enter);
        QCOMPARE(calendar->look(), QStringLiteral("focus"));
        QCOMPARE(s.form->statusText(), s.inst.ctx().w("gCalendar"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(calendar, &leave);
        QCOMPARE(calendar->look(), QStringLiteral("gray"));
        QCOMPARE(s.form->statusText(), s.form->_cStatusBarWord);
        // The selected image keeps its picture.
        SectionImage* reminder = s.form->sectionImage(OrmbelForm::PageReminder);
        QApplication::sendEvent(reminder, &enter);
        QCOMPARE(reminder->look(), QStringLiteral("selected"));
    }

    // Fixed pixel values, because the step is not a whole number: from position 2 to 6 the marker
    // moves 147 pixels and the image 150, neither divisible by four. The distance between marker
    // and image also grows, from 4 to 7 pixels.
    void markerTops() {
        QCOMPARE(OrmbelForm::markerTop(2), 69);
        QCOMPARE(OrmbelForm::imageTop(2), 73);
        QCOMPARE(OrmbelForm::markerTop(6), 216);
        QCOMPARE(OrmbelForm::imageTop(6), 223);
    }

    // Follows one user through three starts on the same database: the first creates the option and
    // note rows, the later ones must find them again. The blanks around the name check that it is
    // trimmed before it is stored.
    void optionRowCopiedFromTemplate() {
        Started s({QStringLiteral("rmd")}, QStringLiteral("  Anna "));
        QVERIFY(s.started);
        Database& db = s.inst.db();
        // Without a WHERE clause this changes both the template and Anna's row, so the field by
        // field comparison below still holds. The new values are seen by the next start only.
        db.exec(QStringLiteral("UPDATE option SET failretry = 99, RmdInterval = 5"));
        const auto rows = db.rows(QStringLiteral("SELECT * FROM option ORDER BY optid"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1].value("user").toString(), QStringLiteral("Anna"));
        QVERIFY(rows[1].value("optid").toLongLong() > rows[0].value("optid").toLongLong());
        // Takes the field names from the row itself, so a column added to the table later is
        // compared too. Only the key and the user name may differ from the template.
        for (const QString& field : rows[0].keys())
            if (field != QLatin1String("optid") && field != QLatin1String("user"))
                QCOMPARE(rows[1].value(field), rows[0].value(field));
        // Still the values published by the first start, 3 and 1, although the table now holds 99
        // and 5: the state is filled at start and does not follow the table.
        QCOMPARE(s.state.gnFailRetry, 3);
        QCOMPARE(s.state.gnRmdInterval, 1);
        // A second start finds the row again (any letter case) and publishes it clamped.
        SignInState again;
        again.gcUserName = QStringLiteral("ANNA");
        FakeForm second(s.inst.ctx(), again);
        QVERIFY(second.start());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM option")).toInt(), 2);
        // The stored 99 is cut down to 20, while 5 lies within its range and passes unchanged.
        QCOMPARE(again.gnFailRetry, 20);
        QCOMPARE(again.gnRmdInterval, 5);
        // The note row exists and was handed to the note pad.
        db.exec(QStringLiteral("UPDATE note SET note = 'hello'"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM note WHERE norm(user) = 'ANNA'"))
                     .toInt(),
                 1);
        // The second form started before the note was changed, so it was handed an empty text
        // once. The third start below is the one that reads 'hello'.
        QCOMPARE(second.shownNotes, QStringList{QString()});
        FakeForm third(s.inst.ctx(), again);
        QVERIFY(third.start());
        QCOMPARE(third.shownNotes, QStringList{QStringLiteral("hello")});
        // Three starts under two spellings of the name still share one note row.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM note")).toInt(), 1);
        QCOMPARE(second._tFDateReminderCld, db.stamp(QStringLiteral("reminder")));
        QCOMPARE(second.csrCalendar.fieldCount(), 7);
        QCOMPARE(second.csrCalendar.rowCount(), 6);
    }

    // Without the template row there is nothing to copy for a new user, so start() must return
    // false after showing the box. It has to stop before the note step: no _vSaveNote call and no
    // row in the note table.
    void missingTemplateEndsTheProgram() {
        TestInstallation inst;
        inst.db().exec(QStringLiteral("DELETE FROM option"));
        SignInState state;
        state.gcUserName = QStringLiteral("Anna");
        FakeForm form(inst.ctx(), state);
        QVERIFY(!form.start());
        const Prompt box = inst.prompter().messages().last();
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("Option table missed FACTORY record !"));
        QCOMPARE(box.icon, BoxIcon::Stop);
        QVERIFY(!form.calls.contains(QStringLiteral("_vSaveNote")));
        QCOMPARE(inst.db().scalar(QStringLiteral("SELECT count(*) FROM note")).toInt(), 0);
    }

    void templateIsNoUsersRow() {
        // A user named like the template never takes the template as its own row.
        Started s({QStringLiteral("rmd")}, QStringLiteral("-=FACTORY=-"));
        QVERIFY(s.started);
        // Two rows mean the template plus a row of the user's own; one would mean that the
        // template had been taken over.
        QCOMPARE(s.inst.db().scalar(QStringLiteral("SELECT count(*) FROM option")).toInt(), 2);
    }

    void statusBarWords() {
        TestInstallation inst;
        // The clock is set before the form is built, because the date texts are expected right
        // after construction, without start().
        inst.clock().set(DateTime::fromParts(2026, 12, 21, 9, 0));
        SignInState state;
        FakeForm form(inst.ctx(), state);
        // The first text and _cStatusBarWord write the date differently, month first against day
        // first. Setting an empty text falls back to the second form, so the first one is not seen
        // again.
        QCOMPARE(form.statusText(), QStringLiteral("December 21, 2026 , Monday"));
        QCOMPARE(form._cStatusBarWord, QStringLiteral("21 December 2026 , Monday"));
        form.setStatusText(QStringLiteral("Reminder"));
        QCOMPARE(form.statusText(), QStringLiteral("Reminder"));
        form.setStatusText(QString());
        QCOMPARE(form.statusText(), QStringLiteral("21 December 2026 , Monday"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Ormbel * Calendar"));
        QCOMPARE(form.objectName(), QStringLiteral("ormbelform"));
    }

    void sizeAndMaximiseRoundTrip() {
        Started s;
        OrmbelForm& f = *s.form;
        QCOMPARE(f.size(), QSize(800, 600)); // the injected 1280 x 1024 screen
        // Centred on the screen: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
        QCOMPARE(f.pos(), QPoint(240, 212));
        // Moves the window away from its start geometry, so the second click has to restore what
        // was remembered and cannot pass by returning to the default place.
        f.setGeometry(100, 50, 700, 500);
        const QRect before = f.geometry();
        f.shpMaxClick();
        QVERIFY(f._lWindowIsMax);
        // Maximising is done by geometry: on this screen the window becomes 1274 x 991 at (0, 1).
        QCOMPARE(f.geometry(), QRect(0, 1, 1280 - 6, 1024 - 33));
        QCOMPARE(f.minimumSize(), f.maximumSize()); // fixed border
        f.shpMaxClick();
        QVERIFY(!f._lWindowIsMax);
        QCOMPARE(f.geometry(), before);
        QVERIFY(f.minimumSize() != f.maximumSize());
    }

    // The size is taken before start() and compared after it, so on an 800 x 600 screen start()
    // must leave the constructed size alone.
    void smallScreenKeepsTheDesignedSize() {
        TestInstallation inst;
        inst.ctx().screen = QRect(0, 0, 800, 600);
        SignInState state;
        FakeForm form(inst.ctx(), state);
        const QSize designed = form.size();
        QVERIFY(form.start());
        QCOMPARE(form.size(), designed);
    }

    // The second column is the icon index expected after the click. Indexes 3, 6 and 8 fall back
    // to 0, while 10 is kept.
    void closeBox_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("after");
        QTest::newRow("reminder flashing stops") << 6 << 0;
        QTest::newRow("failure flashing stops") << 8 << 0;
        QTest::newRow("blank index stops") << 3 << 0;
        QTest::newRow("mail icon stays") << 10 << 10;
        QTest::newRow("normal stays") << 0 << 0;
    }
    void closeBox() {
        QFETCH(int, icon);
        QFETCH(int, after);
        Started s;
        OrmbelForm& f = *s.form;
        f.show();
        f.set_nCurrIcon(icon);
        f.shpCloseClick();
        QCOMPARE(f._nCurrIcon(), after);
        // The test never starts this timer itself, yet it must run for the mail icon that stays
        // and be stopped wherever the index ends at 0.
        QCOMPARE(f.tmrFlashIcon.isActive(), after != 0);
        // Without a notification area the close box only minimises.
        QCOMPARE(f.isHidden(), TrayIcon::hostAvailable());
        QVERIFY(f.isMinimized() || f.isHidden());
        // The system's close command does the same and the window lives on.
        f.showNormal();
        QVERIFY(!f.close());
        QVERIFY(!f.released());
    }

    // Checks that _vTimerClose and _vTimerRestore work as a counted pair, as needed when one
    // dialog opens another.
    void timerBracketNests() {
        Started s;
        OrmbelForm& f = *s.form;
        // The mail timer is switched off by hand, so that the remembered states are mixed and
        // restoring cannot simply start everything.
        f.tmrAlarmMail.stop();
        f.tmrFlashIcon.start();
        f._vTimerClose();
        // The second call finds the timers already stopped. It must not record that as their
        // former state, or the last restore would leave them all off.
        f._vTimerClose();
        for (QTimer* t :
             {&f.tmrAlarm, &f.tmrAlarmMail, &f.tmrSaveNote, &f.tmrBackup, &f.tmrUpdateList})
            QVERIFY(!t->isActive());
        // The flash timer is outside the bracket and goes on running while the others are held.
        QVERIFY(f.tmrFlashIcon.isActive());
        f._vTimerRestore();
        QVERIFY(!f.tmrAlarm.isActive()); // only the outermost restore gives them back
        // Timers started while the dialog is open get their former state too: off stays off.
        f.tmrAlarmMail.start();
        f.tmrUpdateList.start();
        f._vTimerRestore();
        QVERIFY(f.tmrAlarm.isActive());
        QVERIFY(!f.tmrAlarmMail.isActive());
        QVERIFY(f.tmrSaveNote.isActive());
        QVERIFY(f.tmrBackup.isActive());
        QVERIFY(!f.tmrUpdateList.isActive());
    }

    // First closes the sub-forms by object name, then takes the full exit path, which also closes
    // the pop-up that was spared before.
    void releaseSubFormsByName() {
        Started s;
        // These widgets live on the stack and are read again after closing, so the closing code
        // must not delete them.
        QWidget snooze, alarm, about;
        snooze.setObjectName(QStringLiteral("frmSnooze"));
        alarm.setObjectName(QStringLiteral("frmAlarm"));
        // Upper case on purpose: the name must be matched regardless of letter case.
        about.setObjectName(QStringLiteral("FRMABOUT"));
        for (QWidget* w : {&snooze, &alarm, &about})
            w->show();
        s.form->_vReleaseSubForm();
        QVERIFY(!snooze.isVisible());
        QVERIFY(!about.isVisible());
        QVERIFY(alarm.isVisible()); // pop-ups are left alone
        QVERIFY(!WindowRegistry::exists(QStringLiteral("frmSnooze")));
        QVERIFY(WindowRegistry::exists(QStringLiteral("frmAlarm")));
        // The blanks and small letters check that the argument is normalised before it is
        // compared. Exit must save the note once, end the loop once and stop all six timers,
        // including the flash timer that _vTimerClose leaves running.
        s.form->_vExitForm(QStringLiteral(" exit "));
        QVERIFY(!alarm.isVisible());
        QVERIFY(s.form->released());
        QCOMPARE(s.form->loopEnded, 1);
        QCOMPARE(s.form->count(QStringLiteral("_vSaveNote")), 1);
        for (QTimer* t : {&s.form->tmrAlarm, &s.form->tmrAlarmMail, &s.form->tmrBackup,
                          &s.form->tmrFlashIcon, &s.form->tmrSaveNote, &s.form->tmrUpdateList})
            QVERIFY(!t->isActive());
        QVERIFY(s.form->close()); // a released window may close
    }

    void hideFrameLines() {
        Started s;
        QWidget parent;
        QWidget grid(&parent);
        grid.setObjectName(QStringLiteral("grdToday"));
        grid.setGeometry(10, 20, 100, 50);
        s.form->_vHideFrame(&grid, 1, Qt::white);
        auto* d = parent.findChild<QWidget*>(QStringLiteral("lingrdTodayD"));
        auto* r = parent.findChild<QWidget*>(QStringLiteral("lingrdTodayR"));
        QVERIFY(d && r);
        // The lines cover the last pixel row and column of the grid: 20 + 50 - 1 = 69 for the
        // lower one, 10 + 100 - 1 = 109 for the right one. They are children of the grid's parent,
        // named "lin", the grid's name, then D or R.
        QCOMPARE(d->geometry(), QRect(10, 69, 100, 1));
        QCOMPARE(r->geometry(), QRect(109, 20, 1, 50));
        grid.setGeometry(10, 20, 200, 80);
        s.form->_vHideFrame(&grid, 2, Qt::white);
        // Reads the pointer found before the second call, so the existing line must be moved and
        // not replaced: 20 + 80 - 1 = 99, with the new width of 200.
        QCOMPARE(d->geometry(), QRect(10, 99, 200, 1));
    }

    void developerGestures_data() {
        QTest::addColumn<bool>("development");
        QTest::newRow("installed build: nothing") << false;
        QTest::newRow("development mode") << true;
    }
    // Runs the same gestures in both modes. Installed mode must leave timers, tables and prompts
    // untouched, so each expected value is a pair chosen by the mode.
    void developerGestures() {
        QFETCH(bool, development);
        TestInstallation inst;
        inst.ctx().mode = development ? RunMode::Development : RunMode::Installed;
        setMarkers(inst, {QStringLiteral("rmd")});
        inst.addUser(QStringLiteral("Anna"));
        inst.db().insert(QStringLiteral("reminder"), {{"user", "Anna"}, {"subject", "x"}});
        SignInState state;
        state.gcUserName = QStringLiteral("Anna");
        FakeForm form(inst.ctx(), state);
        QVERIFY(form.start());
        // Remembers how many boxes were shown up to here, so that only those raised by the
        // gestures are counted below.
        const int asked = static_cast<int>(inst.prompter().messages().size());

        form.devPageWordPress(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(form.tmrAlarm.isActive(), !development);
        QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier);
        form.devBackupGesture();
        QCOMPARE(form.count(QStringLiteral("tmrBackup")), development ? 1 : 0);
        form.devPageWordPress(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
        Database& db = inst.db();
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM reminder")).toInt(),
                 development ? 0 : 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM opass")).toInt(),
                 development ? 0 : 1);
        // Deleting spares one option row: of the template and Anna's row, one remains, which a
        // later start needs to copy from.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM option")).toInt(),
                 development ? 1 : 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT language FROM account")).toString(),
                 development ? QString() : QStringLiteral("english"));
        QCOMPARE(form.loopEnded, development ? 1 : 0);
        QCOMPARE(static_cast<int>(inst.prompter().messages().size()) - asked, development ? 4 : 0);
        if (development) {
            const auto boxes = inst.prompter().messages();
            // Indexes count from the remembered number: muting asks first, backup third and
            // deleting fourth.
            QCOMPARE(boxes[asked].text, QStringLiteral("Mute ALL ?"));
            QCOMPARE(boxes[asked].title, QStringLiteral("!!!"));
            QCOMPARE(boxes[asked + 2].text, QStringLiteral("Backup ALL ?"));
            QCOMPARE(boxes[asked + 3].text, QStringLiteral("Delete ALL ?"));
        }
    }
};

// The tests create widgets, so this main has to supply a QApplication. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
