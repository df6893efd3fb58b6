/*
 * Builds the application and its services, then runs the start-up as one sequence: folder check,
 * language, sign-in, main window, event loop. ormbelmain owns the services as locals and lends
 * them to AppContext by pointer, so the context is valid only while that function runs. runStartup
 * is the part that works with replaced steps, and it turns exceptions into an error report and a
 * failure status. Each step relies on the one before: the language step needs the checked
 * database, and the windows need the words and the sign-in state.
 */
#include "core/startup/OrmbelMain.h"

#include "core/base/AppContext.h"
#include "core/base/Prompter.h"
#include "core/base/SignInState.h"
#include "core/base/UserError.h"
#include "core/error/ErrorProgram.h"
#include "core/platform/LinuxLauncher.h"
#include "core/platform/LinuxProcessTable.h"
#include "core/platform/LocalMessagePort.h"
#include "core/platform/StunnelTunnel.h"
#include "core/platform/TunnelSetup.h"
#include "core/platform/XdgAutostart.h"
#include "core/startup/AutoSignIn.h"
#include "core/startup/HomeCheck.h"
#include "core/startup/LanguageStep.h"
#include "core/startup/OrmbelApplication.h"
#include "core/startup/ShutdownHandler.h"
#include "core/startup/StartupOptions.h"
#include "core/storage/Database.h"
#include "core/ui/QtPrompter.h"
#include "core/ui/QtSound.h"

#include <QDesktopServices>
#include <QDir>
#include <QScreen>
#include <QUrl>
#include <cstdio>

namespace ormbel {
namespace {

constexpr int kFailed = 1;

// Start-up failures are fixed English texts.
void refuse(AppContext& ctx, const QString& text) {
    ctx.prompter->message(QStringLiteral("Warning!"), text, BoxIcon::Stop, BoxButtons::Ok);
}

// Without an error program in the context the message goes to standard error, so it isn't lost.
void raiseError(AppContext& ctx, const QString& message, const char* routine) {
    ErrorInfo info;
    info.message = message;
    info.routine = QLatin1String(routine);
    if (ctx.errors)
        ctx.errors->raise(info);
    else
        std::fprintf(stderr, "ormbel: %s\n", qUtf8Printable(message));
}

// Closes what the run opened: the database and the words.
void envRestore(AppContext& ctx) {
    ctx.closeDb();
}

int startupSteps(AppContext& ctx, SignInState& state, const StartupSteps& steps) {
    // Must come before the first ctx.db(), since this step creates the database or brings its
    // schema up to date.
    const HomeCheck home = checkHome(ctx.paths, steps.exeDir, steps.dataDir);
    if (!home.usable()) {
        refuse(ctx, home.text);
        return kFailed;
    }

    LanguageStep language(ctx.db(), ctx.paths.languageDir(), *ctx.prompter, steps.screenCells);
    // No message here: run() has already shown its own box before giving false.
    if (!language.run())
        return kFailed;
    ctx.words = language.words();

    // Start from a fresh state, so nothing a caller left in it counts as a sign-in.
    state = SignInState{};
    if (!AutoSignIn(ctx.db()).apply(state)) {
        // Cleared before the login, which may set it. The start goes on when the login returns
        // true or sets the flag; it is abandoned only when both are false. An empty login function
        // counts as not signed in.
        state.plCanGoOn = false;
        const bool signedIn = steps.login && steps.login(ctx, state);
        if (!signedIn && !state.plCanGoOn) {
            envRestore(ctx);
            return 0;
        }
        state.plCanGoOn = true;
    }

    state.pPosition1Used = state.pPosition2Used = state.pPosition3Used = false;
    state.pfrmAlarm = state.pfrmAlarmMail = state.pfrmHistory = nullptr;

    std::unique_ptr<QWidget> window =
        steps.mainWindow ? steps.mainWindow(ctx, state) : createMainWindow(ctx, state);
    // A window that ended the program while it was being set up comes back empty.
    if (!window)
        return 0;
    if (!window->isVisible())
        window->show();
    const int status = steps.eventLoop ? steps.eventLoop() : QCoreApplication::exec();
    // The window goes before the database is closed, since its destruction may still use the
    // context.
    window.reset();
    envRestore(ctx);
    return status;
}

} // namespace

// The ProgramError text is taken from text(), other standard exceptions give what(); both end in
// status 1. An exception of another type passes through to the caller.
int runStartup(AppContext& ctx, SignInState& state, const StartupSteps& steps) {
    try {
        return startupSteps(ctx, state, steps);
    } catch (const ProgramError& e) {
        raiseError(ctx, e.text(), "ormbelmain");
    } catch (const std::exception& e) {
        raiseError(ctx, QString::fromLocal8Bit(e.what()), "ormbelmain");
    }
    return kFailed;
}

int ormbelmain(int argc, char** argv, const QString& tcLoadPara, MainWindowFactory mainWindow,
               ReportMailer& mailer) {
    Q_UNUSED(tcLoadPara);
    // Must run before the application object exists, because Qt chooses its platform plugin in
    // that constructor.
    preferX11Platform();
    OrmbelApplication app(argc, argv);
    // Closing the login window would otherwise be able to end the event loop before the main
    // window is in use.
    app.setQuitOnLastWindowClosed(false);
    app.setApplicationName(QStringLiteral("Ormbel"));
    app.setApplicationVersion(QStringLiteral(ORMBEL_VERSION));

    // Parsed before the current folder is changed below, since a relative --home is resolved
    // against the folder the program was started from.
    const StartupOptions options =
        parseStartupOptions(app.arguments().mid(1), QCoreApplication::applicationDirPath());

    // Services first, so that the handlers below cover the whole start.
    QtPrompter prompter;
    AppContext ctx;
    ctx.mode = options.mode;
    ctx.prompter = &prompter;
    // Set before the error program and the tunnel settings are made, as both are given the context
    // or its paths.
    ctx.paths.home = options.home;
    ErrorProgram errors(ctx, mailer);
    app.setErrorRoute(&errors);
    // The number of the signal doesn't matter here; each of them ends the event loop with status
    // 0.
    ShutdownHandler shutdown([](int) { QCoreApplication::exit(0); });
    shutdown.install();

    SystemClock clock;
    LinuxLauncher launcher(options.home);
    launcher.setFallbackOpener([](const QString& what) {
        return QDesktopServices::openUrl(looksLikeUrl(what) ? QUrl(what)
                                                            : QUrl::fromLocalFile(what));
    });
    LinuxProcessTable processes;
    XdgAutostart autostart;
    LocalMessagePort messagePort;
    QtSound sound;

    StunnelTunnel tunnel(programTunnelSettings(ctx.paths));

    ctx.clock = &clock;
    ctx.tunnel = &tunnel;
    ctx.launcher = &launcher;
    ctx.processes = &processes;
    ctx.autostart = &autostart;
    ctx.messagePort = &messagePort;
    ctx.sound = &sound;
    ctx.errors = &errors;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        ctx.screen = screen->availableGeometry();

    // Checked only now because the box needs the prompter, and before mkpath so that a bad command
    // line creates no folder.
    if (!options.error.isEmpty()) {
        refuse(ctx, options.error);
        return kFailed;
    }
    // Tables and temporary files are opened by bare name in the program folder.
    QDir().mkpath(options.home);
    QDir::setCurrent(options.home);
    if (!messagePort.listen())
        std::fprintf(stderr, "ormbel: the mail sender's message port could not be opened\n");

    StartupSteps steps;
    steps.exeDir = options.exeDir;
    steps.dataDir = findDataDir(options.exeDir);
    steps.screenCells = QtPrompter::screenCells();
    steps.mainWindow = std::move(mainWindow);
    // An exit requested before the loop starts has no effect on exec(), so a program already ended
    // by an error must not enter it.
    steps.eventLoop = [&errors] { return errors.ended() ? kFailed : QCoreApplication::exec(); };

    SignInState state;
    const int status = runStartup(ctx, state, steps);
    // The error program is destroyed before app, so app must not keep a pointer to it.
    app.setErrorRoute(nullptr);
    // An ended error program overrides the loop's own status, so the caller sees the failure.
    return errors.ended() ? kFailed : status;
}

int testormbelmain(int argc, char** argv, MainWindowFactory mainWindow, ReportMailer& mailer) {
    return ormbelmain(argc, argv, QStringLiteral("HideWindowOnStartup"), std::move(mainWindow),
                      mailer);
}

} // namespace ormbel
