#pragma once
// A fresh installation with a signed-in user and the program's main window on it, whose hooks
// for later issues and whose end of the event loop only count their calls.
#include "app/form/MainForm.h"
#include "core/base/SignInState.h"
#include "core/testing/TestInstallation.h"
#include "reminders/engine/ReminderRow.h"

#include <QStringList>
#include <memory>

namespace ormbel::testing {

class TestForm : public MainForm {
public:
    using MainForm::MainForm;

    bool editorIsOpen = false;
    int loopEnded = 0;
    QList<qint64> entered;
    QList<QDate> calendarMonths;
    int dayListsRebuilt = 0;

    bool editorOpen() const override { return editorIsOpen; }
    void _vEnterEditor(qint64 rmdid, const QDate&) override { entered << rmdid; }
    void _vCldGoMonth(const QDate& date) override { calendarMonths << date; }
    void _vDayListsRebuilt() override { ++dayListsRebuilt; }

protected:
    void endEventLoop() override { ++loopEnded; }
};

struct FormFixture {
    // The user's window, started (Load and Init) unless start is false.
    explicit FormFixture(bool start = true, const QString& user = QStringLiteral("Anna"));

    TestInstallation inst;
    SignInState state;
    std::unique_ptr<TestForm> form;
    bool started = false;

    AppContext& ctx() { return inst.ctx(); }
    Database& db() { return inst.db(); }
    bool start();

    // "- Ormbel User,NAME, : Waiting" CR LF, as the save writes the user's own line.
    QString waitingLine(const QString& name);
    // A one-time event of the signed-in user at next, created by that user, own line waiting.
    qint64 addEvent(const QString& subject, const DateTime& next, const QString& runexe = {});
    reminders::ReminderRow event(qint64 rmdid);
    // The stored note text of the signed-in user.
    QString storedNote();
    // The user's stored option column.
    QVariant storedOption(const QString& column);
};

} // namespace ormbel::testing
