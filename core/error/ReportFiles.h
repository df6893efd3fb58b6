#pragma once
// Where the error reports go. The log ErrorLog.txt and the maker's extra notes OblError.txt sit
// in one folder shared by all users of the machine (the Windows all-users folder
// "Application Data\Merrowby\Ormbel"). On Linux that is, in this order:
//   1. the installation setting report/folder in ormbel.ini, when set (a relative one lies in
//      the program folder; not made by the program);
//   2. /var/lib/ormbel, when it exists and the user may write there (made by the system's
//      package, shared by every user);
//   3. otherwise the user's own <generic data folder>/Merrowby/Ormbel
//      (~/.local/share/Merrowby/Ormbel), made on first use.
#include <QString>

namespace ormbel {

struct Paths;

inline constexpr char kSharedReportFolder[] = "/var/lib/ormbel";

// The folder by the rules above; sharedFolder stands in for /var/lib/ormbel in tests.
QString reportFolder(const Paths& paths, const QString& sharedFolder = kSharedReportFolder);

// Makes the per-user folder when it is the one chosen; the other two belong to the installation.
bool ensureReportFolder(const QString& folder);

// The maker's mailbox for reports: report/mailbox in ormbel.ini.
QString reportMailbox(const Paths& paths);
inline constexpr char kDefaultReportMailbox[] = "support@merrowby.com";

} // namespace ormbel
