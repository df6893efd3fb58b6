/*
 * Shows an error through the Prompter and, outside development mode, ends the program through
 * mEnd; mEnded silences errors that come after that.
 */
#include "core/error/MinimalErrorRoute.h"

#include "core/base/AppContext.h"
#include "core/base/Prompter.h"
#include "core/error/ErrorReportText.h"

#include <QCoreApplication>

namespace ormbel {

MinimalErrorRoute::MinimalErrorRoute(Prompter& prompter, RunMode mode, std::function<void(int)> end)
    : mPrompter(prompter), mMode(mode), mEnd(std::move(end)) {
    // exit() has no effect before an event loop runs, so after an error during start-up only
    // ended() tells that the program must stop.
    if (!mEnd)
        mEnd = [](int status) { QCoreApplication::exit(status); };
}

void MinimalErrorRoute::raise(const ErrorInfo& error) {
    if (mMode == RunMode::Development) {
        mPrompter.message(QStringLiteral("错误报告"), developmentErrorText(error), BoxIcon::Stop);
        return;
    }
    if (mEnded)
        return;
    mPrompter.message(QStringLiteral("Error"),
                      QStringLiteral("An error occurred !\n\nError Message - ") + error.message,
                      BoxIcon::Stop);
    mEnded = true;
    mEnd(1);
}

} // namespace ormbel
