#pragma once
// The signed-in user's settings as the options section holds them right now: the main loop and
// the pop-ups read these live, so an edit acts before it is applied.
#include <QDate>
#include <QString>

namespace ormbel {

class LiveSettings {
public:
    virtual ~LiveSettings() = default;

    virtual bool ntfAlarm() const = 0;
    virtual bool ntfOutbox() const = 0;
    virtual bool ntfErrlog() const = 0;
    virtual bool ntfPlySnd() const = 0;
    virtual QString ntfSndFile() const = 0;
    virtual QString smtpserver() const = 0;
    virtual bool autoCheck() const = 0;
    virtual QDate lastUpdate() const = 0; // invalid = never

    // The forced check turns the three notification switches on for one check.
    virtual void setNotifications(bool alarm, bool outbox, bool errlog) = 0;
};

// A plain holder for tests and for code that runs without the options section.
class FixedSettings : public LiveSettings {
public:
    bool alarm = true, outbox = true, errlog = true, playSound = true, autoCheckOn = false;
    QString soundFile, server;
    QDate last;

    bool ntfAlarm() const override { return alarm; }
    bool ntfOutbox() const override { return outbox; }
    bool ntfErrlog() const override { return errlog; }
    bool ntfPlySnd() const override { return playSound; }
    QString ntfSndFile() const override { return soundFile; }
    QString smtpserver() const override { return server; }
    bool autoCheck() const override { return autoCheckOn; }
    QDate lastUpdate() const override { return last; }
    void setNotifications(bool a, bool o, bool e) override {
        alarm = a;
        outbox = o;
        errlog = e;
    }
};

} // namespace ormbel
