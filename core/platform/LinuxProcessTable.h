#pragma once
// The process table read from /proc: every process is looked at, and a name matches only when it
// equals the executable's file name exactly.
#include "core/platform/ProcessTable.h"

namespace ormbel {

class LinuxProcessTable : public ProcessTable {
public:
    explicit LinuxProcessTable(QString procDir = QStringLiteral("/proc"));

    // Ascending process ids. A process matches by the file name of its executable or of its
    // argv[0]; when the executable can't be read (another user's process), by its comm too.
    QList<qint64> find(const QString& name) const override;
    // Alive and not a zombie.
    bool isRunning(qint64 pid) const override;

    // The names a process answers to, empty when it is gone or a zombie.
    QStringList namesOf(qint64 pid) const;

private:
    QString mProcDir;
};

// The id of a running program with exactly that executable name, or 0. Empty or blank text
// gives 0.
qint64 ProcID(const ProcessTable& processes, const QString& tcProcessName);

} // namespace ormbel
