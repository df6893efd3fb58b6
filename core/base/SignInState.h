#pragma once
// The state of one signed-in run, reached by every window and routine. Each test builds its own.
#include <QObject>
#include <QPointer>
#include <QString>

namespace ormbel {

struct SignInState {
    QString gcUserName;  // the signed-in user, letters as stored or typed
    bool plCanGoOn = true;
    int gnRmdInterval = 1; // minutes between due checks, 1 to 60
    int gnFailRetry = 3;   // failures from which a failed send is shown
    bool pPosition1Used = false;
    bool pPosition2Used = false;
    bool pPosition3Used = false;
    QPointer<QObject> pfrmAlarm;
    QPointer<QObject> pfrmAlarmMail;
    QPointer<QObject> pfrmHistory;
};

} // namespace ormbel
