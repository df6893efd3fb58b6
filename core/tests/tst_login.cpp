// Users and login: sign-in, automatic sign-in flag, the new-user and change-password windows,
// deleting a user, and the stored password forms.
#include "core/base/Passwords.h"
#include "core/base/SignInState.h"
#include "core/storage/Database.h"
#include "core/testing/TestInstallation.h"
#include "core/windows/LoginWindow.h"
#include "core/windows/UnlockWindow.h"
#include "core/windows/UserAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace ormbel;
using ormbel::testing::TestInstallation;

namespace {

// A login window whose nested windows are recorded instead of shown.
class Login : public LoginWindow {
public:
    using LoginWindow::LoginWindow;
    // Counts the calls, so a test can tell that the window was opened once and not again.
    int newUserOpened = 0;
    // The answer the replaced new-user window gives back; a test sets it to true to act as if a
    // user had been added.
    bool newUserResult = false;
    // The id and password handed over at each call, in order. An empty list means the
    // change-password window was not reached.
    QList<std::pair<qint64, QString>> chgPass;

protected:
    // Takes the place of the real window, which would otherwise wait for input and hold up the
    // test.
    bool runNewUserWindow() override {
        ++newUserOpened;
        return newUserResult;
    }
    void runChgPassWindow(qint64 passid, const QString& pw) override {
        chgPass.append({passid, pw});
    }
};

// Returns the password column as it is stored, not a readable password. Tests compare it before
// and after an action or pass it to Passwords::check(). A user that does not exist gives an empty
// string.
QString stored(Database& db, const QString& user) {
    return db.scalar(QStringLiteral("SELECT password FROM opass WHERE user = ?"), {user})
        .toString();
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // The stored user is Anna with the password Secret, while "ANNA  " and "secret " are typed.
    // The name and password must match without regard to case and trailing blanks.
    void signInIgnoresCaseAndBlanks() {
        TestInstallation inst;
        inst.addUser(QStringLiteral("Anna"), QStringLiteral("Secret"));
        SignInState state;
        Login w(inst.ctx(), state);
        // The list ends with an entry in angle brackets for adding a user. It is a command and not
        // a name, which is why comboLeft() has to recognise it.
        QCOMPARE(w.userList(), (QStringList{"Anna", "<" + inst.ctx().w("gNewUser") + ">"}));
        w.cboUser->setEditText(QStringLiteral("ANNA  "));
        w.txtPassword->setText(QStringLiteral("secret "));
        w.signIn();
        QVERIFY(w._lCanGoOn);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(state.plCanGoOn);
        // The name is kept as typed, with the blanks removed, and not in the stored spelling
        // "Anna". Code that uses it for lookups must therefore ignore case.
        QCOMPARE(state.gcUserName, QStringLiteral("ANNA"));
        // The automatic sign-in box was not ticked, so no name may be left in the account.
        QCOMPARE(inst.db().scalar("SELECT autosignin FROM account").toString(), QString());
        // The older stored form is rewritten as a hash by the sign-in, and still matches.
        const QString now = stored(inst.db(), QStringLiteral("Anna"));
        QVERIFY(!Passwords::isLegacy(now));
        // Checked in a third spelling, since ignoring case must still work once only a hash is
        // stored and the original text cannot be compared.
        QVERIFY(Passwords::check(now, QStringLiteral("SECRET")));
    }

    // Ticking the box stores the name that signs in and replaces the earlier one. The typed "
    // anna" is stored without its blank but in its typed case.
    void autoSignInTick() {
        TestInstallation inst;
        inst.addUser(QStringLiteral("Anna"));
        inst.addUser(QStringLiteral("Bob"));
        inst.db().exec(QStringLiteral("UPDATE account SET autosignin = 'Bob'"));
        SignInState state;
        Login w(inst.ctx(), state);
        w.cboUser->setEditText(QStringLiteral(" anna"));
        w.chkAutoSignIn->setChecked(true);
        w.signIn();
        QCOMPARE(inst.db().scalar("SELECT autosignin FROM account").toString(),
                 QStringLiteral("anna"));
    }

    // With an unknown user the password stays in its box, so just the name has to be corrected.
    // With a wrong password the box is emptied for a new try.
    void failures_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("passwordEmptied");
        QTest::newRow("sign in, unknown user") << "signIn"
                                               << "Zed"
                                               << "gUserNotFound" << false;
        QTest::newRow("sign in, wrong password") << "signIn"
                                                 << "Anna"
                                                 << "gPasswordIsNotCorrect" << true;
        QTest::newRow("edit, wrong password") << "edit"
                                              << "Anna"
                                              << "gOldPasswordIsNotCorrect" << true;
        QTest::newRow("delete, wrong password") << "delete"
                                                << "Anna"
                                                << "gPasswordIsNotCorrect" << true;
        // This name is reserved: signing in with it fails as for an unknown user, while the
        // new-user window reports it as already taken.
        QTest::newRow("template is no user") << "signIn"
                                             << "-=Factory=-"
                                             << "gUserNotFound" << false;
    }
    // The three actions share the same check of name and password, so they are run through one
    // body with "wrong" typed against the stored "pw".
    void failures() {
        QFETCH(QString, action);
        QFETCH(QString, user);
        QFETCH(QString, word);
        QFETCH(bool, passwordEmptied);
        TestInstallation inst;
        inst.addUser(QStringLiteral("Anna"), QStringLiteral("pw"));
        SignInState state;
        Login w(inst.ctx(), state);
        w.cboUser->setEditText(user);
        w.txtPassword->setText(QStringLiteral("wrong"));
        if (action == QLatin1String("signIn"))
            w.signIn();
        else if (action == QLatin1String("edit"))
            w.editUser();
        else
            w.deleteUser();
        const Prompt box = inst.prompter().messages().last();
        QCOMPARE(box.text, inst.ctx().w(word));
        // The title is compared with a fixed text, while the message comes from the language
        // words.
        QCOMPARE(box.title, QStringLiteral("Attention"));
        QCOMPARE(box.icon, BoxIcon::Information);
        QCOMPARE(w.txtPassword->text().isEmpty(), passwordEmptied);
        // A failed check must leave everything as it was: no sign-in, no change-password window
        // and still one user. This matters most for delete, where the password check stands before
        // the removal.
        QVERIFY(!w._lCanGoOn);
        QVERIFY(w.chgPass.isEmpty());
        QCOMPARE(inst.db().scalar("SELECT count(*) FROM opass").toInt(), 1);
    }

    // The name and password have to be right before the change-password window opens. It receives
    // the user's row id and the password as typed, "PW" and not the stored "pw", because the
    // window fills its boxes with it and a stored hash could not be shown.
    void editOpensChangePassword() {
        TestInstallation inst;
        const qint64 id = inst.addUser(QStringLiteral("Anna"), QStringLiteral("pw"));
        SignInState state;
        Login w(inst.ctx(), state);
        w.cboUser->setEditText(QStringLiteral("anna"));
        w.txtPassword->setText(QStringLiteral("PW"));
        w.editUser();
        QCOMPARE(w.chgPass.size(), 1);
        QCOMPARE(w.chgPass.first().first, id);
        QCOMPARE(w.chgPass.first().second, QStringLiteral("PW"));
    }

    // Deleting asks first, and the user's notes and reminders stay in the database after the user
    // is gone.
    void deleteRemovesOnlyTheUserRow() {
        TestInstallation inst;
        inst.addUser(QStringLiteral("Anna"), QStringLiteral("pw"));
        inst.addUser(QStringLiteral("Bob"));
        Database& db = inst.db();
        db.insert(QStringLiteral("note"), {{"user", "Anna"}, {"note", "hello"}});
        db.insert(QStringLiteral("reminder"), {{"user", "Anna"}, {"subject", "s"}});
        SignInState state;
        Login w(inst.ctx(), state);
        w.cboUser->setEditText(QStringLiteral("Anna"));
        w.txtPassword->setText(QStringLiteral("pw"));
        // One answer is queued, for the first question. The second deleteUser() finds the queue
        // used up and relies on the prompter's default answer, which has to let the deletion go
        // ahead.
        inst.prompter().answers = {BoxAnswer::No};
        w.deleteUser();
        QCOMPARE(db.scalar("SELECT count(*) FROM opass").toInt(), 2);
        // Copied before the second call, because after that the last message is the closing OK box
        // and no longer the question.
        const Prompt question = inst.prompter().messages().last();
        QCOMPARE(question.text, inst.ctx().w("gSureToDeleteUser"));
        QCOMPARE(question.buttons, BoxButtons::YesNo);
        QCOMPARE(question.title, inst.ctx().w("gAttention"));
        // Name and password are still in their boxes after the No, so the same deletion can be
        // tried again without typing.
        w.deleteUser();
        QCOMPARE(db.scalar("SELECT count(*) FROM opass").toInt(), 1);
        QCOMPARE(inst.prompter().lastText(), inst.ctx().w("gOK"));
        // The list is read again after the deletion, and both boxes are emptied so that the
        // removed user's entries do not linger.
        QCOMPARE(w.userList(), (QStringList{"Bob", "<" + inst.ctx().w("gNewUser") + ">"}));
        QVERIFY(w.cboUser->currentText().isEmpty());
        QVERIFY(w.txtPassword->text().isEmpty());
        QCOMPARE(db.scalar("SELECT count(*) FROM note").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM reminder").toInt(), 1);
    }

    // Leaving the box with the new-user entry opens the new-user window, even when the entry is
    // typed with a leading blank and in capitals.
    void newUserRowInAnyCase() {
        TestInstallation inst;
        SignInState state;
        Login w(inst.ctx(), state);
        w.newUserResult = true;
        w.cboUser->setEditText(QStringLiteral(" <") + inst.ctx().w("gNewUser").toUpper() + ">");
        w.comboLeft();
        QCOMPARE(w.newUserOpened, 1);
        // The entry is cleared after the window closes, so its bracketed text cannot be taken for
        // a user name at the next sign-in.
        QVERIFY(w.cboUser->currentText().isEmpty());
        // An ordinary name must not open the window, so the counter stays at 1.
        w.cboUser->setEditText(QStringLiteral("Anna"));
        w.comboLeft();
        QCOMPARE(w.newUserOpened, 1);
    }

    // Cancel has to leave the shared state as it began, since the caller decides from plCanGoOn
    // whether to continue.
    void cancelEndsWithoutSignIn() {
        TestInstallation inst;
        SignInState state;
        Login w(inst.ctx(), state);
        w.cmdCancel->click();
        QVERIFY(!state.plCanGoOn);
        QVERIFY(state.gcUserName.isEmpty());
    }

    // An empty word means the user is expected to be added; otherwise it names the message to be
    // shown. Each refused row has one thing wrong, so the message can be traced to that check.
    void newUserChecks_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("realname");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("word");
        QTest::newRow("empty name") << "  "
                                    << "A"
                                    << ""
                                    << ""
                                    << "gUserCouldNotBeEmpty";
        // Anna exists already, and names that differ only in case count as the same user.
        QTest::newRow("exists in another case") << "ANNA"
                                                << "A"
                                                << ""
                                                << ""
                                                << "gUserIsExist";
        QTest::newRow("template name") << "-=factory=-"
                                       << "A"
                                       << ""
                                       << ""
                                       << "gUserIsExist";
        QTest::newRow("empty full name") << "Carl"
                                         << " "
                                         << ""
                                         << ""
                                         << "gRealNameCouldNotBeEmpty";
        QTest::newRow("mismatch") << "Carl"
                                  << "C"
                                  << "a"
                                  << "b"
                                  << "gPasswordDidNotMatch";
        // One box is empty and the other holds a blank, which are equal once trimmed. This window
        // takes an empty password without asking, unlike the change-password window.
        QTest::newRow("empty password accepted") << "Carl"
                                                 << "Carl C"
                                                 << ""
                                                 << " " << QString();
        // The name and full name are stored trimmed. The passwords "pw " and " pw" agree because
        // blanks at either end do not count.
        QTest::newRow("added") << " Carl "
                               << " Carl C "
                               << "pw "
                               << " pw" << QString();
    }
    void newUserChecks() {
        QFETCH(QString, user);
        QFETCH(QString, realname);
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(QString, word);
        TestInstallation inst;
        inst.addUser(QStringLiteral("Anna"));
        NewUserWindow w(inst.ctx());
        w.txtUserName->setText(user);
        w.txtRealName->setText(realname);
        w.txtPassword->setText(pw1);
        w.txtPasswordAgain->setText(pw2);
        w.ok();
        // _lCanGoOn is how the window tells its caller whether a user was added.
        QCOMPARE(w._lCanGoOn, word.isEmpty());
        const int users = inst.db().scalar("SELECT count(*) FROM opass").toInt();
        if (!word.isEmpty()) {
            const Prompt box = inst.prompter().messages().last();
            QCOMPARE(box.text, inst.ctx().w(word));
            QCOMPARE(box.title, inst.ctx().w("gAttention"));
            // Anna is still the only user, so a refused entry has written nothing.
            QCOMPARE(users, 1);
            if (word == QLatin1String("gPasswordDidNotMatch"))
                QVERIFY(w.txtPassword->text().isEmpty() && w.txtPasswordAgain->text().isEmpty());
            // The checks below expect the new row and would fail for a refused entry.
            return;
        }
        QVERIFY(inst.prompter().messages().isEmpty()); // no question for an empty password
        QCOMPARE(users, 2);
        // Searched in lower case, while the row holds "Carl", so the lookup is expected to ignore
        // case.
        const auto row = UserAccounts(inst.db()).find(QStringLiteral("carl"));
        QVERIFY(row);
        QCOMPARE(row->user, QStringLiteral("Carl"));
        QCOMPARE(row->realname, QStringLiteral("Carl C"));
        // A new user gets the hashed form straight away and does not have to wait for the first
        // sign-in to convert it.
        QVERIFY(!Passwords::isLegacy(row->password));
        QVERIFY(UserAccounts::check(*row, pw1));
    }

    // The name is checked as soon as its box is left, before OK is pressed. The method returns
    // false for a taken name, here "anna " against Anna, and true for a free one.
    void newUserLeaveCheck() {
        TestInstallation inst;
        inst.addUser(QStringLiteral("Anna"));
        NewUserWindow w(inst.ctx());
        w.txtUserName->setText(QStringLiteral("anna "));
        QVERIFY(!w.userNameLeft());
        QCOMPARE(inst.prompter().lastText(), inst.ctx().w("gUserIsExist"));
        w.txtUserName->setText(QStringLiteral("Bob"));
        QVERIFY(w.userNameLeft());
    }

    // An answer of -1 means no question is expected. In the other rows it is the reply to the
    // question about an empty password: No leaves the old password, Yes stores the empty one.
    void changePassword_data() {
        QTest::addColumn<QString>("realname");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<int>("answer"); // to gPasswordEmptyOk
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("written");
        QTest::newRow("new password") << "Anna B"
                                      << "new"
                                      << "new " << -1 << QString() << true;
        QTest::newRow("empty real name") << " "
                                         << "x"
                                         << "x" << -1 << "gRealNameCouldNotBeEmpty" << false;
        QTest::newRow("mismatch") << "A"
                                  << "x"
                                  << "y" << -1 << "gPasswordDidNotMatch" << false;
        QTest::newRow("empty, No") << "A"
                                   << ""
                                   << "" << int(BoxAnswer::No) << "gPasswordEmptyOk" << false;
        QTest::newRow("empty, Yes") << "A"
                                    << ""
                                    << "" << int(BoxAnswer::Yes) << "gPasswordEmptyOk" << true;
    }
    // The window changes the row with the given id only when all its checks pass. Otherwise the
    // stored password stays exactly as it was and the dialog is not accepted.
    void changePassword() {
        QFETCH(QString, realname);
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, written);
        TestInstallation inst;
        const qint64 id =
            inst.addUser(QStringLiteral("Anna"), QStringLiteral("old"), QStringLiteral(" Anna A "));
        const QString before = stored(inst.db(), QStringLiteral("Anna"));
        ChgPasswordWindow w(inst.ctx(), id, QStringLiteral("old"));
        // The real name is stored as " Anna A " and shown trimmed. Both password boxes start with
        // the password passed in, so changing only the real name does not require typing it again.
        QCOMPARE(w.txtRealName->text(), QStringLiteral("Anna A"));
        QCOMPARE(w.txtPassword->text(), QStringLiteral("old"));
        QCOMPARE(w.txtPasswordAgain->text(), QStringLiteral("old"));
        w.txtRealName->setText(realname);
        w.txtPassword->setText(pw1);
        w.txtPasswordAgain->setText(pw2);
        // The answer must be queued before ok(), because the question is asked and answered inside
        // that call.
        if (answer >= 0)
            inst.prompter().answers = {static_cast<BoxAnswer>(answer)};
        w.ok();
        if (!message.isEmpty()) {
            const Prompt box = inst.prompter().messages().first();
            QCOMPARE(box.text, inst.ctx().w(message));
            // The question about an empty password takes its title from the language words, while
            // the refusals use a fixed text. The answer column therefore also tells which title to
            // expect.
            QCOMPARE(box.title,
                     answer >= 0 ? inst.ctx().w("gAttention") : QStringLiteral("Attention"));
        }
        const QString after = stored(inst.db(), QStringLiteral("Anna"));
        // The stored texts are compared, so this also notices a rewrite that would keep the same
        // password in another form.
        QCOMPARE(after != before, written);
        // A dialog's result is Rejected until it is accepted, so this holds for a window that
        // simply stays open after a refusal.
        QCOMPARE(w.result(), written ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (written) {
            QVERIFY(!Passwords::isLegacy(after));
            QVERIFY(Passwords::check(after, pw1));
            QCOMPARE(inst.db().scalar("SELECT realname FROM opass").toString(), realname);
        }
    }

    // Gives the number of password boxes expected in each window, so adding one to a window means
    // changing its row.
    void passwordBoxesShowStars_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("boxes");
        QTest::newRow("login") << "frmOpass" << 1;
        QTest::newRow("new user") << "frmNewUser" << 2;
        QTest::newRow("change password") << "frmChgPass" << 2;
        QTest::newRow("unlock") << "frmOrmbelLock" << 1;
    }
    void passwordBoxesShowStars() {
        QFETCH(QString, window);
        QFETCH(int, boxes);
        TestInstallation inst;
        const qint64 id = inst.addUser(QStringLiteral("Anna"), QStringLiteral("pw"));
        SignInState state;
        // The unlock window is built from the sign-in state, so a signed-in user is set before any
        // window is made.
        state.gcUserName = QStringLiteral("Anna");
        // Declared after the installation and the state, so the window is destroyed before the
        // objects it was built from.
        std::unique_ptr<QWidget> w;
        if (window == QLatin1String("frmOpass"))
            w = std::make_unique<Login>(inst.ctx(), state);
        else if (window == QLatin1String("frmNewUser"))
            w = std::make_unique<NewUserWindow>(inst.ctx());
        else if (window == QLatin1String("frmChgPass"))
            w = std::make_unique<ChgPasswordWindow>(inst.ctx(), id, QStringLiteral("pw"));
        else
            w = std::make_unique<UnlockWindow>(inst.ctx(), state);
        // The last branch above takes any remaining name, so this check makes sure the window that
        // was built is the one the row asked for.
        QCOMPARE(w->objectName(), window);
        int found = 0;
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            // Other text boxes are found as well, such as the one inside the editable user list,
            // and these show their text openly.
            if (e->echoMode() != QLineEdit::Password)
                continue;
            ++found;
            e->setText(QStringLiteral("abc"));
            // Qt takes the masking character from the style, and many styles use a dot. The
            // windows must therefore provide for the star themselves or through their style.
            QCOMPARE(e->displayText(), QStringLiteral("***"));
        }
        // A password box that lost its password mode would be skipped by the loop and pass
        // unnoticed; the count catches it.
        QCOMPARE(found, boxes);
    }
};

// These tests create real widgets, which need a full application object and not just a core one.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
