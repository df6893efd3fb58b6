#include "core/platform/TunnelSetup.h"

#include "core/storage/Paths.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace ormbel {

bool isTunnelAddress(const QString& server, int port) {
    const QString s = server.trimmed().toLower();
    return port == kTunnelPort &&
           (s == QLatin1String("localhost") || s == QLatin1String("127.0.0.1"));
}

QString tunnelFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".cache"));
    return QDir(base).filePath(QStringLiteral("Merrowby/Ormbel/tunnel"));
}

TunnelSettings programTunnelSettings(const Paths& paths) {
    TunnelSettings t;
    const QSettings s(paths.settings(), QSettings::IniFormat);
    t.remoteHost = s.value(QStringLiteral("tunnel/host"), QStringLiteral("smtp.gmail.com"))
                       .toString()
                       .trimmed();
    bool ok = false;
    const uint port = s.value(QStringLiteral("tunnel/port"), 465).toUInt(&ok);
    t.remotePort = ok && port <= 65535 ? static_cast<quint16>(port) : 0;
    t.startTls = s.value(QStringLiteral("tunnel/starttls"), false).toBool();
    t.caFile = s.value(QStringLiteral("tunnel/cafile"), t.caFile).toString();
    t.listenPort = kTunnelPort;
    t.configDir = tunnelFolder();
    t.keepRunning = true;
    return t;
}

TunnelStart startTunnelIfNeeded(Tunnel* tunnel) {
    if (!tunnel)
        return TunnelStart::Failed;
    if (tunnel->isListening())
        return TunnelStart::Listening;
    return tunnel->start() ? TunnelStart::Started : TunnelStart::Failed;
}

} // namespace ormbel
