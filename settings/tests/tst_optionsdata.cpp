// The options data against a real installation: the user's row from the template, the change
// test, Apply with its mail check, Cancel, and the password box.
#include "SettingsFixture.h"

#include "core/base/LiveSettings.h"
#include "core/base/MailPassword.h"
#include "core/storage/Database.h"
#include "settings/OptionsData.h"

#include <QTest>

using namespace ormbel;
using ormbel::testing::SettingsFixture;

namespace {

// Several values differ from the shipped template, such as RmdInterval 15 instead of 1 and
// ntfAlarm 0 instead of 1. A user row filled from fixed defaults and not from the template would
// therefore be noticed.
const QVariantMap kDistinctTemplate{{"smtpserver", "mail.example.org"},
                                    {"smtpport", 587},
                                    {"mailacc", "tpl"},
                                    {"mailsender", "tpl@example.org"},
                                    {"mailneedauth", 1},
                                    {"failretry", 7},
                                    {"RmdInterval", 15},
                                    {"ntfAlarm", 0},
                                    {"ntfOutbox", 1},
                                    {"ntfErrlog", 0},
                                    {"ntfPlySnd", 0},
                                    {"ntfSndFile", "/tmp/a.wav"}};

QVariantMap userRow(SettingsFixture& f) {
    // Both sides are normalized, so a signed-in name of "Bob " still finds the row stored as
    // "Bob". Since row() insists on a single match, a duplicate user row also ends the run here.
    return f.row(QStringLiteral("\"option\""), QStringLiteral("norm(user) = norm(?)"),
                 {f.state.gcUserName});
}

// Fills the working copy's mail settings.
void setMail(OptionsData& od, const QString& server, const QString& account, const QString& sender,
             const QString& password, int port = 587, bool auth = true) {
    od.option().set("smtpserver", server);
    od.option().set("mailacc", account);
    od.option().set("mailsender", sender);
    od.option().set("smtpport", port);
    od.option().set("mailneedauth", auth);
    // The password must go through this setter and not through set("mailpass"), because the setter
    // seals it. A plain value in the column would be stored as typed.
    od.setPasswordFromBox(password);
}

} // namespace

// The tests follow the life of the two working copies. startUp() loads them, edits go straight
// into option() and account(), and optionChanged() compares them with the stored rows.
// optionApply() then writes them back, while optionCancel() loads them again. Stored results are
// read through the fixture's database, so a test does not rely on the copy it has just edited.
class TestOptionsData : public QObject {
    Q_OBJECT

private slots:
    void newUserRowCopiesTemplate_data() {
        QTest::addColumn<QString>("templateUser");
        QTest::addColumn<QString>("signedIn");
        QTest::newRow("as shipped") << "-=Factory=-"
                                    << "Bob";
        QTest::newRow("other case and blanks") << "  -=factory=- "
                                               << "Bob ";
    }
    void newUserRowCopiesTemplate() {
        QFETCH(QString, templateUser);
        QFETCH(QString, signedIn);
        SettingsFixture f(QStringLiteral("Bob"));
        // The fixture adds the user as "Bob", and only then is the sign-in name changed. In the
        // second row it has a trailing blank, which must not reach the new option row.
        f.state.gcUserName = signedIn;
        QVariantMap tpl = kDistinctTemplate;
        // The template's own name is rewritten too. Later lookups still find the row because they
        // compare norm(user), which ignores case and outer blanks.
        tpl.insert("user", templateUser);
        f.setFactory(tpl);

        OptionsData od(f.ctx(), f.state);
        od.startUp();

        QVariantMap mine = userRow(f);
        QVariantMap factory = f.factory();
        QCOMPARE(mine.value("user").toString(), QStringLiteral("Bob"));
        QVERIFY(mine.value("optid") != factory.value("optid"));
        // Only the row id and the user name may differ from the template. Comparing the rest as
        // whole maps also covers columns that the test does not name, so a new column that is not
        // copied fails here.
        for (const char* key : {"optid", "user"}) {
            mine.remove(key);
            factory.remove(key);
        }
        QCOMPARE(mine, factory);
        // startUp() also publishes these two values in the sign-in state, in addition to filling
        // the working copy.
        QCOMPARE(f.state.gnFailRetry, 7);
        QCOMPARE(f.state.gnRmdInterval, 15);
        QCOMPARE(od.option().text("smtpserver"), QStringLiteral("mail.example.org"));
        QCOMPARE(od.csrAccount().size(), size_t(1));

        // A second start finds the row and appends nothing.
        OptionsData again(f.ctx(), f.state);
        again.startUp();
        // Two rows are the template and Bob's. A third would mean that the second start did not
        // recognize the existing row.
        QCOMPARE(f.db().scalar("SELECT count(*) FROM \"option\"").toInt(), 2);
    }

    void missingTemplateEndsTheStart() {
        SettingsFixture f;
        // Removes every option row, so there is neither a row for Ann nor a template to copy one
        // from.
        f.db().exec("DELETE FROM \"option\"");
        f.db().insert("note", {{"user", "Ann"}, {"note", "keep me"}});
        OptionsData od(f.ctx(), f.state);
        try {
            od.startUp();
            QFAIL("started without a template");
        } catch (const MissingOptionTemplate& e) {
            QCOMPARE(e.text(), QStringLiteral("Option table missed FACTORY record !"));
            QCOMPARE(MissingOptionTemplate::title(), QStringLiteral("Error"));
        }
        // The failed start must not leave a half-made option row behind, and the user's other
        // data, here the note, must be untouched.
        QCOMPARE(f.db().scalar("SELECT count(*) FROM \"option\"").toInt(), 0);
        QCOMPARE(f.db().scalar("SELECT note FROM note").toString(), QStringLiteral("keep me"));
    }

    void userWithRowNeedsNoTemplate() {
        SettingsFixture f;
        // This first start creates Ann's row while the template still exists. The template is
        // needed only for that step, so a later start must work after it is deleted.
        OptionsData(f.ctx(), f.state).startUp();
        f.db().exec("DELETE FROM \"option\" WHERE norm(user) = '-=FACTORY=-'");
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        QVERIFY(od.hasOption());
    }

    void templateIsNoUsersRow() {
        SettingsFixture f;
        // Signing in under the template's name, even with blanks around it, must not pick up the
        // template as a personal row, or the user's edits would change what new users receive.
        f.state.gcUserName = QStringLiteral(" -=FACTORY=- ");
        OptionsData od(f.ctx(), f.state);
        QVERIFY_THROWS_EXCEPTION(ProgramError, od.startUp());
        // Loading the option copy directly, without startUp(), must refuse the template row as
        // well.
        od.createOptionCsr();
        QVERIFY(!od.hasOption());
    }

    void globalsClamped_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("gnRmdInterval");
        QTest::addColumn<int>("gnFailRetry");
        // The interval is held to 1 to 60 and the retry count to 0 to 20, both ends included. So
        // 61 and 25 become 60 and 20, while 0 and -1 become 1 and 0.
        QTest::newRow("in range") << 30 << 5 << 30 << 5;
        QTest::newRow("bounds") << 1 << 0 << 1 << 0;
        QTest::newRow("below") << 0 << -1 << 1 << 0;
        QTest::newRow("negative interval") << -5 << 3 << 1 << 3;
        QTest::newRow("above") << 61 << 25 << 60 << 20;
    }
    void globalsClamped() {
        QFETCH(int, interval);
        QFETCH(int, retry);
        QFETCH(int, gnRmdInterval);
        QFETCH(int, gnFailRetry);
        SettingsFixture f;
        // The values go into the template before the first start, so they reach the globals by way
        // of the copied user row.
        f.setFactory({{"RmdInterval", interval}, {"failretry", retry}});
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        QCOMPARE(f.state.gnRmdInterval, gnRmdInterval);
        QCOMPARE(f.state.gnFailRetry, gnFailRetry);

        // Apply reads them again from the stored row, clamped the same way.
        f.state.gnRmdInterval = f.state.gnFailRetry = -99;
        // The -99 set above lies outside both ranges, so the comparisons fail if Apply leaves the
        // globals alone.
        od.optionApply();
        QCOMPARE(f.state.gnRmdInterval, gnRmdInterval);
        QCOMPARE(f.state.gnFailRetry, gnFailRetry);
    }

    void editAndUndo_data() {
        QTest::addColumn<bool>("onAccount");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        // Each value must differ from the one loaded at the start, otherwise the first
        // optionChanged() check below would fail.
        QTest::newRow("live-read flag") << false << "ntfAlarm" << QVariant(false);
        QTest::newRow("interval") << false << "RmdInterval" << QVariant(10);
        QTest::newRow("sound file") << false << "ntfSndFile" << QVariant("/x.wav");
        QTest::newRow("mail server") << false << "smtpserver" << QVariant("smtp.x.org");
        QTest::newRow("language") << true << "language" << QVariant("simplifieldchinese");
        // The comparison covers the whole row and not just the columns that have a box, so an edit
        // to this one counts too.
        QTest::newRow("column no page shows") << true << "prelanguage" << QVariant("x");
        QTest::newRow("update date") << true << "LastUpdate" << QVariant("2026-03-10");
    }
    void editAndUndo() {
        QFETCH(bool, onAccount);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        SettingsFixture f;
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        QVERIFY(!od.optionChanged());

        SettingsRow& row = onAccount ? od.account() : od.option();
        const QVariant before = row.value(column);
        row.set(column, value);
        QVERIFY(od.optionChanged());
        // The result comes from comparing values, not from a flag raised by set(). Putting the old
        // value back is therefore enough to make the change disappear.
        row.set(column, before); // undone by hand
        QVERIFY(!od.optionChanged());
    }

    // optionChanged() does more than answer: it reads the start-with-system entry and, when that
    // differs from the startup column, updates both the table and the working copy. The entry can
    // change outside the options, so the difference must not be reported as an edit of the user's.
    void startWithSystemNeverCounts() {
        SettingsFixture f;
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        const auto storedStartup = [&] {
            return f.db().scalar("SELECT startup FROM account").toInt();
        };

        f.autostart.entry = QStringLiteral("/opt/ormbel/ormbel");
        QVERIFY(!od.optionChanged());
        QCOMPARE(storedStartup(), 1);
        QVERIFY(od.account().flag("startup"));

        // Nothing differs now: the table is not written again.
        const qint64 stamp = f.db().stamp("account");
        QVERIFY(!od.optionChanged());
        QCOMPARE(f.db().stamp("account"), stamp);

        f.autostart.entry = QString();
        QVERIFY(!od.optionChanged());
        QCOMPARE(storedStartup(), 0);
        QVERIFY(!od.account().flag("startup"));

        // An empty string is not a null one. Only null means that nothing is registered, so this
        // entry counts as present and the column goes from 0 back to 1. A test with isEmpty()
        // would get this case wrong.
        f.autostart.entry = QStringLiteral(""); // registered, with an empty command
        QVERIFY(!od.optionChanged());
        QCOMPARE(storedStartup(), 1);
    }

    void passwordBoxChangesOnlyOnNewPassword() {
        SettingsFixture f;
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        // No password is stored yet, so an empty box equals the stored state and must not count as
        // an edit.
        od.setPasswordFromBox(QString()); // tabbing through an empty box
        QVERIFY(!od.optionChanged());

        setMail(od, "smtp.x.org", "ann", "ann@x.org", "secret");
        // The copy already holds the sealed form before Apply, so the plain password does not wait
        // in the row.
        QVERIFY(MailPassword::isSealed(od.option().text("mailpass")));
        od.optionApply();
        const QString stored = userRow(f).value("mailpass").toString();
        QVERIFY(MailPassword::isSealed(stored));
        QCOMPARE(MailPassword::decode(stored, MailPassword::keyFile(f.ctx().paths)),
                 QStringLiteral("secret"));
        QCOMPARE(od.passwordForBox(), QStringLiteral("secret"));

        // Sealing uses a fresh nonce, so sealing "secret" again would give different text and look
        // like a change. The setter has to compare the plain passwords and keep the stored text
        // when they are equal.
        od.setPasswordFromBox(QStringLiteral("secret"));
        QVERIFY(!od.optionChanged());
        od.setPasswordFromBox(QStringLiteral("other"));
        QVERIFY(od.optionChanged());
        // At this point the copy holds "other", so the comparison must be with the stored password
        // and not with the copy. " secret " is trimmed, matches it, and brings the stored sealed
        // text back.
        od.setPasswordFromBox(QStringLiteral(" secret ")); // typed back
        QVERIFY(!od.optionChanged());
        // Emptying the box while a password is stored is a real change: it removes the password.
        od.setPasswordFromBox(QString());
        QVERIFY(od.optionChanged());
        QCOMPARE(od.option().text("mailpass"), QString());
    }

    void applyChecksMail_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("missing"); // a non-empty list keeps the stored mail
        QTest::addColumn<bool>("cleared");
        // Mail settings are accepted when server, account and sender are all filled in or all
        // empty. A server alone lacks the other two, and three blanks count as no server. The
        // password is not required, as the third row shows, and a password by itself does not
        // count as mail settings, as the last one shows.
        QTest::newRow("server only") << "smtp.new.org"
                                     << ""
                                     << ""
                                     << "" << QStringList{"mailacc", "mailsender"} << false;
        QTest::newRow("blank server") << "   "
                                      << "new"
                                      << "new@new.org"
                                      << "pw" << QStringList{"smtpserver"} << false;
        QTest::newRow("no password") << "smtp.new.org"
                                     << "new"
                                     << "new@new.org"
                                     << "" << QStringList{} << false;
        QTest::newRow("complete") << "smtp.new.org"
                                  << "new"
                                  << "new@new.org"
                                  << "newpw" << QStringList{} << false;
        QTest::newRow("no mail at all") << ""
                                        << ""
                                        << ""
                                        << "pw" << QStringList{} << true;
    }
    void applyChecksMail() {
        QFETCH(QString, server);
        QFETCH(QString, account);
        QFETCH(QString, sender);
        QFETCH(QString, password);
        QFETCH(QStringList, missing);
        QFETCH(bool, cleared);
        SettingsFixture f;
        const QString key = MailPassword::keyFile(f.ctx().paths);
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        // Stores a complete set first, so that "kept" has something to keep. The check below makes
        // sure that this baseline was really accepted.
        setMail(od, "smtp.old.org", "old", "old@old.org", "oldpw", 587, true);
        QVERIFY(!od.optionApply().mailKept);

        // Port 2525 and no authentication differ from the baseline's 587 and true. It is therefore
        // visible for these two columns as well whether the old set was kept or replaced.
        setMail(od, server, account, sender, password, 2525, false);
        od.option().set("RmdInterval", 20);
        const OptionsData::ApplyResult r = od.optionApply();

        QCOMPARE(r.mailKept, !missing.isEmpty());
        QCOMPARE(r.missingColumns, missing);
        QCOMPARE(r.clearPasswordBox, cleared);
        const QVariantMap row = userRow(f);
        QCOMPARE(row.value("RmdInterval").toInt(), 20); // the other settings are stored anyway
        QCOMPARE(f.state.gnRmdInterval, 20);
        // The password is compared after decoding, because its sealed text differs with each
        // sealing. The lambda reads the row fetched after Apply, so it shows what reached the
        // table.
        const auto storedMail = [&] {
            return QStringList{row.value("smtpserver").toString(),
                               row.value("smtpport").toString(),
                               row.value("mailacc").toString(),
                               MailPassword::decode(row.value("mailpass").toString(), key),
                               row.value("mailsender").toString(),
                               row.value("mailneedauth").toString()};
        };
        if (!missing.isEmpty()) {
            QVERIFY(r.message.startsWith(f.ctx().w("gMailIsIncorrect")));
            QVERIFY(r.message.contains(f.ctx().w("gPlsSpecify")));
            // Maps each column that can be reported missing to the key of its label. The message
            // must name every missing field in the words the user sees, not by column name.
            const QHash<QString, QString> word{{"smtpserver", "gSMTP"},
                                               {"mailacc", "gAccountName"},
                                               {"mailsender", "gEmailAddress"}};
            for (const QString& c : missing)
                QVERIFY2(r.message.contains(f.ctx().w(word.value(c))), qPrintable(r.message));
            // The mail columns are kept as one set: the new port and authentication flag are held
            // back too, although nothing is wrong with them. The extra parentheses stop the macro
            // from splitting the list at its commas.
            QCOMPARE(storedMail(),
                     (QStringList{"smtp.old.org", "587", "old", "oldpw", "old@old.org", "1"}));
            // What was typed stays in the copy, so leaving the section still asks.
            QCOMPARE(od.option().text("smtpserver"), server);
            // The typed mail settings still differ from the stored ones, so the change stays
            // pending after this Apply.
            QVERIFY(od.optionChanged());
        } else if (cleared) {
            QVERIFY(r.message.isEmpty());
            // With no mail settings at all, the typed 2525 is dropped for port 25, and the
            // password typed on its own is removed from both the table and the copy.
            QCOMPARE(storedMail(), (QStringList{"", "25", "", "", "", "0"}));
            QCOMPARE(od.option().text("mailpass"), QString());
            QVERIFY(!od.optionChanged());
        } else {
            QVERIFY(r.message.isEmpty());
            QCOMPARE(storedMail(), (QStringList{server, "2525", account, password, sender, "0"}));
            QVERIFY(!od.optionChanged());
        }
    }

    void applyWritesAccount() {
        SettingsFixture f;
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        od.account().set("language", "simplifieldchinese");
        od.account().set("AutoCheck", true);
        od.optionApply();
        // The condition 1 matches every row, so row() also checks here that the account table
        // holds exactly one.
        const QVariantMap acc = f.row("account", "1");
        QCOMPARE(acc.value("language").toString(), QStringLiteral("simplifieldchinese"));
        QCOMPARE(acc.value("AutoCheck").toInt(), 1);
        QVERIFY(!od.optionChanged());
    }

    void cancelRestoresEveryBox_data() {
        QTest::addColumn<QString>("storedPassword");
        QTest::newRow("stored password") << "oldpw";
        QTest::newRow("no stored password") << ""; // the typed one must not survive
    }
    void cancelRestoresEveryBox() {
        QFETCH(QString, storedPassword);
        SettingsFixture f;
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        // In the second data row nothing is applied, so no password is stored. Cancel must then
        // return an empty one and not the text typed below.
        if (!storedPassword.isEmpty()) {
            setMail(od, "smtp.old.org", "old", "old@old.org", storedPassword);
            od.optionApply();
        }

        // Edits both copies and the password, so that a Cancel which reloads only one of them is
        // noticed.
        od.option().set("ntfAlarm", false);
        od.option().set("RmdInterval", 33);
        od.option().set("smtpserver", QString());
        od.account().set("language", "simplifieldchinese");
        od.setPasswordFromBox(QStringLiteral("typed"));
        QVERIFY(!od.option().flag("ntfAlarm")); // live readers see the edit at once
        QVERIFY(od.optionChanged());

        const OptionsData::CancelResult r = od.optionCancel();
        // The password comes back in plain form for the box, because the copy holds only the
        // sealed text.
        QCOMPARE(r.password, storedPassword);
        QVERIFY(r.passwordProblem.isEmpty());
        QVERIFY(od.option().flag("ntfAlarm"));
        // 1 is the interval from the shipped template, which Ann's row was copied from; the typed
        // 33 must be gone.
        QCOMPARE(od.option().number("RmdInterval"), 1);
        QCOMPARE(od.account().text("language"), QStringLiteral("english"));
        QVERIFY(!od.optionChanged());
    }

    void unreadablePasswordLeavesBoxEmpty() {
        SettingsFixture f;
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        // Writes text that has the sealed marker but cannot be opened with this installation's
        // key, directly into the table and behind the back of the loaded copy.
        f.db().exec("UPDATE \"option\" SET mailpass = '~AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA' "
                    "WHERE norm(user) = 'ANN'");
        const OptionsData::CancelResult r = od.optionCancel();
        QCOMPARE(r.password, QString());
        // Cancel must not throw over an unreadable password. It returns an empty box together with
        // a text that explains the problem.
        QVERIFY(!r.passwordProblem.isEmpty());
        // The unreadable text stays as it is in both the table and the copy. Clearing it in the
        // copy alone would show up as a change the user never made.
        QVERIFY(!od.optionChanged());
    }

    void liveSettingsFollowTheCopies_data() {
        QTest::addColumn<QString>("lastUpdate");
        QTest::addColumn<QDate>("read");
        QTest::newRow("never") << "" << QDate();
        // Two spellings are read: year first as stored, and month first as shown, so 03/07/2026 is
        // the 7th of March. Empty or unreadable text gives a null date and no error.
        QTest::newRow("stored form") << "2026-03-07" << QDate(2026, 3, 7);
        QTest::newRow("shown form") << "03/07/2026" << QDate(2026, 3, 7);
        QTest::newRow("garbage") << "soon" << QDate();
    }
    void liveSettingsFollowTheCopies() {
        QFETCH(QString, lastUpdate);
        QFETCH(QDate, read);
        SettingsFixture f;
        OptionsData od(f.ctx(), f.state);
        // The same object seen through its reading interface. It looks into the working copies at
        // each call, which is why the edits below show at once.
        LiveSettings& live = od;
        // Before startUp() there are no rows to read, so the getters must answer false or empty
        // and not fail.
        QVERIFY(!live.ntfAlarm() && live.ntfSndFile().isEmpty()); // nothing loaded yet
        od.startUp();
        QVERIFY(live.ntfAlarm() && live.ntfOutbox() && live.ntfErrlog() && live.ntfPlySnd());
        QCOMPARE(live.ntfSndFile(), f.ctx().paths.sound());
        QVERIFY(!live.autoCheck());

        // An edit on a page acts before Apply; the forced check's switches leave no change.
        od.option().set("ntfPlySnd", false);
        od.option().set("smtpserver", "smtp.x.org");
        od.account().set("AutoCheck", true);
        od.account().set("LastUpdate", lastUpdate);
        QVERIFY(!live.ntfPlySnd());
        QCOMPARE(live.smtpserver(), QStringLiteral("smtp.x.org"));
        QVERIFY(live.autoCheck());
        QCOMPARE(live.lastUpdate(), read);
        od.option().set("smtpserver", QString()); // incomplete mail settings would be kept apart
        od.optionApply();
        live.setNotifications(false, false, false);
        QVERIFY(!live.ntfAlarm() && !live.ntfOutbox() && !live.ntfErrlog());
        // The switches go back to the values that are stored, and only then is optionChanged()
        // asked. The test says nothing about its answer while they are off.
        live.setNotifications(true, true, true);
        QVERIFY(!od.optionChanged());
    }

    void olderPasswordFormSealedAtStart() {
        SettingsFixture f;
        // The first start only creates Ann's row, so that the older password form can be written
        // into it. The second start then finds it and must seal it.
        OptionsData(f.ctx(), f.state).startUp();
        f.db().exec("UPDATE \"option\" SET mailpass = ? WHERE norm(user) = 'ANN'",
                    {MailPassword::encodeLegacy("oldpw")});
        OptionsData od(f.ctx(), f.state);
        od.startUp();
        // Read from the table and not from the copy, to show that startUp() wrote the sealed form
        // back.
        const QString stored = userRow(f).value("mailpass").toString();
        QVERIFY(MailPassword::isSealed(stored));
        QCOMPARE(MailPassword::decode(stored, MailPassword::keyFile(f.ctx().paths)),
                 QStringLiteral("oldpw"));
        QCOMPARE(od.passwordForBox(), QStringLiteral("oldpw"));
        // Table and copy must hold the very same sealed text. Sealing each of them separately
        // would give two different texts and report a change right after the start.
        QVERIFY(!od.optionChanged());
    }
};

QTEST_GUILESS_MAIN(TestOptionsData)
#include "tst_optionsdata.moc"
