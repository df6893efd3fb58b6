// The note pad's storage and the note timer's step.
#include "SettingsFixture.h"

#include "core/base/BusyFlag.h"
#include "core/storage/Database.h"
#include "settings/NoteStore.h"

#include <QTest>

using namespace ormbel;
using ormbel::testing::SettingsFixture;

// Each test, and each data row, builds its own fixture and so starts with an empty note table. The
// tests set _lChangeNote and _lNoteUsed by hand to stand for typing and for a note in use.
class TestNoteStore : public QObject {
    Q_OBJECT

    static QString stored(SettingsFixture& f) {
        // Tied to the fixture's default user Ann: norm() brings the stored name to upper case
        // before the comparison. A test that signs in someone else cannot use this helper.
        return f.db().scalar("SELECT note FROM note WHERE norm(user) = 'ANN'").toString();
    }

private slots:
    void ensureNoteAppendsOnce() {
        SettingsFixture f;
        // The blanks are trimmed when the row is written but the case is kept, so "ann" is stored.
        // Signing in as "ANN" later must find that same row and not append a second one.
        f.state.gcUserName = QStringLiteral(" ann ");
        NoteStore notes(f.db(), f.state);
        QCOMPARE(notes.ensureNote(), QString());
        QCOMPARE(f.db().scalar("SELECT user FROM note").toString(), QStringLiteral("ann"));
        f.db().exec("UPDATE note SET note = 'hello'");
        f.state.gcUserName = QStringLiteral("ANN");
        QCOMPARE(notes.ensureNote(), QStringLiteral("hello"));
        QCOMPARE(f.db().scalar("SELECT count(*) FROM note").toInt(), 1);
    }

    void saveNoteKeepsTextExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("lines") << "first\r\nsecond\r\n";
        QTest::newRow("blanks and quotes") << "  it's \"here\"  ";
        QTest::newRow("Chinese") << QString::fromUtf8("记事本");
        QTest::newRow("empty") << "";
    }
    void saveNoteKeepsTextExactly() {
        QFETCH(QString, text);
        SettingsFixture f;
        NoteStore notes(f.db(), f.state);
        notes.ensureNote();
        // A second user's row shows that the update is limited to the signed-in user. Without that
        // condition Bob's text would be overwritten as well.
        f.db().insert("note", {{"user", "Bob"}, {"note", "Bob's"}});
        notes._lChangeNote = true;
        QVERIFY(notes.saveNote(text));
        QCOMPARE(stored(f), text);
        QVERIFY(!notes._lChangeNote);
        QCOMPARE(f.db().scalar("SELECT note FROM note WHERE user = 'Bob'").toString(),
                 QStringLiteral("Bob's"));
    }

    void saveNoteWithoutRowWritesNothing() {
        SettingsFixture f;
        NoteStore notes(f.db(), f.state);
        notes._lChangeNote = true;
        // ensureNote() was not called, so there is no row to update. saveNote() reports false and
        // does not insert one, yet it still clears the change flag, so the text is not tried again
        // until something new is typed.
        QVERIFY(!notes.saveNote(QStringLiteral("text")));
        QVERIFY(!notes._lChangeNote);
        QCOMPARE(f.db().scalar("SELECT count(*) FROM note").toInt(), 0);
    }

    void timerStep_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("noteUsed");
        QTest::addColumn<bool>("updating");
        QTest::addColumn<bool>("writes");
        // A tick writes only when something was typed and neither a holder of the note nor an
        // update stands in the way. Each later row breaks just one of these conditions.
        QTest::newRow("typed") << true << false << false << true;
        QTest::newRow("nothing typed") << false << false << false << false;
        QTest::newRow("backup holds the note") << true << true << false << false;
        QTest::newRow("update running") << true << false << true << false;
    }
    void timerStep() {
        QFETCH(bool, changed);
        QFETCH(bool, noteUsed);
        QFETCH(bool, updating);
        QFETCH(bool, writes);
        SettingsFixture f;
        NoteStore notes(f.db(), f.state);
        notes.ensureNote();
        notes._lChangeNote = changed;
        notes._lNoteUsed = noteUsed;
        // Taken after ensureNote(), whose insert also touches the table, so a different stamp can
        // only come from the tick.
        const qint64 stamp = f.db().stamp("note");

        QCOMPARE(notes.saveNoteTick(QStringLiteral("typed text"), updating), writes);
        QCOMPARE(f.db().stamp("note") != stamp, writes);
        QCOMPARE(stored(f), writes ? QStringLiteral("typed text") : QString());
        // A tick that was held back must leave the change pending for the next one. With changed
        // true and writes false the flag stays true; after a save it is false.
        QCOMPARE(notes._lChangeNote, changed && !writes);
        QCOMPARE(notes._lNoteUsed, noteUsed); // released after its own save
    }

    // The main window runs the step under its busy flag: a busy tick tries again a second later.
    void timerStepWaitsForBusyFlag() {
        SettingsFixture f;
        NoteStore notes(f.db(), f.state);
        notes.ensureNote();
        notes._lChangeNote = true;
        BusyFlag busy;
        QObject window;
        int ran = 0;
        // A named std::function lets the step hand itself over as its own retry. It captures by
        // reference, so everything it uses must outlive a pending retry.
        std::function<void()> tick = [&] {
            busy.runOrRetry(
                &window, [&] { ran += notes.saveNoteTick(QStringLiteral("later"), false); }, tick);
        };
        {
            // While this scope holds the flag the tick must not save. It is called just once here,
            // so the save seen after the block can only come from the retry.
            BusyFlag::Scope held(busy);
            tick();
            QCOMPARE(stored(f), QString());
        }
        // Waiting runs the event loop, which the retry needs, and three seconds leave room for its
        // one-second delay. ran adds up the results, so 1 means one successful save.
        QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 3000);
        QCOMPARE(stored(f), QStringLiteral("later"));
    }
};

QTEST_GUILESS_MAIN(TestNoteStore)
#include "tst_notestore.moc"
