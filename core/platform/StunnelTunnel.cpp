/*
 * Runs stunnel as a local TLS client in front of a mail server and keeps track of whose process
 * holds the listen port. start() first looks for a tunnel left by an earlier run, then for another
 * listener, and only then writes a configuration and calls launch(); waitUntilListening() polls
 * until the port is taken or the process ends. The link between runs is the tunnel's folder, where
 * the configuration, log and pid file sit: the pid file names the process and the configuration
 * shows which settings it was given. Within one object the tunnel is either a child in mProcess or
 * a bare id in mDetachedPid, and stop() handles both.
 */
#include "core/platform/StunnelTunnel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace ormbel {
namespace {

const QString kService = QStringLiteral("ormbel-mail");

// Which tunnel process this folder's configuration was started with; written by us at launch
// (stunnel itself writes none), so a later run can tell that process from any other listener.
QString pidFile(const QString& configDir) {
    return QDir(configDir).filePath(QStringLiteral("stunnel.pid"));
}

// Catches line breaks above all: a path holding one would split into two lines in the
// configuration, and the second would be read as an option of its own.
bool hascontrol(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    return false;
}

// A host name or an IP address, nothing that could add a line to the configuration.
bool isplainhost(const QString& host) {
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    // The pattern has no colon, so IPv6 addresses get through only by the QHostAddress test.
    return name.match(host).hasMatch() || !QHostAddress(host).isNull();
}

// One 4-byte group of an address as /proc/net/tcp prints it: the bytes read as a native
// 32-bit number, in hexadecimal.
QByteArray procword(quint8 a, quint8 b, quint8 c, quint8 d) {
    const quint8 bytes[4] = {a, b, c, d};
    quint32 v = 0;
    std::memcpy(&v, bytes, 4);
    return QByteArray::number(v, 16).rightJustified(8, '0').toUpper();
}

bool takesloopback(const QByteArray& address) {
    static const QByteArray any4 = procword(0, 0, 0, 0);
    static const QByteArray loop4 = procword(127, 0, 0, 1);
    static const QByteArray any6 = any4 + any4 + any4 + any4;
    static const QByteArray mapped6 = any4 + any4 + procword(0, 0, 0xFF, 0xFF) + loop4;
    const QByteArray a = address.toUpper();
    return a == any4 || a == loop4 || a == any6 || a == mapped6;
}

// ok tells an unreadable table from an empty one; listener() falls back to a probe only when
// neither table could be read.
QByteArray readproc(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

// A process of ours that still runs (not a zombie): the detached tunnel is no child of ours, so
// nothing reaps it but init, and a zombie means it has ended.
bool alive(qint64 pid) {
    // Signal 0 delivers nothing and only tests for the process. EPERM still means that it exists,
    // under another user.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.read(1024);
    // The program name stands in parentheses and may itself hold blanks or ')', so the state
    // letter is found from the last one: in "812 (a) b) S 1" it is the S two places after it.
    const qsizetype close = text.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < text.size() ? text.at(close + 2) : '\0';
    return state != 'Z' && state != 'X';
}

// Sends SIGTERM, then SIGKILL when the process has not ended within three seconds.
void endprocess(qint64 pid) {
    // Also covers id 0, which stop() passes when nothing was detached; kill() with 0 would signal
    // our whole process group.
    if (!alive(pid))
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    const QDeadlineTimer deadline(3000);
    // Polling is needed because waitpid() works only on children, and a detached tunnel is not
    // one.
    while (alive(pid) && !deadline.hasExpired())
        QThread::msleep(20);
    if (alive(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

// A missing file and an empty one both give empty bytes, so callers comparing with a configuration
// text must make sure that the text itself is not empty.
QByteArray readfile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

StunnelTunnel::StunnelTunnel(TunnelSettings settings) : mSettings(std::move(settings)) {}

StunnelTunnel::~StunnelTunnel() {
    if (!mSettings.keepRunning)
        stop();
}

QString StunnelTunnel::configPath() const {
    return QDir(mSettings.configDir).filePath(QStringLiteral("stunnel.conf"));
}

QString StunnelTunnel::logPath() const {
    return QDir(mSettings.configDir).filePath(QStringLiteral("stunnel.log"));
}

QString StunnelTunnel::findProgram() {
    for (const QString& p :
         {QStringLiteral("/usr/bin/stunnel4"), QStringLiteral("/usr/bin/stunnel")})
        if (QFileInfo(p).isExecutable())
            return p;
    return {};
}

// Checks the settings before any of them enters the text, since each value is pasted into a line
// of its own without quoting. The result depends on the settings alone, which lets start() and
// earlierTunnelIsStale() compare it byte for byte with the file on disk; anything variable in it,
// such as a time, would make each tunnel look outdated.
QString StunnelTunnel::configText(const TunnelSettings& s, QString* why) {
    const auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return QString();
    };
    if (!isplainhost(s.remoteHost))
        return refuse(QStringLiteral("The TLS tunnel's mail server is not a valid host name: ") +
                      QString(s.remoteHost)
                          .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                          .replace(QLatin1Char('\r'), QStringLiteral("\\r")));
    if (s.remotePort == 0 || s.listenPort == 0)
        return refuse(QStringLiteral("The TLS tunnel needs a mail server port and a listen port."));
    // The folder does not appear in the text, but the configuration, log and pid paths are built
    // from it.
    if (s.configDir.isEmpty() || hascontrol(s.configDir))
        return refuse(QStringLiteral("The TLS tunnel has no usable folder for its configuration."));
    if (hascontrol(s.caFile) || !QFileInfo(s.caFile).isReadable() || !QFileInfo(s.caFile).isFile())
        return refuse(QStringLiteral("The TLS tunnel's CA file cannot be read: ") + s.caFile);
    // stunnel matches a certificate's IP entries and its host names by different options, so the
    // form of the address picks checkIP or checkHost.
    const bool ip = !QHostAddress(s.remoteHost).isNull();
    // With foreground on, stunnel does not fork away, so the process id seen at launch stays that
    // of the tunnel. verifyChain alone would accept a valid certificate of any server; the check
    // line at the end ties it to this one.
    QStringList lines{
        QStringLiteral("; The mail tunnel; written anew at every start."),
        QStringLiteral("foreground = yes"),
        QStringLiteral("pid ="),
        QStringLiteral("debug = warning"),
        QLatin1Char('[') + kService + QLatin1Char(']'),
        QStringLiteral("client = yes"),
        QStringLiteral("accept = 127.0.0.1:") + QString::number(s.listenPort),
        QStringLiteral("connect = ") + s.remoteHost + QLatin1Char(':') +
            QString::number(s.remotePort),
        QStringLiteral("verifyChain = yes"),
        QStringLiteral("CAfile = ") + s.caFile,
        (ip ? QStringLiteral("checkIP = ") : QStringLiteral("checkHost = ")) + s.remoteHost,
    };
    if (s.startTls)
        lines << QStringLiteral("protocol = smtp");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Splits each row at its blanks: field 1 is the local address and port in hexadecimal, field 3 the
// state, field 7 the owner's user id. For port 50025 a matching row has a local field such as
// "0100007F:C369".
QList<uint> StunnelTunnel::listenerUids(const QByteArray& procNetTcp, quint16 port) {
    QList<uint> uids;
    const QList<QByteArray> lines = procNetTcp.split('\n');
    // Row 0 is the column heading; the empty piece after the last line break falls to the field
    // count below.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).simplified().split(' ');
        if (f.size() < 8 || f.at(3) != "0A") // 0A: listening
            continue;
        const QList<QByteArray> local = f.at(1).split(':');
        bool ok = false;
        if (local.size() != 2 || local.at(1).toUInt(&ok, 16) != port || !ok)
            continue;
        if (takesloopback(local.at(0)))
            uids << f.at(7).toUInt();
    }
    return uids;
}

// Tells who would receive a connection to the listen port. Ours means any program of this user or
// of root, not necessarily stunnel; which process it is, earlierTunnel() finds out.
StunnelTunnel::Listener StunnelTunnel::listener() const {
    bool ok4 = false;
    bool ok6 = false;
    const QByteArray v4 = readproc(QStringLiteral("/proc/net/tcp"), &ok4);
    const QByteArray v6 = readproc(QStringLiteral("/proc/net/tcp6"), &ok6);
    if (!ok4 && !ok6) {
        // No socket table to read: whether anything answers is all we can tell.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, mSettings.listenPort);
        return probe.waitForConnected(300) ? Listener::Ours : Listener::None;
    }
    // If just one table was readable, the other is empty here and adds no owners.
    const QList<uint> uids =
        listenerUids(v4, mSettings.listenPort) + listenerUids(v6, mSettings.listenPort);
    if (uids.isEmpty())
        return Listener::None;
    // Someone else's listener would receive the account and password meant for the server.
    for (const uint uid : uids)
        if (uid != ::getuid() && uid != 0)
            return Listener::Foreign;
    return Listener::Ours;
}

// Gives start() and waitUntilListening() a shared answer: a value means that the question is
// settled and can be returned as it is, nothing means to carry on. mError is set only for a
// foreign listener.
std::optional<bool> StunnelTunnel::listenerVerdict() {
    switch (listener()) {
    case Listener::Ours:
        return true;
    case Listener::Foreign:
        mError = QStringLiteral("Port %1 on 127.0.0.1 is held by another user's program; the mail "
                                "tunnel cannot be trusted there.")
                     .arg(mSettings.listenPort);
        return false;
    case Listener::None:
        break;
    }
    return std::nullopt;
}

qint64 StunnelTunnel::earlierTunnel() const {
    bool ok = false;
    const qint64 pid = readfile(pidFile(mSettings.configDir)).trimmed().toLongLong(&ok);
    // alive() also accepts another user's process, so the second kill() demands one that we may
    // signal. An empty or missing pid file already fails the number conversion.
    if (!ok || !alive(pid) || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return 0;
    // A recycled process id belongs to some other program: ours names our configuration.
    const QList<QByteArray> args =
        readfile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
    // launch() passes configPath() as the sole argument, so it must appear as one whole piece of
    // the command line.
    return args.contains(QFile::encodeName(configPath())) ? pid : 0;
}

bool StunnelTunnel::earlierTunnelIsStale() const {
    if (earlierTunnel() == 0)
        return false;
    const QString text = configText(mSettings);
    // Settings that give no configuration at all count as changed too.
    return text.isEmpty() || readfile(configPath()) != text.toUtf8();
}

bool StunnelTunnel::isListening() const {
    return listener() == Listener::Ours && !earlierTunnelIsStale();
}

bool StunnelTunnel::start() {
    mError.clear();
    QString why;
    const QString text = configText(mSettings, &why);
    // A tunnel started earlier for this installation keeps running after the program, so the
    // settings may have changed since: a stale one makes way, a current one is used as it is.
    if (const qint64 earlier = earlierTunnel()) {
        // Returned without looking at the port, since that tunnel may still be starting up;
        // waitUntilListening() checks that.
        if (!text.isEmpty() && readfile(configPath()) == text.toUtf8())
            return true;
        endprocess(earlier);
        QFile::remove(pidFile(mSettings.configDir));
    }
    // Must come after the outdated tunnel has ended, or its own socket would be taken for a
    // current listener.
    if (const auto verdict = listenerVerdict())
        return *verdict;
    // Unusable settings are reported only here, so that an outdated tunnel is ended even when no
    // new one can replace it.
    if (text.isEmpty()) {
        mError = why;
        return false;
    }
    const QString program = findProgram();
    if (program.isEmpty()) {
        mError = QStringLiteral("The TLS tunnel program stunnel is not installed.");
        return false;
    }
    if (!QDir().mkpath(mSettings.configDir)) {
        mError = QStringLiteral("Cannot create the TLS tunnel's folder ") + mSettings.configDir;
        return false;
    }
    QFile::setPermissions(mSettings.configDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile config(configPath());
    // write() may only fill a buffer; flush() brings out errors such as a full disk before stunnel
    // reads the file.
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        config.write(text.toUtf8()) < 0 || !config.flush()) {
        mError =
            QStringLiteral("Cannot write the TLS tunnel's configuration: ") + config.errorString();
        return false;
    }
    config.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    config.close();
    // Clears what this object started before. It has to precede launch(), because stop() deletes
    // the pid file that launch() writes.
    stop();
    return launch(program);
}

bool StunnelTunnel::launch(const QString& program) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments({configPath()});
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Truncating at each start means that recentErrors() reports on this tunnel only, not on an
    // earlier one.
    process->setStandardOutputFile(logPath(), QIODevice::Truncate);
    const auto failed = [&] {
        mError = QStringLiteral("Could not start ") + program + QStringLiteral(": ") +
                 process->errorString();
        return false;
    };
    // A detached process survives the QProcess that started it, so only its id is kept. Otherwise
    // the QProcess must be kept as well, as destroying it kills the child.
    if (mSettings.keepRunning) {
        qint64 pid = 0;
        if (!process->startDetached(&pid))
            return failed();
        mDetachedPid = pid;
    } else {
        process->start();
        if (!process->waitForStarted(5000))
            return failed();
        mProcess = std::move(process);
    }
    // Comes after the members are set, because processId() reads them. A failed write does not
    // fail the start, but a later run then cannot recognise this tunnel.
    QFile record(pidFile(mSettings.configDir));
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(QByteArray::number(processId()) + '\n');
    return true;
}

qint64 StunnelTunnel::processId() const {
    return mProcess ? mProcess->processId() : mDetachedPid;
}

bool StunnelTunnel::startedOneThatEnded() const {
    if (mProcess)
        return mProcess->state() == QProcess::NotRunning;
    return mDetachedPid != 0 && !alive(mDetachedPid);
}

bool StunnelTunnel::waitUntilListening(int timeoutMs, int stepMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const auto ended = [this] {
        const QString log = recentErrors();
        mError = QStringLiteral("The TLS tunnel ended") +
                 (log.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + log);
        return false;
    };
    for (;;) {
        // Asked before the deadline is looked at, so even a timeout of 0 gets one check and the
        // last wait is followed by another.
        if (const auto verdict = listenerVerdict())
            return *verdict;
        if (startedOneThatEnded())
            return ended();
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            mError = QStringLiteral("The TLS tunnel is not listening on 127.0.0.1:%1.")
                         .arg(mSettings.listenPort);
            return false;
        }
        // Cuts the last wait to the time left: with a timeout of 2500 and steps of 1000 the waits
        // are about 1000, 1000 and 500 ms. A step of 0 or less counts as 1.
        const int wait = static_cast<int>(qMin<qint64>(qMax(1, stepMs), left));
        if (mProcess) {
            // Waiting on the child itself notices its end at once and also updates the state that
            // startedOneThatEnded() reads; a plain sleep would do neither.
            if (mProcess->waitForFinished(wait))
                return ended();
        } else {
            QThread::msleep(static_cast<unsigned long>(wait));
        }
    }
}

void StunnelTunnel::stop() {
    // An object that started nothing leaves the pid file alone, as it may describe a tunnel from
    // another run.
    if (!mProcess && mDetachedPid == 0)
        return;
    if (mProcess && mProcess->state() != QProcess::NotRunning) {
        mProcess->terminate();
        if (!mProcess->waitForFinished(3000)) {
            mProcess->kill();
            mProcess->waitForFinished(3000);
        }
    }
    mProcess.reset();
    endprocess(mDetachedPid);
    mDetachedPid = 0;
    QFile::remove(pidFile(mSettings.configDir));
}

QString StunnelTunnel::recentErrors() const {
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Severities 0 to 4 run from emergency to warning. A line with "LOG3[0]: Connection refused"
    // yields "Connection refused"; LOG5 and above are passed over.
    static const QRegularExpression level(QStringLiteral("LOG[0-4]\\[[^\\]]*\\]: (.*)$"));
    QStringList found;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QRegularExpressionMatch m = level.match(QString::fromUtf8(line).trimmed());
        if (m.hasMatch())
            found << m.captured(1);
    }
    // Keeps the last five: of seven messages it skips two, and with fewer than five it starts at
    // 0.
    return found.mid(qMax<qsizetype>(0, found.size() - 5)).join(QStringLiteral("; "));
}

} // namespace ormbel
