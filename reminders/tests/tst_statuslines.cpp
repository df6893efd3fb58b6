// Status lines: finished and OK tests, setting one recipient, moving all relevant lines, and the
// outbox variant, on multi-recipient texts.
#include "core/testing/TestInstallation.h"
#include "reminders/engine/StatusLines.h"

#include <QtTest>

using namespace ormbel::reminders;
using ormbel::testing::TestInstallation;

namespace {
// One line in the stored form; the status is a word name, e.g. "W" → gRemindWaiting.
QString line(const QString& entry, const QString& status) {
    // The status is written as given; codes such as W are turned into words by st() before they
    // get here.
    return statusLine(entry, status);
}
} // namespace

// The cases are written in a short code that text() expands into stored lines. Results are
// compared as whole strings, so a changed blank, letter case or line end fails a test too.
class TestStatusLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void finishedAndOk_data();
    void finishedAndOk();
    void setAll_data();
    void setAll();
    void setAllKeepsOtherUsersAndBytes();
    void outBox();
    void setOne_data();
    void setOne();
    void readersAndWriters();
    void chineseWords();

private:
    QString st(const QString& code) const;
    // Lines from "A:W|mail:OK|…": A, B = program users Anna and Bob; mail, mail2, sms.
    QString text(const QString& spec) const;

    std::unique_ptr<TestInstallation> mInst;
    StatusWords mW;
};

void TestStatusLines::initTestCase() {
    mInst = std::make_unique<TestInstallation>();
    mW = StatusWords::from(mInst->ctx().words);
}

// Turns a code into the installation's word. An unknown code comes back unchanged, which lets a
// row pass a word that is no status, such as Later.
QString TestStatusLines::st(const QString& code) const {
    if (code == "W")
        return mW.waiting;
    if (code == "R")
        return mW.retry;
    if (code == "OK")
        return mW.ok;
    if (code == "C")
        return mW.cancel;
    return code;
}

// Expands a spec in order, one line per item: A:W becomes "- Ormbel User,Anna, : Waiting" with CR
// LF. An empty spec gives an empty text. A recipient name not listed here would give a line with
// an empty entry.
QString TestStatusLines::text(const QString& spec) const {
    QString out;
    for (const QString& item : spec.split('|', Qt::SkipEmptyParts)) {
        const QString who = item.section(':', 0, 0);
        const QString status = st(item.section(':', 1, 1));
        QString entry;
        if (who == "A")
            entry = "Ormbel User,Anna,";
        else if (who == "B")
            entry = "Ormbel User,Bob,";
        else if (who == "mail")
            entry = "E-mail,Bob,bob@x.com";
        else if (who == "mail2")
            entry = "E-mail,Bob,bob@x.com.au";
        else if (who == "sms")
            entry = "SMS,Mum,5550100(Acme)";
        out += line(entry, status);
    }
    return out;
}

// The rows fix whose lines count: the user's own line and the mail and SMS lines do, other program
// users' lines do not. With no open line left the text is finished; a cancelled line is finished
// too but keeps the text from being OK.
void TestStatusLines::finishedAndOk_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("ok");
    QTest::newRow("empty text") << ""
                                << "Anna" << true << true;
    QTest::newRow("other user's waiting line") << "A:W"
                                               << "Bob" << true << true;
    QTest::newRow("own waiting line") << "A:W"
                                      << "Anna" << false << false;
    // The user name is matched without regard to letter case or surrounding blanks.
    QTest::newRow("own line, name in other case") << "A:W"
                                                  << " ANNA " << false << false;
    QTest::newRow("only other users: finished for the creator") << "B:W|B:R"
                                                                << "Anna" << true << true;
    QTest::newRow("mail retry counts for everybody") << "A:OK|mail:R"
                                                     << "Anna" << false << false;
    // The one row where the two answers differ: Cancel settles the mail line but is not OK.
    QTest::newRow("all done, one cancelled") << "A:OK|mail:C|sms:OK"
                                             << "Anna" << true << false;
    QTest::newRow("all OK") << "A:OK|mail:OK"
                            << "Anna" << true << true;
    QTest::newRow("other user's open line ignored") << "A:OK|B:W|mail:OK"
                                                    << "Anna" << true << true;
}

void TestStatusLines::finishedAndOk() {
    QFETCH(QString, lines);
    QFETCH(QString, user);
    QFETCH(bool, finished);
    QFETCH(bool, ok);
    QCOMPARE(_lIsFinished(text(lines), mW, user), finished);
    QCOMPARE(_lIsOk(text(lines), mW, user), ok);
}

void TestStatusLines::setAll_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("after");
    // Every starting status against every target.
    const QStringList from = {"W", "R", "OK", "C"};
    // The order of these targets is the column order of the table below, and from gives its row
    // order; change them together.
    const QStringList to = {"OK", "C", "W", "R"};
    // A line moves only between open (W, R) and settled (OK, C). Within a group it keeps its
    // status: W to R stays W, and C to OK stays C. Across the groups it takes the target, so OK to
    // R gives R.
    const QString expected[4][4] = {
        {"OK", "C", "W", "W"}, {"OK", "C", "R", "R"}, {"OK", "OK", "W", "R"}, {"C", "C", "W", "R"}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            QTest::addRow("%s to %s", qPrintable(from[i]), qPrintable(to[j]))
                << from[i] << to[j] << expected[i][j];
    // Later is no status word, so the line must keep its status.
    QTest::newRow("unknown target") << "W"
                                    << "Later"
                                    << "W";
}

void TestStatusLines::setAll() {
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(QString, after);
    // The same status goes on the user's own line and on a mail line, since the rule must treat
    // both alike.
    const QString in = text("A:" + before + "|mail:" + before);
    QCOMPARE(_cSetRemindWhoStatusAll(in, st(target), mW, "Anna"),
             text("A:" + after + "|mail:" + after));
}

void TestStatusLines::setAllKeepsOtherUsersAndBytes() {
    const QString in = text("A:W|B:W|mail:R|sms:C");
    // Anna's line and the mail retry become OK. Bob's line belongs to another program user, and
    // the cancelled SMS is already settled, so both stay.
    QCOMPARE(_cSetRemindWhoStatusAll(in, mW.ok, mW, "Anna"), text("A:OK|B:W|mail:OK|sms:C"));
    // The lower-case name still finds Bob's line, and now Anna's is the one left alone.
    QCOMPARE(_cSetRemindWhoStatusAll(in, mW.ok, mW, "bob"), text("A:W|B:OK|mail:OK|sms:C"));
    // The target is written as spelled, and lines end with CR LF exactly.
    QCOMPARE(_cSetRemindWhoStatusAll(text("A:W"), "Completed", mW, "Anna"),
             QStringLiteral("- Ormbel User,Anna, : Completed\r\n"));
}

void TestStatusLines::outBox() {
    const QString in = text("A:W|B:W|mail:W|mail2:R|sms:OK");
    // Here the program users' lines stay although they are open. The mail lines move from W and R
    // to C, and the SMS that is already OK is kept.
    QCOMPARE(_cSetRemindWhoStatusOutBox(in, mW.cancel, mW), text("A:W|B:W|mail:C|mail2:C|sms:OK"));
    // An unknown status must return the text unchanged, not write the unknown word into it.
    QCOMPARE(_cSetRemindWhoStatusOutBox(in, "Whatever", mW), in);
}

// These rows fix how a recipient is matched. Kind and name of a program user ignore letter case,
// while a mail address must be equal in full, case included. A recipient that is not found leaves
// the text as it was.
void TestStatusLines::setOne_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("after");
    QTest::newRow("program user, KIND,NAME,") << "A:W|mail:W"
                                              << "Ormbel User,Anna,"
                                              << "OK"
                                              << "A:OK|mail:W";
    QTest::newRow("program user, name in other case") << "A:W|mail:W"
                                                      << "Ormbel User,ANNA,"
                                                      << "OK"
                                                      << "A:OK|mail:W";
    QTest::newRow("program user, kind in other case") << "A:W"
                                                      << "ORMBEL USER,anna,"
                                                      << "OK"
                                                      << "A:OK";
    // The recipient may be given as cut from a stored line, with its dash and a trailing blank.
    QTest::newRow("with the leading dash") << "A:W|B:W"
                                           << "- Ormbel User,Bob, "
                                           << "C"
                                           << "A:W|B:C";
    // The shorter address must not also complete the longer one that begins with it.
    QTest::newRow("mail, exact address") << "mail:W|mail2:W"
                                         << "E-mail,Bob,bob@x.com"
                                         << "OK"
                                         << "mail:OK|mail2:W";
    QTest::newRow("longer address is another recipient") << "mail2:W"
                                                         << "E-mail,Bob,bob@x.com"
                                                         << "OK"
                                                         << "mail2:W";
    QTest::newRow("mail addresses keep their case") << "mail:W"
                                                    << "E-mail,Bob,BOB@x.com"
                                                    << "OK"
                                                    << "mail:W";
    QTest::newRow("no such recipient") << "A:W|mail:W"
                                       << "SMS,Dad,5550199(Acme)"
                                       << "OK"
                                       << "A:W|mail:W";
    // A settled line can be set back to an open status.
    QTest::newRow("any status word") << "sms:OK"
                                     << "SMS,Mum,5550100(Acme)"
                                     << "R"
                                     << "sms:R";
}

void TestStatusLines::setOne() {
    QFETCH(QString, before);
    QFETCH(QString, who);
    QFETCH(QString, status);
    QFETCH(QString, after);
    QCOMPARE(_cSetRemindWhoStatus(text(before), who, st(status), mW), text(after));
}

void TestStatusLines::readersAndWriters() {
    // A new event's line, unsaved: KIND,NAME, with nothing after the comma.
    QCOMPARE(line("Ormbel User,Anna,", mW.waiting),
             QStringLiteral("- Ormbel User,Anna, : Waiting\r\n"));
    QCOMPARE(
        _cSetRemindWhoStatus(line("Ormbel User,Anna,", mW.waiting), "Ormbel User,Anna,", mW.ok, mW),
        QStringLiteral("- Ormbel User,Anna, : Completed\r\n"));
    // Lines split at every CR and LF; empty pieces skipped.
    QCOMPARE(statusLinesOf("a\r\n\r\nb\nc\r"), (QStringList{"a", "b", "c"}));
    // A last line without its CR LF can still be completed, and gains the line end.
    const QString bare = text("mail:W") + "- Ormbel User,Anna, : Waiting";
    QCOMPARE(_cSetRemindWhoStatus(bare, "Ormbel User,Anna,", mW.ok, mW), text("mail:W|A:OK"));
    // Recipients three at a time; blanks stand for empty parts.
    const auto who = parseRemindWho("Ormbel User,Anna, ,E-mail,Bob,bob@x.com,");
    // The text splits at its commas into seven pieces; the empty one after the last comma must not
    // start a third recipient.
    QCOMPARE(who.size(), std::size_t{2});
    // The blank third part is dropped when the entry is written again, giving the plain form with
    // a closing comma.
    QCOMPARE(who[0].text(), QStringLiteral("Ormbel User,Anna,"));
    QCOMPARE(who[1].address, QStringLiteral("bob@x.com"));
    QVERIFY(who[0].isProgramUser(mW));
    QVERIFY(!who[1].isProgramUser(mW));
    // Removing a recipient's lines leaves the others byte for byte.
    QCOMPARE(removeRecipientLines(text("A:W|B:OK|mail:W"),
                                  RemindWhoEntry::parse("Ormbel User,bob, "), mW),
             text("A:W|mail:W"));
}

// Repeats the main rules with another language's words, to show that kinds and statuses are taken
// from the word list and not from English text.
void TestStatusLines::chineseWords() {
    // A separate installation, so the words in mW used by the other tests stay as they are.
    TestInstallation zh(QStringLiteral("simplifieldchinese"));
    const StatusWords w = StatusWords::from(zh.ctx().words);
    const QString anna = statusLine(w.ormbelUser + ",Anna, ", w.waiting);
    const QString mail = statusLine(w.email + ",Bob,bob@x.com", w.retry);
    // Bob's own program line is absent, yet the text is open: the mail retry counts for any user.
    // Without it, Anna's waiting line alone leaves the text finished for Bob.
    QVERIFY(!_lIsFinished(anna + mail, w, "Bob"));
    QVERIFY(_lIsFinished(anna, w, "Bob"));
    // The blank after Anna's last comma must survive the change of status.
    QCOMPARE(_cSetRemindWhoStatusAll(anna + mail, w.ok, w, "Anna"),
             statusLine(w.ormbelUser + ",Anna, ", w.ok) +
                 statusLine(w.email + ",Bob,bob@x.com", w.ok));
    QCOMPARE(_cSetRemindWhoStatusOutBox(anna + mail, w.cancel, w),
             anna + statusLine(w.email + ",Bob,bob@x.com", w.cancel));
}

QTEST_GUILESS_MAIN(TestStatusLines)
#include "tst_statuslines.moc"
