#pragma once
// A signed-in user "Anna" on a fresh installation, a main window stand-in that records what
// the pop-ups ask of it, and builders for due events.
#include "EngineFixture.h"
#include "core/base/SignInState.h"
#include "core/windows/OrmbelForm.h"
#include "reminders/ui/PopupHost.h"

#include <QList>
#include <QStringList>

namespace ormbel::reminders {
class AlarmWindow;
}

namespace ormbel::reminders::testing {

// The main window's side of the pop-ups; _vRefreshAlarm is the real engine on the fixture's
// database, with the entries recorded instead of run.
class FakePopupHost : public PopupHost {
public:
    FakePopupHost(EngineFixture& fixture, SignInState& state) : mF(fixture), mState(state) {}

    OrmbelForm* form = nullptr;
    QStringList calls;
    QStringList ranEntries;
    int icon = 6;
    int alarmInterval = 60000;
    bool alarmTimerOn = false;
    bool allEventsOpen = false;
    // Runs inside _vRefreshAlarm, as an entry's failure box would.
    std::function<void()> duringRefresh;

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    OrmbelForm* mainForm() override { return form; }
    std::vector<AlarmRow> refreshAlarmRows() override;
    int currentIcon() const override { return icon; }
    void setCurrentIcon(int value) override { icon = value; }
    void setAlarmInterval(int ms) override { alarmInterval = ms; }
    void switchAlarmTimerOn() override {
        alarmTimerOn = true;
        calls << QStringLiteral("switchAlarmTimerOn");
    }
    bool allEventsListOpen() const override { return allEventsOpen; }
    void refreshAllEventsList() override { calls << QStringLiteral("refreshAllEventsList"); }
    void refreshDayLists() override { calls << QStringLiteral("refreshDayLists"); }

private:
    EngineFixture& mF;
    SignInState& mState;
};

// A main window whose editor entry only records the event asked for.
class EditForm : public OrmbelForm {
public:
    using OrmbelForm::OrmbelForm;
    QList<qint64> edited;
    bool refuse = false; // the editor holds unsaved work
    bool _vAlarmClickEdit(qint64 rmdid, const QDate&) override {
        edited << rmdid;
        return !refuse;
    }
};

struct PopupFixture : EngineFixture {
    PopupFixture();
    ~PopupFixture();

    SignInState state;
    FakePopupHost host;
    static constexpr QRect kScreen{0, 0, 1280, 1024};

    // Anna's one-time event, due minutesAgo minutes before now, her own line waiting.
    qint64 addDue(const QString& subject, int minutesAgo = 5);
    // Anna's daily 09:00 event started in January, pending today.
    qint64 addDaily(const QString& subject);
    // The window as the main loop opens it: csrAlarm built by _vRefreshAlarm.
    AlarmWindow* openAlarm();
    // Every reminder row of the fixture still in the table.
    QList<qint64> rmdids();
};

// Lets the event loop run until deferred deletions are done.
void settle();

} // namespace ormbel::reminders::testing
