/*
 * Builds the window under test on a fresh installation and gives the tests short ways to seed
 * events and to read back what was stored. The user name is set first, since the seeding and the
 * read-backs go by it. With startNow false a test can alter the tables before it calls start().
 */
#include "FormFixture.h"

#include "core/base/Names.h"
#include "core/storage/Database.h"
#include "reminders/engine/ReminderWords.h"
#include "reminders/engine/StatusLines.h"

#include <QtTest>

namespace ormbel::testing {

FormFixture::FormFixture(bool startNow, const QString& user) {
    state.gcUserName = user;
    inst.ctx().screen = QRect(0, 0, 1024, 768);
    form = std::make_unique<TestForm>(inst.ctx(), state);
    if (startNow)
        start();
}

bool FormFixture::start() {
    started = form->start();
    return started;
}

QString FormFixture::waitingLine(const QString& name) {
    const auto st = reminders::StatusWords::from(inst.ctx().words);
    return reminders::statusLine(reminders::programUserEntry(st, name), st.waiting);
}

qint64 FormFixture::addEvent(const QString& subject, const DateTime& next, const QString& runexe) {
    const auto st = reminders::StatusWords::from(inst.ctx().words);
    reminders::ReminderRow r;
    r.user = r.ctluser = state.gcUserName;
    r.subject = subject;
    r.eventtype = inst.ctx().w(QStringLiteral("gAlarm"));
    r.nexttime = next;
    r.starttime = next.addSecs(-60);
    r.remindwho = reminders::programUserEntry(st, state.gcUserName);
    r.lostreason = waitingLine(state.gcUserName);
    r.runexe = runexe;
    return reminders::ReminderTable::insert(inst.db(), r);
}

// Ends the whole test run when the row is missing, so callers can use the result unchecked.
reminders::ReminderRow FormFixture::event(qint64 rmdid) {
    const auto r = reminders::ReminderTable::load(inst.db(), rmdid);
    if (!r)
        qFatal("event %lld is gone", static_cast<long long>(rmdid));
    return *r;
}

QString FormFixture::storedNote() {
    return inst.db()
        .scalar(QStringLiteral("SELECT note FROM note WHERE norm(user) = ?"),
                {normName(state.gcUserName)})
        .toString();
}

// The column name goes into the SQL text, since a bound value cannot name a column; quoteIdent
// quotes it and only the user is bound.
QVariant FormFixture::storedOption(const QString& column) {
    return inst.db().scalar(
        QStringLiteral("SELECT %1 FROM option WHERE norm(user) = ?").arg(quoteIdent(column)),
        {normName(state.gcUserName)});
}

} // namespace ormbel::testing
