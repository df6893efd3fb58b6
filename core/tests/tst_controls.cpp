// The shared controls: grid sorting and cell controls, button bars, the event-type combo and the
// click rules of the grid-cell buttons.
#include "FakeForm.h"
#include "core/base/SignInState.h"
#include "core/controls/ButtonBar.h"
#include "core/controls/CellButtons.h"
#include "core/controls/basegrid.h"
#include "core/controls/cboeventtype.h"
#include "core/storage/Database.h"
#include "core/testing/TestInstallation.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

using namespace ormbel;
using ormbel::testing::FakeForm;
using ormbel::testing::TestInstallation;

namespace {

struct EventRow {
    QString subject;
    int every = 0;
    QString note;
};

// Each field carries a getter that turns a row into a QVariant. The kinds matter to the sort test:
// Text and Number can be sorted, Memo can't.
StructCursor<EventRow> eventCursor() {
    StructCursor<EventRow> c(QStringLiteral("csrRmdAllEvents"),
                             {{QStringLiteral("subject"), FieldKind::Text,
                               [](const EventRow& r) { return QVariant(r.subject); }},
                              {QStringLiteral("every"), FieldKind::Number,
                               [](const EventRow& r) { return QVariant(r.every); }},
                              {QStringLiteral("note"), FieldKind::Memo,
                               [](const EventRow& r) { return QVariant(r.note); }}});
    // The rows start unsorted, and the numbers tell numeric order from text order: 1, 2, 10 gives
    // a, c, b, whereas the texts "1", "10", "2" would give a, b, c.
    c.rows = {
        {QStringLiteral("b"), 10, {}}, {QStringLiteral("c"), 2, {}}, {QStringLiteral("a"), 1, {}}};
    return c;
}

// Reads column 0 from the source in its present row order, so a sort shows up here only if it
// rearranged the source itself and not just the view.
QStringList subjects(const GridSource& c) {
    QStringList out;
    for (int r = 0; r < c.rowCount(); ++r)
        out << c.value(r, 0).toString();
    return out;
}

// A pop-up window with a grid: records what the cell buttons ask of it.
class PopupHost : public QWidget, public CellButtonHost {
public:
    // The grid gets the host as its parent, while the form is only pointed at and must outlive the
    // host; the tests declare the form first for that reason.
    PopupHost(AppContext& ctx, OrmbelForm* form) : form(form), grid(new basegrid(ctx, this)) {}
    OrmbelForm* form;
    basegrid* grid;
    int closed = 0;
    int tickCalls = 0;
    QStringList opened;
    // The same day as the fixed clock of TestInstallation, so the host and the context agree on
    // what today is.
    QDate day{2026, 3, 10};
    void clickCloseShape() override { ++closed; }
    OrmbelForm* mainForm() override { return form; }
    void openSnooze(int, int, qint64 rmdid) override {
        opened << QStringLiteral("snooze:%1").arg(rmdid);
    }
    void openErrorDetail(int, int) override { opened << QStringLiteral("detail"); }
    void openEventStatus(basegrid&, int, int) override { opened << QStringLiteral("status"); }
    void remindEverybody(basegrid&) override { ++tickCalls; }
    QDate today() const override { return day; }
};

} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    // The event-type list is reached through static calls and shared between combos, so it could
    // carry one test's types into the next. QtTest runs init() before each test function and
    // before each of its data rows.
    void init() { EventTypeList::reset(); }

    // Follows the sort state through repeated calls: the same column turns from ascending to
    // descending, a different column starts over, and a memo column leaves both the order text and
    // the rows alone.
    void headerSortSequence() {
        TestInstallation inst;
        auto cursor = eventCursor();
        basegrid grid(inst.ctx(), nullptr, true);
        // The grid works on this cursor and not on a copy, as the checks on the cursor's rows
        // show. The cursor is declared first so that it is destroyed after the grid.
        grid.setRecordSource(&cursor);
        QVERIFY(grid._lCanSort);

        grid._vSort(0);
        QCOMPARE(grid._cOrderColumn, QStringLiteral("SUBJECT,ASC"));
        QCOMPARE(subjects(cursor), (QStringList{"a", "b", "c"}));
        // The sorted column is marked by a bold header font, which has to go again once another
        // column takes over the order.
        QVERIFY(grid.model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        grid._vSort(0);
        QCOMPARE(grid._cOrderColumn, QStringLiteral("SUBJECT,DESC"));
        QCOMPARE(subjects(cursor), (QStringList{"c", "b", "a"}));
        // Numbers sort as numbers; another column starts ascending again.
        grid._vSort(1);
        QCOMPARE(grid._cOrderColumn, QStringLiteral("EVERY,ASC"));
        QCOMPARE(subjects(cursor), (QStringList{"a", "c", "b"}));
        QVERIFY(!grid.model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        // A memo column changes nothing.
        grid._vSort(2);
        QCOMPARE(grid._cOrderColumn, QStringLiteral("EVERY,ASC"));
        QCOMPARE(subjects(cursor), (QStringList{"a", "c", "b"}));
    }

    // Takes the same sort through a real mouse click, to cover the link from the header to the
    // grid's sorting.
    void headerClickSorts() {
        TestInstallation inst;
        VariantCursor cursor(QStringLiteral("csr"), {{QStringLiteral("name")}});
        cursor.rows = {{{"name", "y"}}, {{"name", "x"}}};
        basegrid grid(inst.ctx(), nullptr, true);
        grid.setRecordSource(&cursor);
        grid.resize(300, 200);
        grid.show();
        // The window has to be on screen before the click, so that the header sections have their
        // final positions.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QHeaderView* header = grid.horizontalHeader();
        // The event goes to the header's viewport because the section position is given in
        // viewport coordinates; the point lies 5 pixels inside column 0, at half the header's
        // height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QCOMPARE(cursor.value(0, 0).toString(), QStringLiteral("x"));
        // The cursor and the model are both asked, since the view must show the new order as well
        // as the source having it.
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0)).toString(), QStringLiteral("x"));
    }

    // Checks that a column can be given a cell control and hidden in one call, and that an unknown
    // field is answered with a message and false.
    void columnReset() {
        TestInstallation inst;
        auto cursor = eventCursor();
        basegrid grid(inst.ctx());
        grid.setRecordSource(&cursor);
        // The field name is matched without regard to case or outer blanks: " EVERY " finds
        // "every", which is column 1. The final false hides that column.
        QVERIFY(grid._vColumnReset(QStringLiteral(" EVERY "), QStringLiteral("cmdisok"),
                                   QStringLiteral("ormbelclass"), false));
        QVERIFY(grid.isColumnHidden(1));
        QCOMPARE(grid.columnControl(1), QStringLiteral("cmdisok"));
        QVERIFY(grid.itemDelegateForColumn(1));
        QVERIFY(!grid._vColumnReset(QStringLiteral("nosuchfield")));
        const Prompt shown = inst.prompter().messages().last();
        QCOMPARE(shown.text, QStringLiteral("FieldName is not exist!"));
        QCOMPARE(shown.title, inst.ctx().w(QStringLiteral("gAttention")));
        QCOMPARE(shown.icon, BoxIcon::Information);
    }

    // Buttons join a bar by its name and a position from 1 up. Six controls are created here, but
    // the bar ends with four: New at 1, Edit at 2 in place of Old, the split line at 3 and Delete
    // at 10.
    void buttonBar() {
        TestInstallation inst;
        QWidget window;
        new lblbutton(inst.ctx(), QStringLiteral("lblNew"), QStringLiteral("New"),
                      QStringLiteral("colRmdBtn"), 1, &window);
        auto* old = new lblbutton(inst.ctx(), QStringLiteral("lblOld"), QStringLiteral("Old"),
                                  QStringLiteral("colRmdBtn"), 2, &window);
        auto* split = new linbtnsplit(inst.ctx(), QStringLiteral("linSplit"),
                                      QStringLiteral("colRmdBtn"), 3, &window);
        auto* later = new lblbutton(inst.ctx(), QStringLiteral("lblEdit"), QStringLiteral("Edit"),
                                    QStringLiteral("colRmdBtn"), 2, &window);
        auto* last = new lblbutton(inst.ctx(), QStringLiteral("lblDelete"), QStringLiteral("Del"),
                                   QStringLiteral("colRmdBtn"), 10, &window);
        // Position 0 counts as not set: the control reports itself by name and stays out of the
        // bar.
        new lblbutton(inst.ctx(), QStringLiteral("lblZero"), QStringLiteral("Zero"),
                      QStringLiteral("colRmdBtn"), 0, &window);
        QCOMPARE(inst.prompter().lastText(), QStringLiteral("lblZero_nBtnSort not setup"));
        // The window lists its bars by name, with a comma before the name; the bar appears once
        // although several controls named it.
        QCOMPARE(window.property("_cBtnCollectionList").toString(), QStringLiteral(",colRmdBtn"));

        ButtonBar* bar = ButtonBar::find(&window, QStringLiteral("colRmdBtn"));
        QVERIFY(bar);
        const QList<QWidget*> members = bar->members();
        QCOMPARE(members.size(), 4); // the later position 2 replaced the earlier
        QVERIFY(!members.contains(old));
        QCOMPARE(members[1], later);

        // The first member is the anchor. The bar leaves it where it is and places the others to
        // its right, so it is moved before adjust() to give the sums below a known start.
        members[0]->move(10, 5);
        later->hide();
        bar->adjust(false);
        // With false, adjust() also brings a hidden member back into view, so the hidden button
        // takes its place in the row again.
        QVERIFY(!later->isHidden());
        // Members stand 5 pixels apart. With a first button 60 wide, for example, the second would
        // start at 10 + 60 + 5 = 75.
        QCOMPARE(later->x(), 10 + members[0]->width() + 5);
        QCOMPARE(split->x(), later->x() + later->width() + 5);
        // The member after a split line gets 4 pixels more than the usual gap of 5.
        QCOMPARE(last->x(), split->x() + split->width() + 5 + 4); // 10 sorts after 3
        QCOMPARE(last->y(), later->y());
    }

    // A bar formed on a page without a parent has to move to the main window when the page is put
    // in, so that later members and the redraw find one bar there and not two.
    void barOfAPagePutIntoTheMainWindow() {
        TestInstallation inst;
        SignInState state;
        state.gcUserName = QStringLiteral("Anna");
        FakeForm form(inst.ctx(), state);
        QVERIFY(form.start());
        // The section page is built on its own, as a subsystem does, and put in afterwards.
        auto* page = new QWidget;
        auto* first = new lblbutton(inst.ctx(), QStringLiteral("lblNew"), QStringLiteral("New"),
                                    QStringLiteral("colRmdBtn"), 1, page);
        auto* second = new lblbutton(inst.ctx(), QStringLiteral("lblEdit"), QStringLiteral("Edit"),
                                     QStringLiteral("colRmdBtn"), 2, page);
        first->move(10, 5);
        form.setSectionPage(OrmbelForm::PageReminder, page);
        // A member that joins in the window itself replaces the page's one at its position.
        auto* later = new lblbutton(inst.ctx(), QStringLiteral("lblOpen"), QStringLiteral("Open"),
                                    QStringLiteral("colRmdBtn"), 2, page);
        // Lays out the bar as the window does in use, and leaves the _lRmdBtnAdjusted mark that is
        // checked at the end.
        form._vRedrawButton();
        ButtonBar* bar = ButtonBar::find(&form, QStringLiteral("colRmdBtn"));
        QVERIFY(bar);
        QCOMPARE(bar->members(), (QList<QWidget*>{first, later}));
        QCOMPARE(later->x(), 10 + first->width() + 5);
        // The displaced button is no longer laid out by the bar, so it must not end up at the
        // place its successor was given.
        QVERIFY(second->x() != later->x());
        QCOMPARE(form.property("_cBtnCollectionList").toString(), QStringLiteral(",colRmdBtn"));
        // The page's own list is empty after the move; the bar's name now stands in the window's
        // list alone.
        QCOMPARE(page->property("_cBtnCollectionList").toString(), QString());
        QVERIFY(form.property("_lRmdBtnAdjusted").toBool());
    }

    // Covers how the list is built from stored reminders and how a typed type is tidied, matched
    // and added to the list the combos share.
    void eventTypes() {
        TestInstallation inst;
        const QString alarm = inst.ctx().w(QStringLiteral("gAlarm"));
        for (const char* t : {"Zoo", "Meeting", "Meeting"})
            inst.db().insert(QStringLiteral("reminder"),
                             {{"user", "Anna"}, {"eventtype", QLatin1String(t)}});
        // User and type are both written unusually here: the user name has blanks and capitals,
        // and the standard alarm word is in capitals, to show that both are matched loosely.
        inst.db().insert(QStringLiteral("reminder"),
                         {{"user", " ANNA "}, {"eventtype", alarm.toUpper()}});
        // This type belongs to another user and must not turn up in the list.
        inst.db().insert(QStringLiteral("reminder"), {{"user", "Bob"}, {"eventtype", "Golf"}});
        const QStringList list = EventTypeList::build(inst.ctx(), QStringLiteral("anna"));
        // The user's own types come first in alphabetical order and without repeats, then the
        // standard words not yet present, then an empty entry. The alarm word keeps its stored
        // capitals and isn't added a second time.
        QCOMPARE(list, (QStringList{alarm.toUpper(), "Meeting", "Zoo",
                                    inst.ctx().w(QStringLiteral("gBirthday")),
                                    inst.ctx().w(QStringLiteral("gAnniversary")), QString()}));

        cboeventtype combo(inst.ctx(), QStringLiteral("Anna"));
        cboeventtype other(inst.ctx(), QStringLiteral("Anna"));
        QCOMPARE(combo.model(), other.model()); // one list for every combo
        // The second combo gets its selection before the first one adds a type, to show that a new
        // row in the shared list doesn't shift it.
        other.setCurrentIndex(other.findText(QStringLiteral("Zoo")));
        combo.setEditText(QStringLiteral("team meeting"));
        // A type not yet in the list has its words capitalised and is added, so "team meeting"
        // becomes "Team Meeting" and the other combo can find it as well.
        combo.validateTyped();
        QCOMPARE(combo.currentText(), QStringLiteral("Team Meeting"));
        QVERIFY(other.findText(QStringLiteral("Team Meeting")) >= 0);
        QCOMPARE(other.currentText(), QStringLiteral("Zoo")); // the other box keeps its type
        // Counted after the first addition, so that the next entry, which differs from "Meeting"
        // only in case and blanks, can be seen to reuse the existing row.
        const int rows = combo.count();
        combo.setEditText(QStringLiteral("  meeting "));
        combo.validateTyped();
        QCOMPARE(combo.currentText(), QStringLiteral("Meeting"));
        QCOMPARE(combo.count(), rows);
    }

    // Rule A: the pop-up closes as soon as no row is left that is neither finished nor deleted.
    // Edit and snooze then work on the same rows by their Rmdid.
    void alarmButtonsRuleA() {
        TestInstallation inst;
        SignInState state;
        state.gcUserName = QStringLiteral("Anna");
        FakeForm form(inst.ctx(), state);
        PopupHost host(inst.ctx(), &form);
        VariantCursor csrAlarm(QStringLiteral("csrAlarm"), {{"Rmdid", FieldKind::Number},
                                                            {"finished", FieldKind::Logical},
                                                            {"IsDeleted", FieldKind::Logical},
                                                            {"ctluser"}});
        // Row 0 was created by the signed-in user, written in another case, and row 1 by somebody
        // else; the edit rule below depends on this difference.
        csrAlarm.rows = {
            {{"Rmdid", 1}, {"finished", false}, {"IsDeleted", false}, {"ctluser", "anna"}},
            {{"Rmdid", 2}, {"finished", false}, {"IsDeleted", false}, {"ctluser", "Bob"}}};
        host.grid->setRecordSource(&csrAlarm);

        // Row 0 becomes finished, but row 1 is still open, so the window stays. The click also
        // makes its row the current one.
        host.grid->cellControlClick(QStringLiteral("cmdisok"), 0);
        QCOMPARE(host.closed, 0);
        QCOMPARE(csrAlarm.currentRow(), 0);
        host.grid->cellControlClick(QStringLiteral("cmdisok"), 0); // ticking again un-marks
        QVERIFY(!csrAlarm.value(0, QStringLiteral("finished")).toBool());
        host.grid->cellControlClick(QStringLiteral("cmdisok"), 0);
        // Row 0 is finished again and row 1 is now deleted, so nothing is left open and the window
        // closes for the first time.
        host.grid->cellControlClick(QStringLiteral("cmdalarmdelete"), 1);
        QCOMPARE(host.closed, 1);
        QVERIFY(csrAlarm.value(0, QStringLiteral("finished")).toBool());
        QVERIFY(csrAlarm.value(1, QStringLiteral("IsDeleted")).toBool());

        // Edit rule: only the creator may edit; then the window is shown and the event opened.
        host.grid->cellControlClick(QStringLiteral("cmdalarmedit"), 1);
        QCOMPARE(inst.prompter().lastText(), inst.ctx().w(QStringLiteral("gNoPowerToEdit")));
        QVERIFY(form.edited.isEmpty());
        // Starts at 2 so that a change is visible: an accepted edit sets the return page to 1, a
        // refused one leaves it at 2.
        form._nBeforeEditRmdPage = 2;
        host.grid->cellControlClick(QStringLiteral("cmdalarmedit"), 0);
        QCOMPARE(form.edited, (QList<qint64>{1}));
        QCOMPARE(form._nBeforeEditRmdPage, 1);
        QCOMPARE(host.closed, 2);
        // A refused edit (the editor holds unsaved work) keeps the pop-up and the return page.
        form.refuseEdit = true;
        form._nBeforeEditRmdPage = 2;
        host.grid->cellControlClick(QStringLiteral("cmdalarmedit"), 0);
        // The second 1 shows that the form was asked and said no; the pop-up didn't decide this by
        // itself.
        QCOMPARE(form.edited, (QList<qint64>{1, 1}));
        QCOMPARE(form._nBeforeEditRmdPage, 2);
        QCOMPARE(host.closed, 2);

        host.grid->cellControlClick(QStringLiteral("cmdalarmsnooze"), 1);
        // Snooze hands on the Rmdid of the clicked row, 2, and not the row number, 1.
        QCOMPARE(host.opened, (QStringList{"snooze:2"}));
    }

    // The word is a key into the language words, with an empty one for no action. The close count
    // is 0 in these cases, because they click in row 0 while row 1 still waits.
    void actionButtonsRuleB_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("closes");
        // A different button replaces the word set before it, so only the last click counts.
        QTest::newRow("retry then cancel leaves cancel")
            << QStringList{"cmdalarmmailretry", "cmdalarmmailcancel"} << "gRemindCancel" << 0;
        // The same button a second time takes its own word back and leaves the action empty.
        QTest::newRow("cancel twice empties")
            << QStringList{"cmdhiscancel", "cmdhiscancel"} << QString() << 0;
        QTest::newRow("send now") << QStringList{"cmdhissendnow"} << "gSendNow" << 0;
    }
    // Rule B: a button writes its word into the row's action, and the window closes once every row
    // has one.
    void actionButtonsRuleB() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, word);
        QFETCH(int, closes);
        TestInstallation inst;
        SignInState state;
        FakeForm form(inst.ctx(), state);
        PopupHost host(inst.ctx(), &form);
        VariantCursor csr(QStringLiteral("csrAlarmMail"),
                          {{"Rmdid", FieldKind::Number}, {"action"}});
        // Two rows are needed: with one, the first click would already fill the last empty action
        // and close the window.
        csr.rows = {{{"Rmdid", 1}, {"action", ""}}, {{"Rmdid", 2}, {"action", ""}}};
        host.grid->setRecordSource(&csr);
        for (const QString& c : clicks)
            host.grid->cellControlClick(c, 0);
        QCOMPARE(csr.value(0, QStringLiteral("action")).toString(),
                 word.isEmpty() ? QString() : inst.ctx().w(word));
        QCOMPARE(host.closed, closes);
        // The window closes once no row is left with an empty action.
        host.grid->cellControlClick(QStringLiteral("cmdalarmmailretry"), 1);
        // Row 1 now has its word, so row 0 decides. After "cancel twice" it is empty and the
        // window stays; in the other cases it is filled and the window closes once.
        QCOMPARE(host.closed, csr.value(0, QStringLiteral("action")).toString().isEmpty() ? 0 : 1);
    }

    // A tick counts if one of three things holds: the event doesn't recur, its time equals
    // OldTime, or it falls on the host's today, 10 March 2026.
    void finishedTick_data() {
        QTest::addColumn<QString>("recurrence");
        QTest::addColumn<QString>("cldtime");
        QTest::addColumn<QString>("oldtime");
        QTest::addColumn<bool>("applies");
        // Two days ahead of today, yet accepted, because an event without a recurrence has just
        // the one occurrence.
        QTest::newRow("one-time") << ""
                                  << "2026-03-12 08:00:00"
                                  << "" << true;
        QTest::newRow("pending occurrence") << "Daily"
                                            << "2026-03-12 08:00:00"
                                            << "2026-03-12 08:00:00" << true;
        // OldTime is a day earlier, so this isn't the pending occurrence; it is accepted for its
        // date alone.
        QTest::newRow("today") << "Daily"
                               << "2026-03-10 18:00:00"
                               << "2026-03-09 18:00:00" << true;
        // It recurs, its time differs from OldTime and it lies one day after today, so none of the
        // three conditions holds and the tick is ignored.
        QTest::newRow("tomorrow, not pending") << "Daily"
                                               << "2026-03-11 18:00:00"
                                               << "2026-03-10 18:00:00" << false;
    }
    void finishedTick() {
        QFETCH(QString, recurrence);
        QFETCH(QString, cldtime);
        QFETCH(QString, oldtime);
        QFETCH(bool, applies);
        TestInstallation inst;
        SignInState state;
        FakeForm form(inst.ctx(), state);
        PopupHost host(inst.ctx(), &form);
        VariantCursor csr(QStringLiteral("csrThisDay"), {{"Recurrence"}, {"cldtime"}, {"OldTime"}});
        csr.rows = {{{"Recurrence", recurrence}, {"cldtime", cldtime}, {"OldTime", oldtime}}};
        host.grid->setRecordSource(&csr);
        host.grid->cellControlClick(QStringLiteral("chkcldfinished"), 0);
        // An accepted tick reaches the host as one call of remindEverybody; an ignored one doesn't
        // reach it at all.
        QCOMPARE(host.tickCalls, applies ? 1 : 0);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
