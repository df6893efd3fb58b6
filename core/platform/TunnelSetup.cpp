/*
 * Recognises mail settings that point at the local tunnel, builds the tunnel's settings from the
 * installation's ini file and starts it on request. The listen port is fixed to kTunnelPort, the
 * same value isTunnelAddress() tests for, so the two must change together.
 */
#include "core/platform/TunnelSetup.h"

#include "core/storage/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ormbel {

bool isTunnelAddress(const QString& server, int port) {
    const QString s = server.trimmed().toLower();
    return port == kTunnelPort &&
           (s == QLatin1String("localhost") || s == QLatin1String("127.0.0.1"));
}

QString tunnelFolder(const Paths& paths) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".cache"));
    // One folder per installation, so two installations never share (or overwrite) each
    // other's tunnel configuration and pid file.
    const QFileInfo home(paths.home);
    // The canonical path resolves symbolic links, so an installation reached by two paths gets one
    // folder. It is empty for a path that does not exist, hence the cleaned absolute path instead.
    const QString key =
        home.exists() ? home.canonicalFilePath() : QDir::cleanPath(home.absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(base).filePath(QStringLiteral("Merrowby/Ormbel/tunnel/") +
                               QString::fromLatin1(hash));
}

TunnelSettings programTunnelSettings(const Paths& paths) {
    TunnelSettings t;
    const QSettings s(paths.settings(), QSettings::IniFormat);
    t.remoteHost = s.value(QStringLiteral("tunnel/host"), QStringLiteral("smtp.gmail.com"))
                       .toString()
                       .trimmed();
    bool ok = false;
    const uint port = s.value(QStringLiteral("tunnel/port"), 465).toUInt(&ok);
    // A port that is no number or too large becomes 0, which StunnelTunnel::configText() refuses;
    // a bare cast would turn 70000 into 4464.
    t.remotePort = ok && port <= 65535 ? static_cast<quint16>(port) : 0;
    t.startTls = s.value(QStringLiteral("tunnel/starttls"), false).toBool();
    t.caFile = s.value(QStringLiteral("tunnel/cafile"), t.caFile).toString();
    t.listenPort = kTunnelPort;
    t.configDir = tunnelFolder(paths);
    t.keepRunning = true;
    return t;
}

TunnelStart startTunnelIfNeeded(Tunnel* tunnel) {
    if (!tunnel)
        return TunnelStart::Failed;
    if (tunnel->isListening())
        return TunnelStart::Listening;
    // Started means only that the launch succeeded; the port may not be open yet.
    return tunnel->start() ? TunnelStart::Started : TunnelStart::Failed;
}

} // namespace ormbel
