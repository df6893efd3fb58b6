#pragma once
// What the command line and the environment tell the start-up: the installation folder, the run
// mode, and the windowing platform.
#include "core/base/AppContext.h"

#include <QString>
#include <QStringList>

namespace ormbel {

struct StartupOptions {
    QString home;   // absolute; the executable's folder unless --home names another
    QString exeDir; // the executable's folder
    bool homeGiven = false;
    RunMode mode = RunMode::Installed;
    QString error; // a command line that can't be used, in words for the user
};

// args without the program name; development mode when ORMBEL_DEVELOPMENT is "1".
// Accepts "--home DIR" and "--home=DIR"; other arguments are left to Qt.
StartupOptions parseStartupOptions(const QStringList& args, const QString& exeDir);

// Before the application object exists: X11 (xcb) when no platform was chosen and an X display
// is there, since the pop-ups must place themselves on the screen.
void preferX11Platform();

// Where a new installation's shipped files come from: ORMBEL_DATA_DIR, else "data" beside the
// executable; empty when neither exists.
QString findDataDir(const QString& exeDir);

} // namespace ormbel
