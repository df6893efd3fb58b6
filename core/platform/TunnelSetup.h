#pragma once
// The program's TLS tunnel: its settings come from the installation's ormbel.ini, and mail
// settings that name it (127.0.0.1 or localhost at port 50025) make the callers start it first.
#include "core/platform/Tunnel.h"

namespace ormbel {

struct Paths;

inline constexpr quint16 kTunnelPort = 50025;

// Server "localhost" or "127.0.0.1" (trimmed, any case) at port 50025.
bool isTunnelAddress(const QString& server, int port);

// ormbel.ini keys, defaults in brackets: tunnel/host [smtp.gmail.com], tunnel/port [465],
// tunnel/starttls [false], tunnel/cafile [the system bundle]. The tunnel listens on 127.0.0.1
// at kTunnelPort and keeps running after the program ends; a later start whose settings
// differ replaces it. Its configuration, pid and log live in the user's own folder for this
// installation (tunnelFolder()), since the installation folder may be shared.
TunnelSettings programTunnelSettings(const Paths& paths);

// <generic cache folder>/Merrowby/Ormbel/tunnel/<key> of the user running the program, the key
// taken from a hash of the installation's folder.
QString tunnelFolder(const Paths& paths);

enum class TunnelStart { Listening, Started, Failed };

// The main window's start of the tunnel: starts it when nothing of ours listens yet, without
// waiting for it. Failed (with tunnel->errorString()) when it can't be started, or with no tunnel.
TunnelStart startTunnelIfNeeded(Tunnel* tunnel);

} // namespace ormbel
