/*
 * Builds the two texts an error turns into: a labelled box text for development and a fixed-layout
 * report. Both builders work only on what they are handed; the machine is read in current() alone,
 * so a made-up environment and time give a repeatable report.
 */
#include "core/error/ErrorReportText.h"

#include <QCoreApplication>
#include <QDir>
#include <QStorageInfo>
#include <QSysInfo>

namespace ormbel {
namespace {

QString line(const char* label, const QString& value) {
    return QString::fromLatin1(label).leftJustified(14, u' ') + QStringLiteral(": ") + value +
           u'\n';
}

} // namespace

ReportEnvironment ReportEnvironment::current() {
    ReportEnvironment env;
    // Without an application object the path and version stay empty, and the report prints their
    // labels with no value.
    if (QCoreApplication::instance()) {
        env.exePath = QCoreApplication::applicationFilePath();
        env.version = QCoreApplication::applicationVersion();
    }
    env.os = QSysInfo::prettyProductName() + QStringLiteral("  ") + QSysInfo::kernelType() + u' ' +
             QSysInfo::kernelVersion();
    env.currentDir = QDir::currentPath();
    env.diskBytes = QStorageInfo(env.currentDir).bytesTotal();
    return env;
}

QString developmentErrorText(const ErrorInfo& e) {
    // One arg() call fills all five places in a single pass, so a "%2" inside the message or
    // statement stays as text.
    return QStringLiteral("[错误编码]\n%1\n\n[错误原因]\n%2\n\n[错误语句]\n%3\n\n[错误程序]\n%4\n\n"
                          "[错误行号]\n%5")
        .arg(QString::number(e.number), e.message.trimmed(), e.statement.trimmed(),
             e.routine.trimmed(), QString::number(e.line));
}

QString errorReportText(const ErrorInfo& e, const DateTime& now, const ReportEnvironment& env) {
    // bytesTotal() gives -1 for a disk it can't read, which is clamped to 0.00M; 512,000,000 bytes
    // come out as 500.00M.
    const QString disk =
        QString::number(static_cast<double>(qMax<qint64>(0, env.diskBytes)) / 1024000.0, 'f', 2) +
        u'M';
    return QString(54, u'-') + u'\n' + line("ERROR No", QString::number(e.number)) +
           line("Message", e.message) + line("File", env.exePath) + line("Version", env.version) +
           line("Program", e.routine) + line("Line No", QString::number(e.line)) +
           line("Code", e.statement) + line("Trans Level", QStringLiteral("0")) +
           QString(33, u'-') + u'\n' + line("Time", now.toText()) + line("OS", env.os) +
           line("Current Dir.", env.currentDir) + line("Disk Space", disk) + QString(55, u'-') +
           u'\n';
}

} // namespace ormbel
