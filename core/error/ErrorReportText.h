#pragma once
// The texts of the error program: the development box and the report that goes to the log and
// to the maker's mailbox.
#include "core/base/DateTime.h"
#include "core/base/ErrorRoute.h"

namespace ormbel {

// What the report says about the program and the machine.
struct ReportEnvironment {
    QString exePath;
    QString version;
    QString os; // name and version, two blanks, the kernel in place of a service pack
    QString currentDir;
    qint64 diskBytes = 0; // total size of the current folder's disk

    // The running program's values.
    static ReportEnvironment current();
};

// Five paragraphs, each a label on its own line and the value on the next.
QString developmentErrorText(const ErrorInfo& error);

// Fifteen lines, each ended by a line feed: labels padded to 14 characters and ": ", between
// lines of 54, 33 and 55 hyphens. The disk size is in units of 1,024,000 bytes.
QString errorReportText(const ErrorInfo& error, const DateTime& now, const ReportEnvironment& env);

} // namespace ormbel
