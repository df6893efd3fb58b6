#pragma once
// Finds running programs by executable name.
#include <QList>
#include <QString>

namespace ormbel {

class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    // Process ids whose executable name is exactly name (no path).
    virtual QList<qint64> find(const QString& name) const = 0;
    virtual bool isRunning(qint64 pid) const = 0;
};

} // namespace ormbel
