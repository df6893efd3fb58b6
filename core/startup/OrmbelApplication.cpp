/*
 * Catches what event handlers throw, turns it into an error record and passes it to the route.
 * notify() is the entry for events, describe() builds the record, and report() delivers it or
 * falls back to standard error.
 */
#include "core/startup/OrmbelApplication.h"

#include "core/base/UserError.h"

#include <QMetaEnum>
#include <cstdio>

namespace ormbel {

OrmbelApplication::OrmbelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OrmbelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report(describe(std::current_exception(), receiver, event));
    }
    // After an exception the event counts as not handled, and the event loop goes on.
    return false;
}

bool OrmbelApplication::report(const ErrorInfo& error) {
    // While the route is running, for example in an event loop of its own, a further error arrives
    // here through notify() with mReporting set and is only printed.
    if (!mRoute || mReporting) {
        std::fprintf(stderr, "ormbel: error: %s (%s)\n", qUtf8Printable(error.message),
                     qUtf8Printable(error.routine));
        return false;
    }
    mReporting = true;
    try {
        // An exception from the route must stop here, or mReporting would stay set and later
        // errors would never reach the route.
        mRoute->raise(error);
    } catch (...) {
        std::fprintf(stderr, "ormbel: the error program failed on: %s\n",
                     qUtf8Printable(error.message));
    }
    mReporting = false;
    return true;
}

ErrorInfo OrmbelApplication::describe(std::exception_ptr error, QObject* receiver, QEvent* event) {
    ErrorInfo info;
    try {
        // Rethrowing lets the catch clauses sort the exception by type, which an exception_ptr
        // can't tell by itself.
        std::rethrow_exception(error);
    } catch (const UserError& e) {
        info.message = e.text();
    } catch (const ProgramError& e) {
        info.message = e.text();
    } catch (const std::exception& e) {
        info.message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        info.message = QStringLiteral("Unknown error");
    }
    if (receiver) {
        const QString name = receiver->objectName();
        info.routine = QString::fromLatin1(receiver->metaObject()->className()) +
                       (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
    }
    if (event)
        info.statement =
            QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
    return info;
}

} // namespace ormbel
