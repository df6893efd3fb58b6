#pragma once
// The login window opass (frmOpass) and the two windows reached from it: new user (frmNewUser)
// and change password (frmChgPass). Anybody may add a user; changing or deleting one takes that
// user's password.
#include "core/windows/UserAccounts.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ormbel {

struct AppContext;
struct SignInState;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    LoginWindow(AppContext& ctx, SignInState& state, QWidget* parent = nullptr);

    bool _lCanGoOn = false;
    QComboBox* cboUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkAutoSignIn = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNewUser = nullptr;
    QPushButton* cmdChgPass = nullptr;
    QPushButton* cmdDelUser = nullptr;

    // csrUserList: every user in table order, then "<" + gNewUser + ">".
    QStringList userList() const;
    void _vCreateUserList();
    void signIn();
    void newUser();
    void editUser();
    void deleteUser();
    // Leaving the combo box on the "<New User>" row empties it and runs newUser().
    void comboLeft();

protected:
    // The nested windows; tests replace them.
    virtual bool runNewUserWindow();
    virtual void runChgPassWindow(qint64 passid, const QString& verifiedPassword);
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString newUserRow() const;
    // The typed user's row when the typed password is its own; otherwise says why (with the
    // given word for a wrong password), puts the focus back and gives nothing.
    std::optional<UserRow> checkedUser(UserAccounts& accounts, const char* wrongPasswordWord);
    AppContext& mCtx;
    SignInState& mState;
};

class NewUserWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewUserWindow(AppContext& ctx, QWidget* parent = nullptr);
    bool _lCanGoOn = false;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtRealName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtPasswordAgain = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The leave check of the name box; false (with gUserIsExist) when the name is taken.
    bool userNameLeft();
    void ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& mCtx;
};

class ChgPasswordWindow : public QDialog {
    Q_OBJECT
public:
    ChgPasswordWindow(AppContext& ctx, qint64 passid, const QString& verifiedPassword,
                      QWidget* parent = nullptr);
    qint64 _nPassid = 0;
    QLineEdit* txtRealName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtPasswordAgain = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void ok();

private:
    AppContext& mCtx;
};

} // namespace ormbel
