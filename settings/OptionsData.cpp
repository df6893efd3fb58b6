/*
 * Keeps editable copies of the account and option rows in memory beside the stored ones. startUp()
 * must run first: it makes sure the user has an option row, publishes the clamped globals and
 * fills the copies. Edits then change only the copies, which the LiveSettings getters read
 * directly. optionChanged() compares copies with tables, optionApply() writes them back in one
 * transaction, and optionCancel() refills them from the tables.
 */
#include "settings/OptionsData.h"

#include "core/base/AppContext.h"
#include "core/base/DateTime.h"
#include "core/base/MailPassword.h"
#include "core/base/Names.h"
#include "core/base/SignInState.h"
#include "core/platform/Autostart.h"
#include "core/storage/Database.h"
#include "core/storage/Installation.h"

#include <algorithm>

namespace ormbel {
namespace {

const QString kAccount = QStringLiteral("account");
const QString kOption = QStringLiteral("option");
const QString kAccid = QStringLiteral("accid");
const QString kOptid = QStringLiteral("optid");
const QString kMailpass = QStringLiteral("mailpass");

// The columns the mail check looks at, with the word that names each on the Mail page.
const struct {
    // The order of the entries is also the order of missingColumns and of the words in the
    // message. The word is a key looked up through mCtx.w(), not the text shown.
    const char* column;
    const char* word;
} kMailRequired[] = {
    {"smtpserver", "gSMTP"}, {"mailacc", "gAccountName"}, {"mailsender", "gEmailAddress"}};

// Everything that makes up a mail account; kept or cleared together.
const char* const kMailColumns[] = {"smtpserver", "smtpport",   "mailacc",
                                    "mailpass",   "mailsender", "mailneedauth"};

QString factoryName() {
    return QLatin1String(Installation::factoryUser());
}

// Writes every given column into the row with that key, in one statement.
void updateRow(Database& db, const QString& table, const QString& keyColumn, qint64 key,
               const QVariantMap& values) {
    // An UPDATE with nothing after SET isn't valid SQL, so an empty map ends here.
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantList binds;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        sets << quoteIdent(it.key()) + QStringLiteral(" = ?");
        binds << it.value();
    }
    // The key is bound last because its placeholder stands last. Values {a: 1, b: 2} with key 7
    // give SET a = ?, b = ? WHERE the key = ?, bound as 1, 2, 7.
    binds << key;
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                .arg(quoteIdent(table), sets.join(QStringLiteral(", ")), quoteIdent(keyColumn)),
            binds);
}

// Overwrites the target in place and leaves its key alone. References handed out by account() and
// option() stay valid, which replacing the vector would break.
void copyExcept(const SettingsRow& from, SettingsRow& to, const QString& keyColumn) {
    for (const auto& c : from.columns())
        if (c.name.compare(keyColumn, Qt::CaseInsensitive) != 0)
            to.set(c.name, from.value(c.name));
}

} // namespace

// The column lists are read through mDb, so mDb must stay declared before them in the class. Both
// tables must exist by now, as columnsOf() throws for a missing one.
OptionsData::OptionsData(AppContext& ctx, SignInState& state)
    : mCtx(ctx), mDb(ctx.db()), mState(state),
      mAccountColumns(SettingsRow::columnsOf(mDb, kAccount)),
      mOptionColumns(SettingsRow::columnsOf(mDb, kOption)) {}

// Holds the interval within 1 to 60: 0 becomes 1, 90 becomes 60. Clamping happens before the
// narrowing to int, so a huge stored number can't wrap round.
int OptionsData::clampInterval(qint64 minutes) {
    return static_cast<int>(std::clamp<qint64>(minutes, 1, 60));
}

int OptionsData::clampFailRetry(qint64 count) {
    return static_cast<int>(std::clamp<qint64>(count, 0, 20));
}

QString OptionsData::keyFile() const {
    return MailPassword::keyFile(mCtx.paths);
}

// Ordered by accid, so front() is the same row that optionApply() finds with its LIMIT 1.
std::vector<SettingsRow> OptionsData::storedAccount() {
    std::vector<SettingsRow> out;
    for (const auto& r : mDb.rows(QStringLiteral("SELECT * FROM account ORDER BY accid")))
        out.emplace_back(mAccountColumns, r);
    return out;
}

// The user's rows; the template is never one of them, whatever a user is called.
std::vector<SettingsRow> OptionsData::storedOption() {
    std::vector<SettingsRow> out;
    for (const auto& r : mDb.rows(QStringLiteral("SELECT * FROM \"option\" WHERE norm(user) = ? "
                                                 "AND norm(user) <> ? ORDER BY optid"),
                                  {normName(mState.gcUserName), normName(factoryName())}))
        out.emplace_back(mOptionColumns, r);
    return out;
}

// Clamps only what is published; the row keeps its number as stored. Both callers pass a freshly
// read row, so edits not yet applied don't reach these two globals.
void OptionsData::publishGlobals(const SettingsRow& row) {
    mState.gnFailRetry = clampFailRetry(row.number(QStringLiteral("failretry")));
    mState.gnRmdInterval = clampInterval(row.number(QStringLiteral("RmdInterval")));
}

void OptionsData::startUp() {
    const QString user = trimBlanks(mState.gcUserName);
    if (user.isEmpty())
        throw ProgramError(QStringLiteral("No user is signed in"));
    // storedOption() leaves out rows under the template's name, so such a user would never get a
    // row and front() below would be taken of an empty vector.
    if (sameName(user, factoryName()))
        throw ProgramError(QStringLiteral("%1 can not be a user name").arg(factoryName()));
    {
        // One step, so two programs starting for the same new user append one row.
        Transaction tx(mDb);
        if (storedOption().empty()) {
            const auto tpl = mDb.rows(
                QStringLiteral("SELECT * FROM \"option\" WHERE norm(user) = ? ORDER BY optid "
                               "LIMIT 1"),
                {normName(factoryName())});
            if (tpl.empty())
                throw MissingOptionTemplate();
            // The template's optid is left out so that the copy doesn't collide with it, and the
            // signed-in name takes the place of the template's.
            QVariantMap values = SettingsRow(mOptionColumns, tpl.front()).toMap({kOptid});
            values.insert(QStringLiteral("user"), user);
            mDb.insert(kOption, values);
        }
        // Runs before the copies are loaded, so they start with the sealed text and
        // optionChanged() sees no difference.
        migrateLegacyPassword();
        tx.commit();
    }
    publishGlobals(storedOption().front());
    createOptionCsr();
}

// A password still in the older readable form is sealed the first time its user starts.
// A damaged one is left as it is: it can't be recovered, and the user sees it in the Mail page.
void OptionsData::migrateLegacyPassword() {
    for (const SettingsRow& row : storedOption()) {
        const QString stored = row.text(kMailpass);
        // Sealed passwords are skipped, so repeated starts leave them alone; blank ones have
        // nothing to seal.
        if (trimBlanks(stored).isEmpty() || MailPassword::isSealed(stored))
            continue;
        QString plain;
        try {
            plain = MailPassword::decode(stored, keyFile());
        } catch (const ProgramError&) {
            continue;
        }
        updateRow(mDb, kOption, kOptid, row.number(kOptid),
                  {{kMailpass, MailPassword::encode(plain, keyFile())}});
    }
}

// Replaces both vectors: unsaved edits are lost, and references got earlier from account() or
// option() no longer hold.
void OptionsData::createOptionCsr() {
    mAccount = storedAccount();
    mOption = storedOption();
}

SettingsRow& OptionsData::account() {
    if (mAccount.empty())
        throw ProgramError(QStringLiteral("The account settings are not loaded"));
    return mAccount.front();
}

SettingsRow& OptionsData::option() {
    if (mOption.empty())
        throw ProgramError(QStringLiteral("The user's options are not loaded"));
    return mOption.front();
}

void OptionsData::mirrorStartup() {
    // Any registered entry counts, also one with an empty command.
    const bool registered = mCtx.autostart && !mCtx.autostart->read().isNull();
    // Every account row is set, not just the first, because optionChanged() compares them all.
    // Without an autostart object the state counts as not registered.
    for (SettingsRow& row : mAccount)
        row.set(QStringLiteral("startup"), registered);
}

// Not a pure query: it may write account.startup. Without that write, an autostart entry changed
// outside the program would look like an edit by the user.
bool OptionsData::optionChanged() {
    mirrorStartup();
    if (!mAccount.empty()) {
        const qint64 startup = mAccount.front().number(QStringLiteral("startup"));
        // Written only when it differs, so a test without change leaves the table untouched.
        mDb.exec(QStringLiteral("UPDATE account SET startup = ? WHERE startup <> ?"),
                 {startup, startup});
    }
    // The vectors are compared whole, so a row added or removed in the table counts as a change as
    // well as a differing value.
    if (storedAccount() != mAccount)
        return true;
    return storedOption() != mOption;
}

// The mail check has three outcomes. All three required fields blank means no mail account, one or
// two blank means the stored mail columns are kept, and none blank means everything is written.
// The other options are saved in each case.
OptionsData::ApplyResult OptionsData::optionApply() {
    ApplyResult result;
    SettingsRow* copy = mOption.empty() ? nullptr : &mOption.front();
    if (copy) {
        QStringList words;
        for (const auto& f : kMailRequired) {
            if (trimBlanks(copy->text(QLatin1String(f.column))).isEmpty()) {
                result.missingColumns << QLatin1String(f.column);
                words << mCtx.w(QLatin1String(f.word));
            }
        }
        // All three blank: what is left of the account goes too, so no password or port stays
        // behind. The list is emptied because this is an accepted state, not an error.
        if (result.missingColumns.size() == qsizetype(std::size(kMailRequired))) {
            for (const char* c : {"smtpserver", "mailacc", "mailpass", "mailsender"})
                copy->set(QLatin1String(c), QString());
            copy->set(QStringLiteral("smtpport"), 25);
            copy->set(QStringLiteral("mailneedauth"), false);
            result.missingColumns.clear();
            result.clearPasswordBox = true;
        } else if (!result.missingColumns.isEmpty()) {
            // Example: only smtpserver is blank. missingColumns holds that one name, the message
            // ends with the word for gSMTP, and the copy isn't rolled back, so the typed fields
            // remain for correction.
            result.mailKept = true;
            result.message = mCtx.w(QStringLiteral("gMailIsIncorrect")) + QStringLiteral("\n\n") +
                             mCtx.w(QStringLiteral("gPlsSpecify")) + QLatin1Char(' ') +
                             words.join(QStringLiteral(", "));
        }
    }

    bool optionWritten = false;
    {
        Transaction tx(mDb);
        if (!mAccount.empty()) {
            // The key is read from the table again, not taken from the copy, and left out of the
            // values, so the update can't renumber the row. Only the first account row is written.
            const QVariant accid =
                mDb.scalar(QStringLiteral("SELECT accid FROM account ORDER BY accid LIMIT 1"));
            if (accid.isValid())
                updateRow(mDb, kAccount, kAccid, accid.toLongLong(),
                          mAccount.front().toMap({kAccid}));
        }
        if (copy) {
            const auto stored = storedOption();
            if (!stored.empty()) {
                QVariantMap values = copy->toMap({kOptid});
                // All six mail columns fall back together. Saving just the filled ones could pair
                // a new server with an old account or password.
                if (result.mailKept)
                    for (const char* c : kMailColumns)
                        values.insert(QLatin1String(c), stored.front().value(QLatin1String(c)));
                updateRow(mDb, kOption, kOptid, stored.front().number(kOptid), values);
                optionWritten = true;
            }
        }
        tx.commit();
    }
    // The globals follow only what was committed. The flag also ensures that there was a stored
    // row before front() is used.
    if (optionWritten)
        publishGlobals(storedOption().front());
    return result;
}

// Only the first row of each copy is restored, and its key is kept. If a table has no row, the
// copy stays as it is; if the copy is empty, it takes all stored rows.
OptionsData::CancelResult OptionsData::optionCancel() {
    const auto account = storedAccount();
    if (mAccount.empty())
        mAccount = account;
    else if (!account.empty())
        copyExcept(account.front(), mAccount.front(), kAccid);
    const auto option = storedOption();
    if (mOption.empty())
        mOption = option;
    else if (!option.empty())
        copyExcept(option.front(), mOption.front(), kOptid);

    CancelResult result;
    result.password = passwordForBox(&result.passwordProblem);
    return result;
}

// A password that can't be decoded gives empty text, with the reason in problem when the caller
// passed one, so the page can open in spite of it.
QString OptionsData::passwordForBox(QString* problem) const {
    if (mOption.empty())
        return {};
    try {
        return MailPassword::decode(mOption.front().text(kMailpass), keyFile());
    } catch (const ProgramError& e) {
        if (problem)
            *problem = e.text();
        return {};
    }
}

void OptionsData::setPasswordFromBox(const QString& text) {
    SettingsRow& copy = option();
    const QString plain = trimBlanks(text);
    if (plain.isEmpty()) {
        copy.set(kMailpass, QString());
        return;
    }
    // A stored text that can't be decoded counts as not equal, so typing a password replaces a
    // damaged one instead of failing on it.
    const auto holds = [&](const QString& stored) {
        if (trimBlanks(stored).isEmpty())
            return false;
        try {
            return MailPassword::decode(stored, keyFile()) == plain;
        } catch (const ProgramError&) {
            return false;
        }
    };
    if (holds(copy.text(kMailpass)))
        return;
    // Covers typing a new password and then the old one again: the copy holds the new text by now,
    // so only the table still has the old stored form. Taking that over makes optionChanged()
    // report no change.
    const auto stored = storedOption();
    if (!stored.empty() && holds(stored.front().text(kMailpass))) {
        copy.set(kMailpass, stored.front().text(kMailpass));
        return;
    }
    copy.set(kMailpass, MailPassword::encode(plain, keyFile()));
}

// An empty copy gives false without a look-up; once loaded, a column name the table lacks throws
// ProgramError.
bool OptionsData::optionFlag(const char* column) const {
    return !mOption.empty() && mOption.front().flag(QLatin1String(column));
}

QString OptionsData::optionText(const char* column) const {
    return mOption.empty() ? QString() : mOption.front().text(QLatin1String(column));
}

bool OptionsData::ntfAlarm() const {
    return optionFlag("ntfAlarm");
}
bool OptionsData::ntfOutbox() const {
    return optionFlag("ntfOutbox");
}
bool OptionsData::ntfErrlog() const {
    return optionFlag("ntfErrlog");
}
bool OptionsData::ntfPlySnd() const {
    return optionFlag("ntfPlySnd");
}
QString OptionsData::ntfSndFile() const {
    return optionText("ntfSndFile");
}
QString OptionsData::smtpserver() const {
    return optionText("smtpserver");
}

bool OptionsData::autoCheck() const {
    return !mAccount.empty() && mAccount.front().flag(QStringLiteral("AutoCheck"));
}

QDate OptionsData::lastUpdate() const {
    if (mAccount.empty())
        return {};
    // Stored as YYYY-MM-DD; the shown form MM/DD/YYYY is read too.
    const QString text = trimBlanks(mAccount.front().text(QStringLiteral("LastUpdate")));
    // The storage form is tried first; dateFromText() gets the text only if that yields no valid
    // date.
    const DateTime stored = DateTime::fromStorage(text);
    return stored.isValid() ? stored.date() : dateFromText(text);
}

// Changes the working copy only: the getters above answer with the new values at once, while the
// table gets them with the next optionApply(). Before the copies are loaded the call does nothing.
void OptionsData::setNotifications(bool alarm, bool outbox, bool errlog) {
    if (mOption.empty())
        return;
    SettingsRow& row = mOption.front();
    row.set(QStringLiteral("ntfAlarm"), alarm);
    row.set(QStringLiteral("ntfOutbox"), outbox);
    row.set(QStringLiteral("ntfErrlog"), errlog);
}

} // namespace ormbel
