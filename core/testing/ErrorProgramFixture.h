#pragma once
// The error program as the tests run it: a fixed description of the machine, the report folder
// in a folder of the test's own, and pauses that wait for nothing unless the test records them.
// Header only: the tests that include it link the windowed core; the shared test library does not.
#include "core/error/ErrorProgram.h"

#include <QString>
#include <functional>

namespace ormbel::testing {

inline ReportEnvironment fixedReportEnvironment() {
    ReportEnvironment env;
    env.exePath = QStringLiteral("/opt/ormbel/ormbel");
    env.version = QStringLiteral("4.10");
    env.os = QStringLiteral("Debian GNU/Linux 12 (bookworm)  Linux 6.1.0");
    env.currentDir = QStringLiteral("/opt/ormbel");
    env.diskBytes = 100000000;
    return env;
}

inline void prepareErrorProgram(
    ErrorProgram& program, const QString& sharedFolder,
    std::function<void(int ms)> wait = [](int) {}) {
    program.setWait(std::move(wait));
    program.setEnvironment(fixedReportEnvironment);
    program.setSharedFolder(sharedFolder);
}

} // namespace ormbel::testing
