#include "core/windows/LoginWindow.h"

#include "core/base/AppContext.h"
#include "core/base/GuardedBlock.h"
#include "core/base/Names.h"
#include "core/base/Prompter.h"
#include "core/base/SignInState.h"
#include "core/base/UserError.h"
#include "core/controls/BaseControls.h"
#include "core/storage/Database.h"
#include "core/ui/Images.h"
#include "core/windows/UserAccounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

namespace ormbel {
namespace {

const QString kAttention = QStringLiteral("Attention"); // fixed in these two windows

QLineEdit* box(QWidget* parent, const char* name, int maxLength, bool password) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    if (password)
        showAsPassword(e);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

void centre(QWidget* w, const QRect& screen) {
    w->adjustSize();
    w->move(screen.left() + (screen.width() - w->width()) / 2,
            screen.top() + (screen.height() - w->height()) / 2);
}

// A framed title-less window headed by the product picture.
QVBoxLayout* frame(QDialog* w, AppContext& ctx) {
    w->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setModal(true);
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(1, 1, 1, 1);
    auto* panel = new QFrame(w);
    panel->setFrameShape(QFrame::Box);
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    auto* head = new QHBoxLayout;
    auto* logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("imgTitleBar"));
    logo->setPixmap(Images::pixmap(ctx.paths, QStringLiteral("imgormbelxp"), QSize(32, 32)));
    head->addWidget(logo);
    auto* product = new QLabel(QStringLiteral("Ormbel"), panel);
    product->setObjectName(QStringLiteral("imgProduct"));
    QFont f = product->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    product->setFont(f);
    head->addWidget(product);
    head->addStretch();
    layout->addLayout(head);
    return layout;
}

void info(AppContext& ctx, const QString& title, const char* word) {
    ctx.prompter->message(title, ctx.w(QLatin1String(word)), BoxIcon::Information);
}

// A caption in the first column of a grid row and its box in the second; returns the box.
template <typename Box>
Box* addRow(QGridLayout* grid, int row, const char* labelName, const QString& caption, Box* box) {
    grid->addWidget(label(box->parentWidget(), labelName, caption), row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

// The full name and the password typed twice, on three grid rows from firstRow on.
std::tuple<QLineEdit*, QLineEdit*, QLineEdit*>
addNameAndPasswords(QDialog* w, AppContext& ctx, QGridLayout* grid, int firstRow) {
    QLineEdit* realName = addRow(grid, firstRow, "lblRealName", ctx.w(QStringLiteral("gRealName")),
                                 box(w, "txtRealName", 250, false));
    QLineEdit* password =
        addRow(grid, firstRow + 1, "lblPassword", ctx.w(QStringLiteral("gPassword")),
               box(w, "txtPassword", 20, true));
    QLineEdit* again =
        addRow(grid, firstRow + 2, "lblPasswordAgain", ctx.w(QStringLiteral("gRetypePassword")),
               box(w, "txtPasswordAgain", 20, true));
    return {realName, password, again};
}

// OK (the default button) and Cancel at the right; Cancel rejects the window.
std::pair<QPushButton*, QPushButton*> addOkCancel(QDialog* w, AppContext& ctx,
                                                  QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = button(w, "cmdOK", ctx.w(QStringLiteral("gOK")));
    ok->setDefault(true);
    QPushButton* cancel = button(w, "cmdCancel", ctx.w(QStringLiteral("gCancel")));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, w, &QDialog::reject);
    return {ok, cancel};
}

} // namespace

// ---- login window --------------------------------------------------------------------------

LoginWindow::LoginWindow(AppContext& ctx, SignInState& state, QWidget* parent)
    : QDialog(parent), mCtx(ctx), mState(state) {
    setObjectName(QStringLiteral("frmOpass"));
    setWindowTitle(QStringLiteral("frmOpass"));
    QVBoxLayout* layout = frame(this, ctx);
    // The login window has no task-bar button; it stays on top so it can't get lost.
    setWindowFlag(Qt::Tool, true);
    auto* grid = new QGridLayout;
    cboUser = new QComboBox(this);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboUser->setEditable(true);
    cboUser->setInsertPolicy(QComboBox::NoInsert);
    cboUser->lineEdit()->setMaxLength(20);
    // The name is signed in as typed: completion must not change its letter case.
    if (cboUser->completer())
        cboUser->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cboUser->installEventFilter(this);
    cboUser->lineEdit()->installEventFilter(this);
    addRow(grid, 0, "lblUserName", ctx.w(QStringLiteral("gUserName")), cboUser);
    txtPassword = addRow(grid, 1, "lblPassword", ctx.w(QStringLiteral("gPassword")),
                         box(this, "txtPassword", 20, true));
    chkAutoSignIn = new QCheckBox(ctx.w(QStringLiteral("gAutoSignIn")), this);
    chkAutoSignIn->setObjectName(QStringLiteral("chkAutoSignIn"));
    grid->addWidget(chkAutoSignIn, 2, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    cmdOk = button(this, "cmdOk", ctx.w(QStringLiteral("gOk")));
    cmdOk->setDefault(true);
    cmdCancel = button(this, "cmdCancel", ctx.w(QStringLiteral("gCancel")));
    cmdNewUser = button(this, "cmdNewUser", ctx.w(QStringLiteral("gNewUser")));
    cmdChgPass = button(this, "cmdChgPass", ctx.w(QStringLiteral("gEditUser")));
    cmdDelUser = button(this, "cmdDelUser", ctx.w(QStringLiteral("gDelUser")));
    for (QPushButton* b : {cmdOk, cmdCancel, cmdNewUser, cmdChgPass, cmdDelUser})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &LoginWindow::signIn);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNewUser, &QPushButton::clicked, this, &LoginWindow::newUser);
    connect(cmdChgPass, &QPushButton::clicked, this, &LoginWindow::editUser);
    connect(cmdDelUser, &QPushButton::clicked, this, &LoginWindow::deleteUser);

    _vCreateUserList();
    cboUser->setCurrentIndex(-1);
    cboUser->setEditText(QString());
    centre(this, ctx.screen);
}

QString LoginWindow::newUserRow() const {
    return QStringLiteral("<") + mCtx.w(QStringLiteral("gNewUser")) + QStringLiteral(">");
}

QStringList LoginWindow::userList() const {
    QStringList rows;
    for (int i = 0; i < cboUser->count(); ++i)
        rows << cboUser->itemText(i);
    return rows;
}

void LoginWindow::_vCreateUserList() {
    guarded(mCtx, [&] {
        const QStringList users = UserAccounts(mCtx.db()).users();
        const QString text = cboUser->currentText();
        cboUser->blockSignals(true);
        cboUser->clear();
        cboUser->addItems(users);
        cboUser->addItem(newUserRow());
        cboUser->setEditText(text);
        cboUser->blockSignals(false);
    });
}

void LoginWindow::comboLeft() {
    if (normName(cboUser->currentText()) != normName(newUserRow()))
        return;
    cboUser->setCurrentIndex(-1);
    cboUser->setEditText(QString());
    newUser();
}

std::optional<UserRow> LoginWindow::checkedUser(UserAccounts& accounts,
                                                const char* wrongPasswordWord) {
    const auto row = accounts.find(cboUser->currentText());
    if (!row) {
        cboUser->setFocus();
        info(mCtx, kAttention, "gUserNotFound");
        return std::nullopt;
    }
    if (!UserAccounts::check(*row, txtPassword->text())) {
        txtPassword->clear();
        txtPassword->setFocus();
        info(mCtx, kAttention, wrongPasswordWord);
        return std::nullopt;
    }
    return row;
}

void LoginWindow::signIn() {
    guarded(mCtx, [&] {
        UserAccounts accounts(mCtx.db());
        const auto row = checkedUser(accounts, "gPasswordIsNotCorrect");
        if (!row) {
            _lCanGoOn = false;
            return;
        }
        accounts.upgrade(*row, txtPassword->text());
        _lCanGoOn = true;
        mState.gcUserName = trimBlanks(cboUser->currentText());
        if (chkAutoSignIn->isChecked())
            mCtx.db().exec(QStringLiteral("UPDATE account SET autosignin = ? WHERE accid = "
                                          "(SELECT min(accid) FROM account)"),
                           {mState.gcUserName});
    });
    if (_lCanGoOn)
        accept();
}

void LoginWindow::newUser() {
    if (runNewUserWindow()) {
        _vCreateUserList();
        cboUser->setFocus(); // the new user signs in next
    }
}

void LoginWindow::editUser() {
    qint64 passid = 0;
    QString verified;
    guarded(mCtx, [&] {
        UserAccounts accounts(mCtx.db());
        if (const auto row = checkedUser(accounts, "gOldPasswordIsNotCorrect")) {
            passid = row->passid;
            verified = txtPassword->text();
        }
    });
    if (passid)
        runChgPassWindow(passid, verified);
}

void LoginWindow::deleteUser() {
    guarded(mCtx, [&] {
        UserAccounts accounts(mCtx.db());
        const auto row = checkedUser(accounts, "gPasswordIsNotCorrect");
        if (!row)
            return;
        if (mCtx.prompter->message(mCtx.w(QStringLiteral("gAttention")),
                                   mCtx.w(QStringLiteral("gSureToDeleteUser")), BoxIcon::Question,
                                   BoxButtons::YesNo, BoxAnswer::No) != BoxAnswer::Yes)
            return;
        // Only the user row goes; reminders, options, note and contacts stay.
        accounts.remove(row->passid);
        info(mCtx, mCtx.w(QStringLiteral("gOK")), "gOK");
        cboUser->setEditText(QString());
        _vCreateUserList();
        cboUser->setCurrentIndex(-1);
        cboUser->setEditText(QString());
        txtPassword->clear();
    });
}

bool LoginWindow::runNewUserWindow() {
    NewUserWindow w(mCtx, this);
    w.exec();
    return w._lCanGoOn;
}

void LoginWindow::runChgPassWindow(qint64 passid, const QString& verifiedPassword) {
    ChgPasswordWindow w(mCtx, passid, verifiedPassword, this);
    w.exec();
}

void LoginWindow::done(int result) {
    mState.plCanGoOn = _lCanGoOn;
    QDialog::done(result);
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == cboUser || watched == cboUser->lineEdit()) &&
        event->type() == QEvent::FocusOut) {
        QWidget* next = QApplication::focusWidget();
        if (next != cboUser && next != cboUser->lineEdit() && next != cmdCancel)
            QTimer::singleShot(0, this, &LoginWindow::comboLeft);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- new user ------------------------------------------------------------------------------

NewUserWindow::NewUserWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), mCtx(ctx) {
    setObjectName(QStringLiteral("frmNewUser"));
    setWindowTitle(QStringLiteral("frmNewUser"));
    QVBoxLayout* layout = frame(this, ctx);
    auto* grid = new QGridLayout;
    txtUserName = addRow(grid, 0, "lblUserName", ctx.w(QStringLiteral("gUserName")),
                         box(this, "txtUserName", 20, false));
    std::tie(txtRealName, txtPassword, txtPasswordAgain) = addNameAndPasswords(this, ctx, grid, 1);
    layout->addLayout(grid);
    std::tie(cmdOK, cmdCancel) = addOkCancel(this, ctx, layout);
    connect(cmdOK, &QPushButton::clicked, this, &NewUserWindow::ok);
    txtUserName->installEventFilter(this);
    centre(this, ctx.screen);
}

bool NewUserWindow::userNameLeft() {
    bool free = true;
    guarded(mCtx, [&] {
        if (!normName(txtUserName->text()).isEmpty() &&
            UserAccounts(mCtx.db()).taken(txtUserName->text())) {
            free = false;
            txtUserName->setFocus();
            throw UserError(mCtx.w(QStringLiteral("gUserIsExist")));
        }
    });
    return free;
}

void NewUserWindow::ok() {
    guarded(mCtx, [&] {
        const auto refuse = [&](QLineEdit* focus, const char* word) {
            focus->setFocus();
            throw UserError(mCtx.w(QLatin1String(word)));
        };
        UserAccounts accounts(mCtx.db());
        if (trimBlanks(txtUserName->text()).isEmpty())
            refuse(txtUserName, "gUserCouldNotBeEmpty");
        // Checked again here: leaving the box can't hold the focus against a click on OK.
        if (accounts.taken(txtUserName->text()))
            refuse(txtUserName, "gUserIsExist");
        if (trimBlanks(txtRealName->text()).isEmpty())
            refuse(txtRealName, "gRealNameCouldNotBeEmpty");
        if (trimBlanks(txtPassword->text()) != trimBlanks(txtPasswordAgain->text())) {
            txtPassword->clear();
            txtPasswordAgain->clear();
            refuse(txtPassword, "gPasswordDidNotMatch");
        }
        accounts.add(txtUserName->text(), txtRealName->text(), txtPassword->text());
        _lCanGoOn = true;
    });
    if (_lCanGoOn)
        accept();
}

bool NewUserWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUserName && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            next != cmdCancel && next != cmdOK && isVisible())
            QTimer::singleShot(0, this, [this] { userNameLeft(); });
    }
    return QDialog::eventFilter(watched, event);
}

// ---- change password -----------------------------------------------------------------------

ChgPasswordWindow::ChgPasswordWindow(AppContext& ctx, qint64 passid,
                                     const QString& verifiedPassword, QWidget* parent)
    : QDialog(parent), _nPassid(passid), mCtx(ctx) {
    setObjectName(QStringLiteral("frmChgPass"));
    setWindowTitle(QStringLiteral("frmChgPass"));
    QVBoxLayout* layout = frame(this, ctx);
    auto* grid = new QGridLayout;
    std::tie(txtRealName, txtPassword, txtPasswordAgain) = addNameAndPasswords(this, ctx, grid, 0);
    layout->addLayout(grid);
    std::tie(cmdOK, cmdCancel) = addOkCancel(this, ctx, layout);
    connect(cmdOK, &QPushButton::clicked, this, &ChgPasswordWindow::ok);

    guarded(ctx, [&] {
        if (const auto row = UserAccounts(ctx.db()).findById(passid))
            txtRealName->setText(trimBlanks(row->realname));
    });
    txtPassword->setText(verifiedPassword);
    txtPasswordAgain->setText(verifiedPassword);
    centre(this, ctx.screen);
}

void ChgPasswordWindow::ok() {
    bool done = false;
    guarded(mCtx, [&] {
        if (trimBlanks(txtRealName->text()).isEmpty()) {
            txtRealName->setFocus();
            info(mCtx, kAttention, "gRealNameCouldNotBeEmpty");
            return;
        }
        const QString pw = trimBlanks(txtPassword->text());
        if (pw != trimBlanks(txtPasswordAgain->text())) {
            txtPassword->clear();
            txtPasswordAgain->clear();
            txtPassword->setFocus();
            info(mCtx, kAttention, "gPasswordDidNotMatch");
            return;
        }
        if (pw.isEmpty() &&
            mCtx.prompter->message(mCtx.w(QStringLiteral("gAttention")),
                                   mCtx.w(QStringLiteral("gPasswordEmptyOk")), BoxIcon::Question,
                                   BoxButtons::YesNo, BoxAnswer::No) != BoxAnswer::Yes) {
            txtPassword->setFocus();
            return;
        }
        UserAccounts accounts(mCtx.db());
        if (accounts.findById(_nPassid))
            accounts.change(_nPassid, txtRealName->text(), pw);
        done = true;
    });
    if (done)
        accept();
}

} // namespace ormbel
