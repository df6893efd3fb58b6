#include "core/error/MinimalErrorRoute.h"

#include "core/base/AppContext.h"
#include "core/base/Prompter.h"

#include <QCoreApplication>

namespace ormbel {

MinimalErrorRoute::MinimalErrorRoute(Prompter& prompter, RunMode mode, std::function<void(int)> end)
    : mPrompter(prompter), mMode(mode), mEnd(std::move(end)) {
    if (!mEnd)
        mEnd = [](int status) { QCoreApplication::exit(status); };
}

QString MinimalErrorRoute::developmentText(const ErrorInfo& e) {
    return QStringLiteral("[错误编码]\n%1\n\n[错误原因]\n%2\n\n[错误语句]\n%3\n\n[错误程序]\n%4\n\n"
                          "[错误行号]\n%5")
        .arg(e.number)
        .arg(e.message.trimmed(), e.statement.trimmed(), e.routine.trimmed())
        .arg(e.line);
}

void MinimalErrorRoute::raise(const ErrorInfo& error) {
    if (mMode == RunMode::Development) {
        mPrompter.message(QStringLiteral("错误报告"), developmentText(error), BoxIcon::Stop);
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
