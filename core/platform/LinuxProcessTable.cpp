/*
 * Answers which processes carry a name and whether a process is alive, by reading the files under
 * mProcDir. find() walks the numeric folders and asks namesOf() about each, and ProcID() reduces
 * the result to its lowest id. Nothing is cached, and a process may end between two reads, so an
 * unreadable stat file counts as gone.
 */
#include "core/platform/LinuxProcessTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ormbel {
namespace {

QByteArray readSmall(const QString& path, qint64 limit = 4096) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

QString baseName(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// The state letter of /proc/PID/stat, which follows the parenthesised comm (which may itself
// hold parentheses and blanks).
char stateOf(const QByteArray& stat) {
    // Nothing after the comm holds a parenthesis, so the last one closes it: in "42 (my (x)) S 1"
    // it is at index 10 and the state at 12.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : '\0';
}

} // namespace

LinuxProcessTable::LinuxProcessTable(QString procDir) : mProcDir(std::move(procDir)) {}

QStringList LinuxProcessTable::namesOf(qint64 pid) const {
    const QString dir = mProcDir + QLatin1Char('/') + QString::number(pid);
    const QByteArray stat = readSmall(dir + QStringLiteral("/stat"));
    const char state = stateOf(stat);
    if (stat.isEmpty() || state == 'Z' || state == 'X')
        return {};
    QStringList names;
    QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
    // The kernel adds these 10 characters when the file of a running program was removed or
    // replaced, as an update does; the process must still match its plain name.
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    if (!exe.isEmpty())
        names << baseName(exe);
    // A program started through a symbolic link usually has the link's name here and the target's
    // name in exe, so both count.
    const QByteArray cmdline = readSmall(dir + QStringLiteral("/cmdline"));
    const QString argv0 = baseName(QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0'))));
    if (!argv0.isEmpty() && !names.contains(argv0))
        names << argv0;
    // The kernel cuts comm to 15 characters, so it serves only when exe can't be read; a longer
    // name doesn't match through it.
    if (exe.isEmpty()) {
        const QString comm =
            QString::fromLocal8Bit(readSmall(dir + QStringLiteral("/comm"))).trimmed();
        if (!comm.isEmpty() && !names.contains(comm))
            names << comm;
    }
    return names;
}

QList<qint64> LinuxProcessTable::find(const QString& name) const {
    QList<qint64> found;
    if (name.isEmpty())
        return found;
    const QStringList entries = QDir(mProcDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (ok && pid > 0 && namesOf(pid).contains(name))
            found << pid;
    }
    // The folder list is sorted as text, with "10" before "9"; ProcID() relies on the numeric
    // order to return the lowest id.
    std::sort(found.begin(), found.end());
    return found;
}

bool LinuxProcessTable::isRunning(qint64 pid) const {
    if (pid <= 0)
        return false;
    const QByteArray stat =
        readSmall(mProcDir + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/stat"));
    const char state = stateOf(stat);
    return !stat.isEmpty() && state != 'Z' && state != 'X';
}

qint64 ProcID(const ProcessTable& processes, const QString& tcProcessName) {
    const QString name = tcProcessName.trimmed();
    if (name.isEmpty())
        return 0;
    const QList<qint64> ids = processes.find(name);
    return ids.isEmpty() ? 0 : ids.first();
}

} // namespace ormbel
