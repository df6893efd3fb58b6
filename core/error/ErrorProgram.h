#pragma once
// The error program: where every error that no guarded block catches ends up. In development
// mode it shows the error and the program goes on. In the installed build it offers to send an
// error report to the maker, appends the report to ErrorLog.txt, mails it with the account of
// DftMail.ini (starting the TLS tunnel when the account names it), and ends the program
// whatever the user answered; the main window's timers stop before the first box.
#include "core/base/ErrorRoute.h"
#include "core/error/ErrorReportText.h"
#include "core/error/ReportFiles.h"

#include <functional>

namespace ormbel {

struct AppContext;
class ReportMailer;

class ErrorProgram : public ErrorRoute {
public:
    // The context is read when an error comes, so it may still be filled in after this. end is
    // called once to end the program; by default it leaves every event loop with status 1.
    ErrorProgram(AppContext& ctx, ReportMailer& mailer, std::function<void(int)> end = {});

    void raise(const ErrorInfo& error) override;

    // True once an error has ended the program; the start-up checks it before the event loop.
    bool ended() const { return mEnded; }

    // For tests: the pauses (by default they keep the windows painted), the machine's
    // description in the report, and the folder that stands for /var/lib/ormbel.
    void setWait(std::function<void(int ms)> wait) { mWait = std::move(wait); }
    void setEnvironment(std::function<ReportEnvironment()> env) { mEnvironment = std::move(env); }
    void setSharedFolder(const QString& folder) { mSharedFolder = folder; }

    // The fixed texts of the report's boxes.
    static QString question();
    static QString noDftMailText();
    static QString noTunnelText();
    static QString noConnectionText();
    static QString notSentText();

private:
    void stopMainWindowTimers();
    void report(const ErrorInfo& error);
    void sendReport(const QString& body);
    bool tunnelRuns();
    void failure(const QString& text);
    void appendLog(const QString& text);

    AppContext& mCtx;
    ReportMailer& mMailer;
    std::function<void(int)> mEnd;
    std::function<void(int)> mWait;
    std::function<ReportEnvironment()> mEnvironment;
    QString mSharedFolder = QString::fromLatin1(kSharedReportFolder);
    bool mReporting = false;
    bool mEnded = false;
};

} // namespace ormbel
