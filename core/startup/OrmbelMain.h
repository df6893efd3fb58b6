#pragma once
// The program's first and last step: handlers, environment, the installation's database, the
// language words, the sign-in, the main window and the event loop.
#include "core/windows/Entry.h"

#include <QSize>
#include <QString>
#include <functional>

namespace ormbel {

struct AppContext;
struct SignInState;
class ReportMailer;

// What the start-up runs after the services exist; tests replace the windows and the loop.
struct StartupSteps {
    QString exeDir;  // the executable's folder: a missing database may be created there
    QString dataDir; // shipped files for a new installation (may be empty)
    QSize screenCells{80, 25};
    std::function<bool(AppContext&, SignInState&)> login = runLoginWindow;
    MainWindowFactory mainWindow = createMainWindow;
    std::function<int()> eventLoop; // default: the application's event loop
};

// From the database on: returns the program's exit status. ctx needs paths, mode, prompter and
// errors; its words are set by the language step. A refused installation or a missing language
// table is shown and gives 1; an abandoned login gives 0.
int runStartup(AppContext& ctx, SignInState& state, const StartupSteps& steps);

// The start-up routine. tcLoadPara is accepted and not used. The error program mails its
// reports through mailer.
int ormbelmain(int argc, char** argv, const QString& tcLoadPara, MainWindowFactory mainWindow,
               ReportMailer& mailer);

// The entry program: runs the start-up routine with "HideWindowOnStartup" and returns its status.
int testormbelmain(int argc, char** argv, MainWindowFactory mainWindow, ReportMailer& mailer);

} // namespace ormbel
