/*
 * Gives the alarm tests a signed-in Anna, due events and a host whose refresh runs the real engine
 * on the fixture's database. An event added here reaches the window when openAlarm calls the
 * host's refresh and hands over the rows. At teardown the pop-ups are closed by name before the
 * event loop runs their deferred deletions.
 */
#include "PopupFixture.h"

#include "core/storage/Database.h"
#include "core/ui/WindowRegistry.h"
#include "reminders/ui/AlarmWindow.h"

#include <QApplication>
#include <QTest>

namespace ormbel::reminders::testing {

std::vector<AlarmRow> FakePopupHost::refreshAlarmRows() {
    calls << QStringLiteral("refreshAlarmRows");
    // Runs before the engine reads the table, so what the hook changes there shows in the rows
    // returned.
    if (duringRefresh)
        duringRefresh();
    return _vRefreshAlarm(mF.db(), mF.words, mState.gcUserName, mF.now(),
                          [this](const QString& entry) { ranEntries << entry; });
}

PopupFixture::PopupFixture() : host(*this, state) {
    state.gcUserName = QStringLiteral("Anna");
    inst.ctx().screen = kScreen;
}

PopupFixture::~PopupFixture() {
    // settle() carries out the deletions this close asks for while state and host still exist;
    // members go only after this body.
    WindowRegistry::close({QStringLiteral("frmAlarm"), QStringLiteral("FRMSNOOZE")});
    settle();
}

qint64 PopupFixture::addDue(const QString& subject, int minutesAgo) {
    ReminderRow r = oneTime(QStringLiteral("Anna"), now().addSecs(-60LL * minutesAgo),
                            userLine(QStringLiteral("Anna"), words.st.waiting));
    r.subject = subject;
    return add(r);
}

qint64 PopupFixture::addDaily(const QString& subject) {
    ReminderRow r = oneTime(QStringLiteral("Anna"), at(QStringLiteral("2026-03-10 09:00:00")),
                            userLine(QStringLiteral("Anna"), words.st.waiting));
    r.subject = subject;
    r.recurrence = words.rec.units[2]; // days
    r.every = 1;
    r.daydesc = QStringLiteral("09:00");
    r.starttime = at(QStringLiteral("2026-01-01 00:00:00"));
    return add(r);
}

AlarmWindow* PopupFixture::openAlarm() {
    return AlarmWindow::open(inst.ctx(), state, host, host.refreshAlarmRows());
}

QList<qint64> PopupFixture::rmdids() {
    QList<qint64> out;
    for (const QVariantMap& r : db().rows(QStringLiteral("SELECT rmdid FROM reminder ORDER BY 1")))
        out << r.value(QStringLiteral("rmdid")).toLongLong();
    return out;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(5);
        // Sent by hand because QCoreApplication::processEvents() leaves deferred deletions alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace ormbel::reminders::testing
