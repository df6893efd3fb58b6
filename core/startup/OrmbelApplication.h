#pragma once
// The application object. Every exception that leaves an event handler goes to the error
// program instead of ending the process; an error raised while one is being reported is written
// to the standard error stream only, so the error program never runs inside itself.
#include "core/base/ErrorRoute.h"

#include <QApplication>
#include <exception>

namespace ormbel {

class OrmbelApplication : public QApplication {
    Q_OBJECT
public:
    OrmbelApplication(int& argc, char** argv);

    void setErrorRoute(ErrorRoute* route) { mRoute = route; }
    bool notify(QObject* receiver, QEvent* event) override;

    // Sends an error to the route, guarded against re-entry; returns false when it was only
    // written to stderr (no route, or already reporting one).
    bool report(const ErrorInfo& error);

    // The error record for an exception caught while delivering event to receiver.
    static ErrorInfo describe(std::exception_ptr error, QObject* receiver, QEvent* event);

private:
    ErrorRoute* mRoute = nullptr;
    bool mReporting = false;
};

} // namespace ormbel
