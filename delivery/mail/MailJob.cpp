#include "delivery/mail/MailJob.h"

#include <QThread>

namespace ormbel::mail {

MailJob::MailJob(QObject* parent) : QObject(parent) {}

MailJob::~MailJob() {
    if (mThread)
        mThread->wait();
}

bool MailJob::start(const MailAccount& account, const PlainMail& mail) {
    if (mBusy)
        return false;
    if (mThread)
        mThread->wait();
    mBusy = true;
    // The worker writes mResult only; it is copied out after the thread has ended.
    mThread.reset(
        QThread::create([this, account, mail] { mResult = sendPlainMail(account, mail); }));
    QObject::connect(mThread.get(), &QThread::finished, this, [this] {
        mOutcome = mResult;
        mBusy = false;
        emit finished(mOutcome.sent ? QString() : mOutcome.error);
    });
    mThread->start();
    return true;
}

} // namespace ormbel::mail
