/*
 * Runs the tests' Python SMTP server as a child process and reads back what it stored through the
 * file system. start() names a folder inside the temporary directory as the server's mail folder
 * and learns the port from the child's first output line. The message readers and clearMessages()
 * work on that same folder without talking to the process, so port() means something only after
 * start() has returned true.
 */
#include "SmtpPeerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>

namespace {

// What the files of the folder that match the pattern hold, in name order; unreadable ones are
// left out.
QList<QByteArray> contents(const QString& folder, const QString& pattern) {
    // A folder that does not exist yet lists as empty, so the readers then return an empty list.
    QList<QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out << f.readAll();
    }
    return out;
}

} // namespace

SmtpPeerProcess::SmtpPeerProcess(const QStringList& extraArgs) : mArgs(extraArgs) {}

SmtpPeerProcess::~SmtpPeerProcess() {
    // The child must be gone before the members go: mProcess is destroyed before mDir, which then
    // removes the folder the server writes to. A polite stop gets three seconds before the kill.
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.terminate();
        if (!mProcess.waitForFinished(3000)) {
            mProcess.kill();
            mProcess.waitForFinished(3000);
        }
    }
}

QString SmtpPeerProcess::maildir() const {
    return mDir.filePath(QStringLiteral("mail"));
}

bool SmtpPeerProcess::start(QString* error) {
    const QString script =
        QStringLiteral(ORMBEL_SOURCE_DIR) + QStringLiteral("/delivery/tests/peers/smtp_server.py");
    QStringList args{script, QStringLiteral("--maildir"), maildir()};
    args << mArgs;
    mProcess.setProgram(QStringLiteral("/usr/bin/python3"));
    mProcess.setArguments(args);
    mProcess.setStandardErrorFile(mDir.filePath(QStringLiteral("server.log")));
    mProcess.start();
    QByteArray out;
    const QDeadlineTimer deadline(15000);
    // One read may bring only part of the line, so output is gathered until a line end shows up.
    // All reads share the one deadline of 15 seconds, and qMax keeps each wait at 1 ms or more.
    while (!deadline.hasExpired() && !out.contains('\n')) {
        if (!mProcess.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        out += mProcess.readAllStandardOutput();
    }
    if (out.startsWith("READY ")) {
        // "READY 2525\n" gives 2525: mid(6) skips the word and its blank, trimmed() drops the line
        // end. Text that is not a number gives 0 and so false.
        mPort = static_cast<quint16>(out.mid(6).trimmed().toUInt());
        return mPort != 0;
    }
    QFile log(mDir.filePath(QStringLiteral("server.log")));
    log.open(QIODevice::ReadOnly);
    if (error)
        *error = QStringLiteral("SMTP test server did not start: ") +
                 QString::fromUtf8(out + log.readAll());
    return false;
}

QList<QJsonObject> SmtpPeerProcess::messages() const {
    QList<QJsonObject> out;
    // A file that does not parse still adds an entry, an empty object, so the count matches the
    // files read.
    for (const QByteArray& json : contents(maildir(), QStringLiteral("*.json")))
        out << QJsonDocument::fromJson(json).object();
    return out;
}

QList<QByteArray> SmtpPeerProcess::rawMessages() const {
    return contents(maildir(), QStringLiteral("*.eml"));
}

void SmtpPeerProcess::clearMessages() {
    QDir dir(maildir());
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}

quint16 freePort() {
    QTcpServer probe;
    // Port 0 lets the system pick one. The probe closes on return, so the number is not reserved
    // for the caller.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
