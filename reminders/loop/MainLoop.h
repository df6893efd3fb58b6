#pragma once
// The main loop: the work of tmrAlarm's tick, in this order: busy gate; nothing while an online
// update runs; status-bar date; due alarms; outbox; tray icon; sound; hand-over to the mail
// sender; roll-over of recurring events ticked done ahead of their time; re-arm of the interval
// (and only then the automatic update check); the change of date. One "now" serves the tick.
#include "core/base/DateTime.h"
#include "reminders/engine/ReminderWords.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace ormbel {
struct AppContext;
struct SignInState;
class Database;
class LiveSettings;
class Sound;
} // namespace ormbel

namespace ormbel::reminders {

class LoopHost;

// tmrAlarm is created with this interval; the first tick re-arms it to alarmIntervalMs.
constexpr int kFirstAlarmTickMs = 30000;

// 60,000 ms × gnRmdInterval, the interval read clamped to 1–60 minutes.
int alarmIntervalMs(int gnRmdInterval);
// "10 March 2026 , Tuesday": day, English month name, year, " , ", English weekday name.
QString statusBarWord(const QDate& date);
// Automatic checking is on and the last update list is at least 3 days old, or there is none.
bool autoUpdateDue(const LiveSettings& settings, const QDate& today);
// _vPlaySound: the trimmed ntfSndFile once, when ntfPlySnd is on and a file is named. A relative
// name is taken from the installation folder.
void playNotificationSound(const LiveSettings& settings, Sound& sound, const QString& home);
// Step 9: every user's finished recurring rows whose nexttime is not later than now roll on,
// judged on each row's own user, in one transaction. Returns how many rows were looked at.
int rollOverFinished(Database& db, const ReminderWords& words, const DateTime& now);

class MainLoop : public QObject {
    Q_OBJECT
public:
    MainLoop(AppContext& ctx, SignInState& state, LiveSettings& settings, LoopHost& host,
             QObject* parent = nullptr);

    // tmrAlarm's timer event. When the busy flag is held the tick comes back a second later
    // (one retry at a time, however many ticks found the flag held).
    void tick();
    // The tick's work at now; the caller holds the busy flag. Returns the change mark. A mail
    // sender that fails to start is reported by the next showSenderNotice, once for each run
    // of failed starts.
    bool tickBody(const DateTime& now);
    // Shows gCanNotOpen when the sender failed to start since the last call. tick() and
    // showNotificationWindow() call it after they let go of the busy flag, so the box never
    // holds the flag and no tick queues up behind it to bring the box straight back.
    void showSenderNotice();
    // _vShowNotificationWindow: with the marker file ormbel.rmd, one tick and one send-failure
    // check (not during an online update) with the alarm, outbox and send-failure windows
    // allowed, then the three notification switches back as they were.
    void showNotificationWindow();
    // _vPlaySound.
    void playSound();

    bool retryPending() const { return mRetryPending; }
    const ReminderWords& words() const { return mWords; }

private:
    void forcedCheck();

    AppContext& mCtx;
    SignInState& mState;
    LiveSettings& mSettings;
    LoopHost& mHost;
    ReminderWords mWords;
    bool mRetryPending = false;
    bool mForcedRetryPending = false;
    bool mSenderFailureShown = false; // this run of failed sender starts was reported
    bool mSenderNoticeDue = false;    // … and the box waits for the busy flag to go
};

} // namespace ormbel::reminders
