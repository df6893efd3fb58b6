#pragma once
// The per-user settings (option) and the installation's settings (account) as the options
// section edits them: live working copies that the rest of the program reads at once, a change
// test against the stored rows, Apply and Cancel. No windows: the main window and the options
// pages show the prompts these methods ask for.
#include "core/base/LiveSettings.h"
#include "core/base/UserError.h"
#include "settings/SettingsRow.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ormbel {

struct AppContext;
struct SignInState;
class Database;

// The option table has no template row: the start of a user without settings can't go on.
// The main window shows text() in a stop box titled title() and ends the program.
class MissingOptionTemplate : public ProgramError {
public:
    MissingOptionTemplate()
        : ProgramError(QStringLiteral("Option table missed FACTORY record !")) {}
    static QString title() { return QStringLiteral("Error"); }
};

// The working copies are also the live settings that the main loop and the pop-ups read: an
// edit on an options page acts at once, before it is applied.
class OptionsData : public LiveSettings {
public:
    struct ApplyResult {
        // Incomplete mail settings: the stored mail columns were kept, the working copy keeps
        // what was typed, and message (gMailIsIncorrect and the missing fields) is shown titled
        // gAttention in place of the gOk box.
        bool mailKept = false;
        QString message;
        QStringList missingColumns; // smtpserver, mailacc, mailsender, in that order
        // No mail settings at all: the Mail page's password box is emptied.
        bool clearPasswordBox = false;
    };
    struct CancelResult {
        QString password;        // for the Mail page's password box, always set
        QString passwordProblem; // why the stored password could not be read, else empty
    };

    OptionsData(AppContext& ctx, SignInState& state);

    // The start-up option step: the user's row (a copy of the template when missing; throws
    // MissingOptionTemplate when there is none), the published gnFailRetry and gnRmdInterval,
    // fresh working copies.
    void startUp();

    // _lCreateOptionCsr: csrAccount = every account row, csrOption = the user's option rows.
    void createOptionCsr();

    // _lOptionChanged: mirrors the start-with-system state into csrAccount and the stored row
    // first (so it never counts), then compares every column of account and of the user's row.
    bool optionChanged();

    // _vOptionApply: stores the working copies (mail settings checked first).
    ApplyResult optionApply();

    // _vOptionCancel: the working copies from the tables again, with the password for its box.
    CancelResult optionCancel();

    // The General page's activation: csrAccount.startup follows the system, the table is not
    // touched.
    void mirrorStartup();

    // The Mail page's password box: its text when the main window starts.
    QString passwordForBox(QString* problem = nullptr) const;
    // The password box lost the focus: csrOption.mailpass takes the stored form of its trimmed
    // text. A password equal to the one already held keeps its stored text, so tabbing through
    // the box or typing the old password back is no change.
    void setPasswordFromBox(const QString& text);

    // csrAccount's first row and csrOption's current row, which other parts read live. Throws
    // ProgramError when the copy is empty (the start-up step guarantees both).
    SettingsRow& account();
    SettingsRow& option();
    const std::vector<SettingsRow>& csrAccount() const { return mAccount; }
    const std::vector<SettingsRow>& csrOption() const { return mOption; }
    bool hasOption() const { return !mOption.empty(); }

    // LiveSettings, from csrOption's current row and csrAccount's first row; before they are
    // loaded every switch reads off and every text empty.
    bool ntfAlarm() const override;
    bool ntfOutbox() const override;
    bool ntfErrlog() const override;
    bool ntfPlySnd() const override;
    QString ntfSndFile() const override;
    QString smtpserver() const override;
    bool autoCheck() const override;
    QDate lastUpdate() const override;
    void setNotifications(bool alarm, bool outbox, bool errlog) override;

    static int clampInterval(qint64 minutes);
    static int clampFailRetry(qint64 count);

private:
    std::vector<SettingsRow> storedAccount();
    std::vector<SettingsRow> storedOption();
    void publishGlobals(const SettingsRow& row);
    void migrateLegacyPassword();
    QString keyFile() const;
    bool optionFlag(const char* column) const;
    QString optionText(const char* column) const;

    AppContext& mCtx;
    Database& mDb;
    SignInState& mState;
    SettingsRow::Columns mAccountColumns;
    SettingsRow::Columns mOptionColumns;
    std::vector<SettingsRow> mAccount;
    std::vector<SettingsRow> mOption;
};

} // namespace ormbel
