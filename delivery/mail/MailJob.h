#pragma once
// Sends one plain mail on a worker thread, so a window stays responsive during the waits.
#include "delivery/mail/PlainMail.h"

#include <QObject>
#include <memory>

class QThread;

namespace ormbel::mail {

class MailJob : public QObject {
    Q_OBJECT
public:
    explicit MailJob(QObject* parent = nullptr);
    // Waits for a send that is still running (at most the account's timeouts).
    ~MailJob() override;

    // Starts the send; false while the previous one has not reported yet.
    bool start(const MailAccount& account, const PlainMail& mail);
    // From start() until finished() has been emitted.
    bool isRunning() const { return mBusy; }
    // Valid once finished() has been emitted.
    const MailOutcome& outcome() const { return mOutcome; }

signals:
    // Emitted in this object's thread; error is empty when the mail was sent.
    void finished(const QString& error);

private:
    std::unique_ptr<QThread> mThread;
    MailOutcome mOutcome;
    MailOutcome mResult;
    bool mBusy = false;
};

} // namespace ormbel::mail
