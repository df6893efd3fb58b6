/*
 * Builds rows and status lines for engine tests on top of a test installation, and reads them
 * back. Lines are put together from the installation's own status words, so tests and engine agree
 * on the wording. Broken test data or a vanished row ends the run through qFatal() instead of
 * letting a test go on with an empty value.
 */
#include "EngineFixture.h"

#include "core/storage/Database.h"
#include "reminders/engine/StatusLines.h"

#include <QtTest>

namespace ormbel::reminders::testing {

// An empty string is allowed and gives an empty time, which tests use for "no end"; only a text
// that is there but can't be read is fatal.
DateTime at(const QString& storage) {
    const DateTime t = DateTime::fromStorage(storage);
    if (t.isEmpty() && !storage.isEmpty())
        qFatal("bad date-time in a test: %s", qPrintable(storage));
    return t;
}

// words is read out of inst, so inst has to stay declared before it: members are initialised in
// the order of their declaration.
EngineFixture::EngineFixture(const QString& language)
    : inst(language), words(ReminderWords::from(inst.ctx().words)) {}

QString EngineFixture::userLine(const QString& name, const QString& status) const {
    return statusLine(words.st.ormbelUser + QLatin1Char(',') + name + QLatin1Char(','), status);
}

QString EngineFixture::mailLine(const QString& name, const QString& address,
                                const QString& status) const {
    return statusLine(words.st.email + QLatin1Char(',') + name + QLatin1Char(',') + address,
                      status);
}

ReminderRow EngineFixture::oneTime(const QString& user, const DateTime& next,
                                   const QString& lines) const {
    ReminderRow r;
    r.user = user;
    r.ctluser = user;
    r.subject = QStringLiteral("Dentist");
    r.eventtype = words.alarm;
    r.nexttime = next;
    // One second before the event, so the row lies just inside its own validity window; a nexttime
    // earlier than starttime would hide it.
    r.starttime = next.addSecs(-1);
    r.remindwho = programUserEntry(words.st, user);
    r.lostreason = lines;
    return r;
}

qint64 EngineFixture::add(const ReminderRow& row) {
    return ReminderTable::insert(db(), row);
}

ReminderRow EngineFixture::row(qint64 rmdid) {
    const auto r = ReminderTable::load(db(), rmdid);
    if (!r)
        qFatal("row %lld is gone", static_cast<long long>(rmdid));
    return *r;
}

QString EngineFixture::dump() {
    QString out;
    // Sorting by the first column, and QVariantMap's sorted keys, make two dumps of the same data
    // equal as text. NULL and an empty string look alike in it.
    for (const char* table : {"reminder", "contact"})
        for (const QVariantMap& r :
             db().rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table))))
            for (auto it = r.constBegin(); it != r.constEnd(); ++it)
                out += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
    return out;
}

QString EngineFixture::lines(const QString& spec) const {
    const StatusWords& w = words.st;
    QString out;
    // "A:W|mail:OK" gives Anna's waiting line followed by Dora's OK line. Empty parts are skipped,
    // so an empty spec gives an empty text.
    for (const QString& item : spec.split('|', Qt::SkipEmptyParts)) {
        const QString who = item.section(':', 0, 0), code = item.section(':', 1, 1);
        const QString st = code == "W"    ? w.waiting
                           : code == "R"  ? w.retry
                           : code == "OK" ? w.ok
                                          : w.cancel;
        out += who == "mail" ? mailLine("Dora", "dora@x.com", st)
                             : userLine(who == "A" ? "Anna" : "Bob", st);
    }
    return out;
}

} // namespace ormbel::reminders::testing
