/*
 * Runs the periodic reminder work against a LoopHost, which owns the windows, icon, dates and
 * timer interval. A tick and the forced notification check both take the busy flag, run tickBody()
 * under it, and show a waiting sender notice only after letting go. If the flag is held, each
 * comes back through its own single retry timer. Inside tickBody() one change mark gathers the
 * results of the steps, and later steps read it, so their order matters.
 */
#include "reminders/loop/MainLoop.h"

#include "core/base/AppContext.h"
#include "core/base/BusyFlag.h"
#include "core/base/LiveSettings.h"
#include "core/base/Names.h"
#include "core/base/Prompter.h"
#include "core/base/SignInState.h"
#include "core/platform/Sound.h"
#include "core/storage/Database.h"
#include "reminders/engine/Finishing.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/loop/LoopHost.h"
#include "reminders/loop/MailHandOver.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <algorithm>

namespace ormbel::reminders {

int alarmIntervalMs(int gnRmdInterval) {
    // Clamped before multiplying, so the product stays within 60,000 to 3,600,000 and can't
    // overflow: 0 gives one minute, 90 gives sixty.
    return 60000 * std::clamp(gnRmdInterval, 1, 60);
}

QString statusBarWord(const QDate& date) {
    // A fixed English locale keeps the text the same whatever language the system is set to.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date, QStringLiteral("d MMMM yyyy")) + QStringLiteral(" , ") +
           english.dayName(date.dayOfWeek(), QLocale::LongFormat);
}

bool autoUpdateDue(const LiveSettings& settings, const QDate& today) {
    if (!settings.autoCheck())
        return false;
    const QDate last = settings.lastUpdate();
    // With a last update on 5 June, 7 June is 2 days on and not due, 8 June is 3 days on and due.
    // A last update in the future gives a negative number and so isn't due.
    return !last.isValid() || last.daysTo(today) >= 3;
}

void playNotificationSound(const LiveSettings& settings, Sound& sound, const QString& home) {
    const QString file = trimBlanks(settings.ntfSndFile());
    if (!settings.ntfPlySnd() || file.isEmpty())
        return;
    sound.play(QFileInfo(file).isAbsolute() ? file : QDir(home).filePath(file));
}

int rollOverFinished(Database& db, const ReminderWords& words, const DateTime& now) {
    Transaction tx(db);
    int count = 0;
    for (const ReminderRow& r :
         ReminderTable::select(db,
                               QStringLiteral("recurrence <> '' AND every <> 0 AND finished = 1 "
                                              "AND nexttime <> '' AND nexttime <= ?"),
                               {now.toStorage()})) {
        if (!isRecurring(r, words.rec))
            continue; // a rule that cannot advance stays a finished one-time event
        _vRefreshFinished(db, words, r.rmdid, true, now);
        ++count;
    }
    tx.commit();
    return count;
}

MainLoop::MainLoop(AppContext& ctx, SignInState& state, LiveSettings& settings, LoopHost& host,
                   QObject* parent)
    : QObject(parent), mCtx(ctx), mState(state), mSettings(settings), mHost(host),
      mWords(ReminderWords::from(ctx.words)) {}

void MainLoop::tick() {
    BusyFlag& busy = mHost.busyFlag();
    if (busy.isBusy()) {
        if (!mRetryPending) {
            mRetryPending = true;
            QTimer::singleShot(BusyFlag::kRetryMs, this, [this] {
                // Cleared before tick() runs, so that if the flag is still held the new call can
                // queue the next retry; otherwise the chain would end here.
                mRetryPending = false;
                tick();
            });
        }
        return;
    }
    {
        BusyFlag::Scope hold(busy);
        tickBody(mCtx.now());
    }
    showSenderNotice();
}

bool MainLoop::tickBody(const DateTime& now) {
    if (mHost.updating())
        return false; // not even the re-arm: the download window's timer carries the update
    bool changed = false;
    const QDate today = now.date();

    mHost.setStatusBarWord(statusBarWord(today));

    if (!mHost.popupOpen(Popup::Alarm)) {
        // Due alarms set the change mark even when ntfAlarm is off; that switch only decides
        // whether the window opens. While the window is already open it is just refreshed, and
        // this step leaves the mark alone. The outbox below works the same way.
        if (mHost.refreshAlarm(now) > 0) {
            changed = true;
            mHost.setCurrIcon(mHost.alarmIcon());
            if (mSettings.ntfAlarm())
                mHost.openPopup(Popup::Alarm);
        }
    } else {
        mHost.refreshPopup(Popup::Alarm);
    }

    if (!mHost.popupOpen(Popup::Outbox)) {
        if (mHost.refreshOutBox(now) > 0) {
            changed = true;
            mHost.setCurrIcon(mHost.alarmIcon());
            if (mSettings.ntfOutbox())
                mHost.openPopup(Popup::Outbox);
        }
    } else {
        mHost.refreshPopup(Popup::Outbox);
    }

    const int icon = mHost.currIcon();
    // At this point the mark holds only the alarm and outbox results. Changes by the sender or the
    // roll-over come later in the tick, so they neither keep the icon nor play the sound.
    if (!changed && (icon == 5 || icon == 6))
        mHost.setCurrIcon(0);

    if (changed && mSettings.ntfPlySnd() && !trimBlanks(mSettings.ntfSndFile()).isEmpty())
        playSound();

    if (MailSenderControl* sender = mHost.mailSender()) {
        const HandOverResult r =
            handOverToSender(mCtx.db(), mWords, mState.gcUserName, mHost.signInTime(), now,
                             mHost.sendMailRan(), *sender);
        changed = changed || r.changed;
        // A result with neither flag, because no run was needed or the sender was busy, leaves
        // mSenderFailureShown as it is. Quiet ticks between two failed starts therefore don't
        // bring the box back; only a successful start does that.
        if (r.started)
            mSenderFailureShown = false;
        else if (r.startFailed && !mSenderFailureShown)
            mSenderFailureShown = mSenderNoticeDue = true;
    }

    if (rollOverFinished(mCtx.db(), mWords, now) > 0)
        changed = true;

    const int interval = alarmIntervalMs(mState.gnRmdInterval);
    // The first interval of 30,000 ms lies below the smallest value alarmIntervalMs() can give,
    // 60,000, so the first full tick re-arms and looks at the update check. Later ticks get here
    // only after gnRmdInterval has changed to another effective value.
    if (mHost.alarmInterval() != interval) {
        mHost.setAlarmInterval(interval);
        if (autoUpdateDue(mSettings, today))
            mHost.startAutomaticUpdateCheck();
    }

    if (mHost.thisDate() != today) {
        mHost.refreshRmdSum();
        // The calendar follows only if it still stood on the old day: on 8 June it moves to 9 June
        // at midnight, but a chosen 20 June stays. setThisDate() must come after this comparison,
        // which needs the old date.
        if (mHost.currDate() == mHost.thisDate())
            mHost.followCalendar(today);
        mHost.setThisDate(today);
    } else if (changed && mHost.todayPageShown()) {
        mHost.refreshRmdSum();
    }
    return changed;
}

void MainLoop::showNotificationWindow() {
    if (!QFileInfo::exists(mCtx.paths.marker(QStringLiteral("rmd"))))
        return;
    BusyFlag& busy = mHost.busyFlag();
    if (busy.isBusy()) {
        // Kept apart from mRetryPending, so a tick already waiting for the flag doesn't swallow a
        // forced check.
        if (!mForcedRetryPending) {
            mForcedRetryPending = true;
            QTimer::singleShot(BusyFlag::kRetryMs, this, [this] {
                mForcedRetryPending = false;
                showNotificationWindow();
            });
        }
        return;
    }
    {
        BusyFlag::Scope hold(busy);
        forcedCheck();
    }
    showSenderNotice();
}

void MainLoop::forcedCheck() {
    // The switches go back even when the check fails.
    struct Restore {
        LiveSettings& s;
        bool alarm, outbox, errlog;
        ~Restore() { s.setNotifications(alarm, outbox, errlog); }
    } restore{mSettings, mSettings.ntfAlarm(), mSettings.ntfOutbox(), mSettings.ntfErrlog()};
    // Must follow the construction of restore, which reads the user's own switches; set earlier,
    // these values would be saved and put back instead.
    mSettings.setNotifications(true, true, true);
    tickBody(mCtx.now());
    if (!mHost.updating()) // the send-failure work idles during an online update, like the tick
        mHost.runAlarmMailTick();
}

void MainLoop::showSenderNotice() {
    if (!mSenderNoticeDue)
        return;
    // Cleared before the box opens, so a call arriving while it is shown doesn't open a second
    // one.
    mSenderNoticeDue = false;
    mCtx.prompter->message(mCtx.w(QStringLiteral("gAttention")),
                           mCtx.w(QStringLiteral("gCanNotOpen")), BoxIcon::Stop);
}

void MainLoop::playSound() {
    playNotificationSound(mSettings, *mCtx.sound, mCtx.paths.home);
}

} // namespace ormbel::reminders
