// The shipped language tables and the loading of language words.
#include "core/base/LanguageWords.h"
#include "core/base/Names.h"
#include "core/base/UserError.h"
#include "core/storage/Database.h"
#include "core/storage/LanguageTable.h"
#include "core/testing/TestInstallation.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace ormbel;

namespace {

// Every word the program uses.
// clang-format off
const char* const kKeys[] = {
    "g_Fri", "g_Mon", "g_Sat", "g_Sun", "g_Thu", "g_Tue", "g_Wed", "gAbout", "gAccountName",
    "gAccounts", "gAddOrNo", "gAddToAlarmTimeList", "gAddToFileList", "gAddToRecptList", "gAge",
    "gAlarm", "gAlarmBefore", "gAlarmInterval", "gAlarmTime", "gAllDay", "gAllDayIsZero",
    "gAllEvents", "gAnniversary", "gAppendNote", "gApply", "gApr", "gApr_Long", "gAttention",
    "gAug", "gAug_Long", "gAuth", "gAutoCheck", "gAutoSignIn", "gBirthday", "gCalendar",
    "gCalendarClick", "gCalendarIsReloading", "gCancel", "gCanNotOpen", "gCantConnectMail",
    "gCantIncludeColon", "gCantIncludeComma", "gCantIncludeWord", "gCheckAll", "gCheckEvent",
    "gCheckEventEvery", "gCheckForUpdate", "gCheckNow", "gCldFri", "gCldMon", "gCldSat",
    "gCldSun", "gCldThu", "gCldTue", "gCldWed", "gClickHereToSort", "gClose", "gConnectMailOk",
    "gContents", "gCopy", "gCurrentDownloading", "gCurrentSort", "gCurrentVersionIsNewest",
    "gDaily", "gDate", "gDay", "gDayOrWeekDay", "gDays", "gDaysLeft", "gDec", "gDec_Long",
    "gDefaultMail", "gDelete", "gDeleteEvent", "gDeleteItemFromList", "gDelUser", "gDetail",
    "gDone", "gDontBotherMe", "gDotAlarm", "gDotErrorLog", "gDotOutBox", "gEdit", "gEditEvent",
    "gEditUser", "gEmail", "gEmailAddress", "gEmailTestFailed0", "gEmailTestFailed1",
    "gEmailTestFailed2", "gEmailTestFailed3", "gEmailTestFailed4", "gEmailTestFailed5",
    "gEmailTestFailed6", "gEmailWorksProperly", "gEnableOnStartup", "gEndTime", "gErrorMessage",
    "gEventStatus", "gEventSubject", "gEventType", "gEvery", "gEvery135", "gEvery24",
    "gEveryWeekday", "gExcludeFinished", "gExit", "gExport", "gFailedToConnectToServer",
    "gFailedToLoadStunnel", "gFailedToPrepareUpdating", "gFeb", "gFeb_Long", "gFifth", "gFile",
    "gFileNotValid", "gFilter", "gFind", "gFindNext", "gFirst", "gFiveMinutes", "gForExample",
    "gForExampleFile", "gFourHours", "gFourth", "gFriday", "gGeneral", "gGetFile", "gGlobalFaxAC",
    "gGlobalPhoneAC", "gGlobalPhoneACFormat", "gGlobalPhoneACSample", "gGlobalPhoneACSample2",
    "gGlobalSMSAC", "gGlobalSMSACFormat", "gGlobalSMSACSample", "gGlobalSMSACSample2", "gHelp",
    "gHour", "gHourly", "gHours", "gICQAC", "gICQACSample", "gIDontUseGmail", "gImEx",
    "gImExEvents", "gImExFile", "gImExNote", "gImport", "gInstallingUpdates", "gIUseGmail",
    "gJan", "gJan_Long", "gJul", "gJul_Long", "gJun", "gJun_Long", "gLanguage", "gLast",
    "gLockUnlock", "gLostEvents", "gMailIsIncorrect", "gMailRetry", "gMailSample", "gMar",
    "gMar_Long", "gMay", "gMay_Long", "gMinute", "gMinutely", "gMinutes", "gMonday", "gMonth",
    "gMonthly", "gMonths", "gMoreInfoAllEvent", "gMSNAC", "gMSNACSample", "gNeedToRestartOrmbel",
    "gNeedToSetupEmail", "gNew", "gNewEvent", "gNewUser", "gNoPowerToEdit", "gNote", "gNotFound",
    "gNotification", "gNov", "gNov_Long", "gOct", "gOct_Long", "gOk", "gOldPasswordIsNotCorrect",
    "gOneHour", "gOneTime", "gOnlyUser", "gOnlyUserCanUnlock", "gOpenOrmbel", "gOption",
    "gOrmbelTestEmail", "gOrmbelUser", "gOther", "gOwnMail", "gPassword", "gPasswordDidNotMatch",
    "gPasswordEmptyOk", "gPasswordIsNotCorrect", "gPaste", "gPhoneNumFormatError", "gPIM",
    "gPlaySound", "gPleaseSaveOrCancel", "gPlsSelectEvent", "gPlsSpecify", "gPort", "gPrint",
    "gPrintPreview", "gQuickAdd", "gRealName", "gRealNameCouldNotBeEmpty", "gRecurrence",
    "gRemindBy", "gRemindCancel", "gReminder", "gRemindOK", "gRemindRetry", "gRemindWaiting",
    "gRemindWho", "gReplaceNote", "gRetypePassword", "gRunApplication", "gSaturday", "gSave",
    "gSaveOptionChange", "gSearch", "gSearchKeywords", "gSearchSampleEvent",
    "gSearchSampleKeepBlank", "gSearchSampleMonth", "gSearchSampleYear", "gSecMemo", "gSecond",
    "gSelectDate", "gSelectSMSProvider", "gSendLog", "gSendNow", "gSep", "gSep_Long",
    "gServiceAndSupport", "gSetEventStatus", "gShowAlarmWindow", "gShowErrorLog",
    "gShowExpiredEmail", "gSixHours", "gSMS", "gSMSFormat", "gSMSNote", "gSMSProvider",
    "gSMSSample", "gSMTP", "gSnooze", "gSpecifyEmail", "gSpecifyEmailEg", "gStartTime",
    "gStartTimeEndTime", "gStartup", "gSunday", "gSureCheckAll", "gSureToCancel", "gSureToDelete",
    "gSureToDeleteEvent", "gSureToDeleteUser", "gSureUncheckAll", "gTenMinutes", "gTestFile",
    "gTestMailServer", "gThird", "gThirtyMinutes", "gThursday", "gTime", "gToday", "gTodayEvents",
    "gTomorrowEvents", "gTuesday", "gTwoHours", "gUncheckAll", "gUpdate", "gUpdateAborted",
    "gUpgradeNow", "gUserCouldNotBeEmpty", "gUserIsExist", "gUserName", "gUserNotFound",
    "gVisitOurWebsite", "gWaitingForAConnection", "gWaitSending", "gWeather", "gWednesday",
    "gWeek", "gWeekly", "gWeeks", "gWULToSetupNow", "gYearly", "gYears", "gYouNeedToRestart",
};
// clang-format on

QSet<QString> keysOf(const std::vector<LanguageRow>& rows) {
    // Keys go through normName() on both sides of the comparison, so spelling differences that it
    // evens out do not count as missing words. Rows with the same key collapse into one entry.
    QSet<QString> keys;
    for (const auto& r : rows)
        keys.insert(normName(r.lname));
    return keys;
}

} // namespace

// One installation serves all the tests of this class. They only read from it, and the test that
// writes a table does so in its own temporary directory, so the order of the tests does not
// matter.
class TestLanguageTables : public QObject {
    Q_OBJECT

    testing::TestInstallation mInst;

    // Takes the bare language name, without the .sqlite ending.
    QString tableFile(const QString& name) {
        return LanguageTable::pathFor(mInst.ctx().paths.languageDir(), name);
    }

private slots:
    // Guards the list itself: the tests below can only report words that are in it, so an entry
    // lost in an edit would otherwise go unnoticed. Adding or removing a word means changing this
    // number as well.
    void keyListIsComplete() { QCOMPARE(int(std::size(kKeys)), 305); }

    // The rows come from the files found in the language directory, so a further shipped table is
    // tested without a change here.
    void shippedTableHoldsEveryKey_data() {
        QTest::addColumn<QString>("language");
        const QStringList files =
            QDir(mInst.ctx().paths.languageDir()).entryList({QStringLiteral("*.sqlite")});
        // Without these two checks an empty or wrong directory would yield no rows for the tables
        // that must be there, and their absence would not be reported as such.
        QVERIFY(files.contains(QStringLiteral("english.sqlite")));
        QVERIFY(files.contains(QStringLiteral("simplifieldchinese.sqlite")));
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << QFileInfo(f).completeBaseName();
    }
    // The table is looked at twice: first as raw rows, then through the loader the program uses. A
    // row can be present in the file and still not load, for example when its tag belongs to no
    // known program.
    void shippedTableHoldsEveryKey() {
        QFETCH(QString, language);
        const auto rows = LanguageTable::readFile(tableFile(language));
        const QSet<QString> keys = keysOf(rows);
        // Missing words are collected instead of stopping at the first, so one run names them all.
        // The tables hold keys without the leading g, hence mid(1): gMonday is looked up as
        // Monday, and g_Mon as _Mon.
        QStringList missing;
        for (const char* k : kKeys)
            if (!keys.contains(normName(QString::fromLatin1(k).mid(1))))
                missing << QString::fromLatin1(k);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // This covers every row of the table, also those whose key is not in kKeys. A caption of
        // blanks alone counts as empty.
        for (const auto& r : rows)
            QVERIFY2(!r.lcaption.trimmed().isEmpty(), qPrintable(r.lname));
        // Every program word is loaded by the program.
        const LanguageWords words = LanguageWords::loadFile(tableFile(language));
        // Unlike the raw rows, the loaded words are asked for with their g.
        for (const char* k : kKeys)
            QVERIFY2(words.has(QString::fromLatin1(k)), k);
    }

    // needtrans tells the conversion which reminder columns can hold a caption. A misspelt column
    // would leave stored words in the old language without any error, so each name is checked
    // against the real table.
    void storedWordsCarryTheirFields() {
        const auto rows = LanguageTable::readFile(tableFile(QStringLiteral("english")));
        const QStringList columns = mInst.db().columns(QStringLiteral("reminder"));
        int stored = 0;
        for (const auto& r : rows) {
            // An empty needtrans marks a word that is only displayed and never stored, so there is
            // no field to check.
            if (r.needtrans.trimmed().isEmpty())
                continue;
            ++stored;
            // An entry such as "weekdesc,monthdesc" gives two names, each trimmed and compared
            // without regard to case. A trailing comma would give an empty name, which is no
            // column and fails the test.
            for (const QString& f : r.needtrans.split(QLatin1Char(',')))
                QVERIFY2(columns.contains(f.trimmed(), Qt::CaseInsensitive), qPrintable(f));
        }
        // A lower limit, not an exact count. If the needtrans column came back empty, the loop
        // would skip every row and the test would pass without having checked anything.
        QVERIFY(stored >= 30);
    }

    // These captions are written into reminder rows as text, so changing one in the English table
    // would leave existing rows with a word the program no longer uses. That is why they are fixed
    // here letter by letter.
    void englishStoredWordCaptions_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("caption");
        const char* const pairs[][2] = {
            {"gMinutes", "Minutes"},   {"gHours", "Hours"},     {"gDays", "Days"},
            {"gWeeks", "Weeks"},       {"gMonths", "Months"},   {"gYears", "Years"},
            {"gMonday", "Monday"},     {"gTuesday", "Tuesday"}, {"gWednesday", "Wednesday"},
            {"gThursday", "Thursday"}, {"gFriday", "Friday"},   {"gSaturday", "Saturday"},
            {"gSunday", "Sunday"},     {"gFirst", "First"},     {"gSecond", "Second"},
            {"gThird", "Third"},       {"gFourth", "Fourth"},   {"gFifth", "Fifth"},
            {"gLast", "Last"},         {"gDay", "Day"},
        };
        for (const auto& p : pairs)
            QTest::newRow(p[0]) << QString::fromLatin1(p[0]) << QString::fromLatin1(p[1]);
    }
    // The word is read through the installation's context and not from the file, so this also
    // shows that the test installation runs in English.
    void englishStoredWordCaptions() {
        QFETCH(QString, word);
        QFETCH(QString, caption);
        QCOMPARE(mInst.ctx().w(word), caption);
    }

    // Rows load when their tag list names SENDMAIL or ORMBELMAIN, in any case; a row tagged only
    // OTHER is left out. Key and caption are trimmed, so " Ok " can be asked for as gOK or gok and
    // gives "OK".
    void wordsLoadByTagAndIgnoreCase() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.sqlite"));
        // The two rows for Both have different captions, so the result shows which one was loaded
        // last. The first of them carries both tags, one in lower case, and is therefore taken in
        // either round.
        LanguageTable::writeFile(
            path,
            {{QStringLiteral(" Ok "), QStringLiteral(" OK "), {}, QStringLiteral("ORMBELMAIN,")},
             {QStringLiteral("MailOnly"), QStringLiteral("Mail"), {}, QStringLiteral("SENDMAIL,")},
             {QStringLiteral("Nobody"), QStringLiteral("x"), {}, QStringLiteral("OTHER,")},
             {QStringLiteral("Both"),
              QStringLiteral("first"),
              {},
              QStringLiteral("sendmail,ORMBELMAIN,")},
             {QStringLiteral("Both"),
              QStringLiteral("second"),
              {},
              QStringLiteral("ORMBELMAIN,")}});
        const LanguageWords w = LanguageWords::loadFile(path);
        QCOMPARE(w.word(QStringLiteral("gOK")), QStringLiteral("OK"));
        QCOMPARE(w.word(QStringLiteral("gok")), QStringLiteral("OK"));
        // A row tagged for SENDMAIL alone is still available as a program word.
        QCOMPARE(w.word(QStringLiteral("gMailOnly")), QStringLiteral("Mail"));
        QVERIFY(!w.has(QStringLiteral("gNobody")));
        // SENDMAIL rows load first; a later ORMBELMAIN row of the same key overwrites.
        QCOMPARE(w.word(QStringLiteral("gBoth")), QStringLiteral("second"));
        // Asking for an unknown word is a program error, not an empty text. Code that is unsure
        // whether a word exists has to ask has() first.
        QVERIFY_THROWS_EXCEPTION(ProgramError, w.word(QStringLiteral("gNobody")));
    }
};

// Nothing here opens a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestLanguageTables)
#include "tst_language_tables.moc"
