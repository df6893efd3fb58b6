// The start-up's language step: finding the tables, the stored-word conversion, the words.
#include "core/base/Names.h"
#include "core/base/UserError.h"
#include "core/startup/LanguageStep.h"
#include "core/startup/StoredWordConverter.h"
#include "core/storage/Database.h"
#include "core/storage/LanguageTable.h"
#include "core/testing/TestInstallation.h"

#include <QtTest>

using namespace ormbel;

namespace {

// Columns by rows. The wait message test repeats 80 and 25 as plain numbers in its expected row
// and column, so both places must change together.
const QSize kScreen(80, 25);

// Each row carries the ORMBELMAIN tag, which lets it load as a program word. The key is given
// without the leading g that lookups use, so the row "Monday" is read back as gMonday. Leaving out
// needtrans means the row names no reminder field to convert.
LanguageRow row(const char* key, const char* caption, const char* needtrans = "") {
    return {QString::fromUtf8(key), QString::fromUtf8(caption), QString::fromUtf8(needtrans),
            QStringLiteral("ORMBELMAIN,")};
}

// The previous language. Its needtrans is not what counts: the new table's is.
std::vector<LanguageRow> oldRows() {
    // Mon is the beginning of Monday, so a wrong order of replacement would show in the result.
    // OldOnly has no partner in the new table, and Same has equal captions in both.
    return {row("Mon", "Mon"),           row("Monday", "Monday"), row("RemindWaiting", "Waiting"),
            row("RemindRetry", "Retry"), row("RemindOK", "OK"),   row("OldOnly", "Legacy"),
            row("Same", "Same")};
}

// The new language: "Waiting" becomes "Retry", which is itself a previous caption.
std::vector<LanguageRow> newRows() {
    // The key remindwaiting and the field name LOSTREASON differ in case from their counterparts,
    // so both have to match regardless of case. The Odd row names fields that are not reminder
    // columns, one of them containing SQL text; such names must be dropped before a statement is
    // built from them.
    return {row("WAITFORLANGUAGECHANGE", " Converting words ... "),
            row("Mon", "Lun", "weekdesc"),
            row("Monday", "Lundi", "weekdesc,monthdesc"),
            row("remindwaiting", "Retry", "lostreason"),
            row("RemindRetry", "Encore", "LOSTREASON"),
            row("RemindOK", "Fait", "lostreason"),
            row("Same", "Same", "weekdesc"),
            row("NewOnly", "Nouveau", "lostreason"),
            row("Odd", "x", "nosuchfield,rmdid) ; DROP TABLE reminder --")};
}

// An installation with both tables on disk and an account that is due to switch from oldlang to
// newlang. Nothing is converted until a test runs step(), so reminders can be added first.
struct Fixture {
    testing::TestInstallation inst;

    Fixture(const std::vector<LanguageRow>& oldTable = oldRows(),
            const std::vector<LanguageRow>& newTable = newRows()) {
        LanguageTable::writeFile(file(QStringLiteral("oldlang")), oldTable);
        LanguageTable::writeFile(file(QStringLiteral("newlang")), newTable);
        // The language column holds the wanted language, prelanguage the one the stored words are
        // still written in. A run converts only while the two differ.
        setAccount(QStringLiteral("newlang"), QStringLiteral("oldlang"));
    }
    QString file(const QString& language) {
        return LanguageTable::pathFor(inst.ctx().paths.languageDir(), language);
    }
    // There is no WHERE clause, so every account row is set, and nothing happens when the table is
    // empty. The names are stored exactly as given, with their blanks and case, because some tests
    // depend on untidy values.
    void setAccount(const QString& language, const QString& pre) {
        db().exec(QStringLiteral("UPDATE account SET language = ?, prelanguage = ?"),
                  {language, pre});
    }
    Database& db() { return inst.db(); }
    // Returns the id of the new row, which field() later takes as rmdid.
    qint64 addReminder(const QString& user, const QString& weekdesc, const QString& lostreason,
                       const QString& subject = {}) {
        return db().insert(QStringLiteral("reminder"), {{QStringLiteral("user"), user},
                                                        {QStringLiteral("weekdesc"), weekdesc},
                                                        {QStringLiteral("lostreason"), lostreason},
                                                        {QStringLiteral("subject"), subject}});
    }
    // SQL cannot bind a column name as a parameter, so the name is put into the text while the id
    // is bound. A null value comes back as an empty string.
    QString field(qint64 rmdid, const QString& name) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM reminder WHERE rmdid = ?").arg(name), {rmdid})
            .toString();
    }
    QString prelanguage() {
        return db().scalar(QStringLiteral("SELECT prelanguage FROM account")).toString();
    }
    // Each call builds a new step on the same database and directory, so a second call stands for
    // the next start of the program.
    LanguageStep step() {
        return LanguageStep(db(), inst.ctx().paths.languageDir(), inst.prompter(), kScreen);
    }
};

} // namespace

class TestLanguageStep : public QObject {
    Q_OBJECT

private slots:
    // Two users' rows are converted in one run. If Mon were replaced before Monday, "Monday 08:00"
    // would turn into "Lunday 08:00"; the lower-case "monday 10:00" stays because captions match
    // by exact case.
    void convertsStoredWordsOfEveryUser() {
        Fixture fx;
        const qint64 anna = fx.addReminder(
            QStringLiteral("anna"), QStringLiteral("Monday 08:00,Mon 09:00,monday 10:00"),
            QStringLiteral("- Ormbel User,anna, : Waiting\r\n- E-mail,x,x@y : Retry\r\n"),
            QStringLiteral("Monday meeting"));
        const qint64 bob = fx.addReminder(QStringLiteral("bob"), QStringLiteral("Same 07:00"),
                                          QStringLiteral("- SMS,b,1 : OK\r\n"));
        // This caption has a translation too, but it stands in another table, so it has to come
        // through the run unchanged.
        fx.db().insert(QStringLiteral("contact"),
                       {{QStringLiteral("rmdtype"), QStringLiteral("Waiting")}});

        LanguageStep step = fx.step();
        QVERIFY(step.run());
        QVERIFY(step.converted());

        // Longest caption first, and a replaced word is never replaced again.
        QCOMPARE(fx.field(anna, "weekdesc"), QStringLiteral("Lundi 08:00,Lun 09:00,monday 10:00"));
        // Waiting becomes Retry, and the Retry that was already stored becomes Encore. Replacing
        // caption by caption over the whole text would turn the first one into Encore as well.
        QCOMPARE(fx.field(anna, "lostreason"),
                 QStringLiteral("- Ormbel User,anna, : Retry\r\n- E-mail,x,x@y : Encore\r\n"));
        // The subject contains Monday, but no row of the new table names subject in its needtrans,
        // so the user's own text is left alone.
        QCOMPARE(fx.field(anna, "subject"), QStringLiteral("Monday meeting"));
        QCOMPARE(fx.field(bob, "weekdesc"), QStringLiteral("Same 07:00"));
        QCOMPARE(fx.field(bob, "lostreason"), QStringLiteral("- SMS,b,1 : Fait\r\n"));
        // Only reminder is converted.
        QCOMPARE(fx.db().scalar(QStringLiteral("SELECT rmdtype FROM contact")).toString(),
                 QStringLiteral("Waiting"));
        // The stored prelanguage moves to the new language, so the next start finds nothing to
        // convert.
        QCOMPARE(fx.prelanguage(), QStringLiteral("newlang"));
        QVERIFY(fx.db().hasTable(QStringLiteral("reminder")));
    }

    // A word missing from the new table falls back to the previous language's caption. The row is
    // written into the new table's file and is also among the words loaded by the same run.
    void keyOnlyInPreviousTableIsCopiedAndLoaded() {
        Fixture fx;
        LanguageStep step = fx.step();
        QVERIFY(step.run());
        QCOMPARE(step.words().word(QStringLiteral("gOldOnly")), QStringLiteral("Legacy"));
        QCOMPARE(step.words().word(QStringLiteral("gMonday")), QStringLiteral("Lundi"));
        const auto rows = LanguageTable::readFile(fx.file(QStringLiteral("newlang")));
        // The new table has nine rows and OldOnly is the one previous key it lacks, so ten are
        // expected. RemindWaiting does not count as missing, since it matches remindwaiting
        // without regard to case.
        QCOMPARE(int(rows.size()), int(newRows().size()) + 1);
        QCOMPARE(rows.back().lname, QStringLiteral("OldOnly"));
        // A second conversion copies nothing twice.
        fx.setAccount(QStringLiteral("newlang"), QStringLiteral("oldlang"));
        // The account had to be set back first, because the earlier run made both languages equal
        // and a further run would have skipped the conversion.
        QVERIFY(fx.step().run());
        QCOMPARE(LanguageTable::readFile(fx.file(QStringLiteral("newlang"))).size(), rows.size());
    }

    // The caption is stored with blanks around it and is shown trimmed. The trimmed text also
    // decides the column, so the blanks must not count in its length.
    void waitMessageStandsBelowAndRightOfCentre() {
        Fixture fx;
        QVERIFY(fx.step().run());
        const auto& log = fx.inst.prompter().log;
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].kind, QStringLiteral("wait"));
        const QString text = QStringLiteral("Converting words ...");
        QCOMPARE(log[0].text, text);
        // Integer division gives 12 for half of 25 rows, so the message is expected in row 16.
        QCOMPARE(log[0].row, 25 / 2 + 4);
        // The text has 20 characters, so centring gives (80 - 20) / 2 = 30 and the shift to the
        // right makes it 50.
        QCOMPARE(log[0].column, (80 - int(text.size())) / 2 + 20);
        QVERIFY(!fx.inst.prompter().waitShown);
    }

    void waitMessageWithoutItsRowUsesTheFixedText() {
        auto rows = newRows();
        // The first row is the WAITFORLANGUAGECHANGE one. Moving it within newRows() would make
        // this test remove some other word.
        rows.erase(rows.begin());
        Fixture fx(oldRows(), rows);
        QVERIFY(fx.step().run());
        QCOMPARE(fx.inst.prompter().log.value(0).text, LanguageStep::defaultWaitText());
    }

    // Both names mean the same language once blanks and case are ignored, so no message appears
    // and the stored words stay. The words are still loaded, which the last check shows with
    // "Fait".
    void sameLanguageApartFromCaseAndBlanksConvertsNothing() {
        Fixture fx;
        fx.setAccount(QStringLiteral(" NewLang "), QStringLiteral("newlang"));
        const qint64 r = fx.addReminder(QStringLiteral("anna"), QStringLiteral("Monday 08:00"), {});
        LanguageStep step = fx.step();
        QVERIFY(step.run());
        QVERIFY(!step.converted());
        QVERIFY(fx.inst.prompter().log.isEmpty());
        QCOMPARE(fx.field(r, "weekdesc"), QStringLiteral("Monday 08:00"));
        QCOMPARE(fx.prelanguage(), QStringLiteral("newlang"));
        QCOMPARE(step.words().word(QStringLiteral("gRemindOK")), QStringLiteral("Fait"));
    }

    // The language is checked before the previous language: with both empty, the box speaks of the
    // language file. Names are trimmed for the lookup and the message, and a name with a path
    // separator counts as missing even if a table could be reached that way.
    void missingTableShowsItsBox_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pre");
        QTest::addColumn<QString>("text");
        QTest::newRow("language") << "nosuch"
                                  << "oldlang"
                                  << "Language file [nosuch] can not find !";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Language file [] can not find !";
        QTest::newRow("trimmed name") << "  gone  "
                                      << "oldlang"
                                      << "Language file [gone] can not find !";
        QTest::newRow("path in name") << "../newlang"
                                      << "oldlang"
                                      << "Language file [../newlang] can not find !";
        QTest::newRow("previous empty") << "newlang"
                                        << ""
                                        << "Pre-Language file [] can not find !";
        QTest::newRow("previous missing") << "newlang"
                                          << " gone "
                                          << "Pre-Language file [gone] can not find !";
        QTest::newRow("previous with separator")
            << "newlang"
            << "sub/oldlang"
            << "Pre-Language file [sub/oldlang] can not find !";
    }
    // A missing table ends the step with false and one box, before anything is written. The
    // prelanguage is compared with the raw value, so even its surrounding blanks must survive.
    void missingTableShowsItsBox() {
        QFETCH(QString, language);
        QFETCH(QString, pre);
        QFETCH(QString, text);
        Fixture fx;
        fx.setAccount(language, pre);
        const qint64 r = fx.addReminder(QStringLiteral("anna"), QStringLiteral("Monday"), {});
        QVERIFY(!fx.step().run());
        const auto boxes = fx.inst.prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Warning!"));
        QCOMPARE(boxes[0].text, text);
        QCOMPARE(boxes[0].icon, BoxIcon::Stop);
        QCOMPARE(fx.inst.prompter().log.size(), 1); // no wait message
        QCOMPARE(fx.prelanguage(), pre);
        QCOMPARE(fx.field(r, "weekdesc"), QStringLiteral("Monday"));
    }

    // Without an account row the name reads as empty, which gives the same box as an empty
    // language.
    void noAccountRowIsAMissingLanguage() {
        Fixture fx;
        fx.db().exec(QStringLiteral("DELETE FROM account"));
        QVERIFY(!fx.step().run());
        QCOMPARE(fx.inst.prompter().lastText(), QStringLiteral("Language file [] can not find !"));
    }

    // The conversion is all or nothing, including the change of prelanguage. If only part of it
    // stayed, the next start would either convert some words twice or skip the rest.
    void failedConversionLeavesEverythingAsItWas() {
        Fixture fx;
        const qint64 first = fx.addReminder(QStringLiteral("anna"), QStringLiteral("Monday"), {});
        const qint64 second = fx.addReminder(QStringLiteral("bob"), QStringLiteral("Mon"), {});
        // The trigger refuses just the second reminder. A conversion that kept each row as it went
        // could leave the first one as "Lundi", which the checks below would catch.
        fx.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON reminder WHEN "
                                    "old.rmdid = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(second));
        QVERIFY_THROWS_EXCEPTION(ProgramError, fx.step().run());
        QCOMPARE(fx.field(first, "weekdesc"), QStringLiteral("Monday"));
        QCOMPARE(fx.field(second, "weekdesc"), QStringLiteral("Mon"));
        QCOMPARE(fx.prelanguage(), QStringLiteral("oldlang"));
        // The wait message has to be taken down on the way out of a failure too, not just after a
        // successful run.
        QVERIFY(!fx.inst.prompter().waitShown);

        // The next start does the whole conversion.
        fx.db().exec(QStringLiteral("DROP TRIGGER refuse"));
        QVERIFY(fx.step().run());
        QCOMPARE(fx.field(first, "weekdesc"), QStringLiteral("Lundi"));
        QCOMPARE(fx.field(second, "weekdesc"), QStringLiteral("Lun"));
        QCOMPARE(fx.prelanguage(), QStringLiteral("newlang"));
    }

    // Going to the other language and back must give the starting text again, which checks the
    // captions and needtrans fields of both shipped tables.
    void shippedLanguagesConvertBothWays() {
        Fixture fx;
        const QString line = QStringLiteral("- Ormbel User,anna, : Waiting\r\n");
        const qint64 r =
            fx.addReminder(QStringLiteral("anna"), QStringLiteral("Monday 08:00"), line);
        // addReminder() does not set these columns. The statement has no WHERE clause, which is
        // enough here because there is a single reminder.
        fx.db().exec(QStringLiteral("UPDATE reminder SET recurrence = 'Weeks', beforeunit = "
                                    "'Minutes', eventtype = 'Birthday'"));
        fx.setAccount(QStringLiteral("simplifieldchinese"), QStringLiteral("english"));
        LanguageStep toChinese = fx.step();
        QVERIFY(toChinese.run());
        // The expected text is taken from the loaded words, so a changed caption in the shipped
        // table does not break the test as long as the conversion uses it too.
        const QString waiting = toChinese.words().word(QStringLiteral("gRemindWaiting"));
        QVERIFY(fx.field(r, "lostreason")
                    .endsWith(QStringLiteral(" : ") + waiting + QStringLiteral("\r\n")));
        QCOMPARE(fx.field(r, "recurrence"), toChinese.words().word(QStringLiteral("gWeeks")));
        QCOMPARE(fx.field(r, "eventtype"), toChinese.words().word(QStringLiteral("gBirthday")));

        // This puts the step in the opposite direction. It is needed because the first run left
        // both account columns on the same language.
        fx.setAccount(QStringLiteral("english"), QStringLiteral("simplifieldchinese"));
        QVERIFY(fx.step().run());
        QCOMPARE(fx.field(r, "lostreason"), line);
        QCOMPARE(fx.field(r, "weekdesc"), QStringLiteral("Monday 08:00"));
        QCOMPARE(fx.field(r, "recurrence"), QStringLiteral("Weeks"));
        QCOMPARE(fx.field(r, "beforeunit"), QStringLiteral("Minutes"));
        QCOMPARE(fx.field(r, "eventtype"), QStringLiteral("Birthday"));
    }

    void converterIgnoresUnknownFieldsAndEmptyCaptions() {
        // The third argument lists the known columns. The field nosuch is not among them and is
        // dropped, while user is known but named by no row. B has an empty previous caption, so
        // there is no text to search for.
        const StoredWordConverter c(
            {row("A", "New", "subject,nosuch"), row("B", "Other", "subject")},
            {row("A", "Old"), row("B", "")}, {QStringLiteral("subject"), QStringLiteral("user")});
        QCOMPARE(c.fields(), QStringList{QStringLiteral("subject")});
        // Captions are found inside longer text as well, so OldOld becomes NewNew, while the
        // lower-case old does not match.
        QCOMPARE(c.convert(QStringLiteral("subject"), QStringLiteral("Old OldOld old")),
                 QStringLiteral("New NewNew old"));
        QCOMPARE(c.convert(QStringLiteral("user"), QStringLiteral("Old")), QStringLiteral("Old"));
    }
};

// These tests need no windows, so they run on a core application. The moc file has to be included
// here because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestLanguageStep)
#include "tst_language_step.moc"
