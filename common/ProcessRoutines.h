#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace orvela
{

// The update program's executable, beside the program it keeps up to date.
inline constexpr char kMembershipUpdaterExe[] = "updateKZQus";
inline constexpr char kFinanceUpdaterExe[] = "UpdateQJVus"; // also the message sender's

struct ProcessEntry {
    QString exeName; // executable file name without its folder
    quint32 pid = 0;
    QString exePath; // the whole executable path when it can be read (our own user's processes)
};
using ProcessList = QList<ProcessEntry>;

// Appends one entry per running process, by rising process ID. A process that ends while the
// list is taken is left out; a list that cannot be taken stays as it was.
void ListProcesses(ProcessList &list);

// The ID of the first entry whose name equals exeName without regard to case; 0 when none.
quint32 FindProcessID(const ProcessList &list, const QString &exeName);

// The ID of a running update program of that name (kMembershipUpdaterExe or kFinanceUpdaterExe);
// 0 when it is not running.
quint32 GetUpdaterProcessID(const QString &updaterExeName);

// The same for the update program of one installation: its executable must lie in `folder`, the
// folder of the program it keeps up to date. Another installation's update program, or another
// user's (whose executable cannot be read), does not hold this one back.
quint32 GetUpdaterProcessID(const QString &updaterExeName, const QString &folder);

// A process's executable name from what /proc tells about it: the target of its "exe" link
// (unreadable for other users' processes, absent for kernel threads), else the first word of its
// command line, else its "comm" name (which the kernel cuts to 15 characters).
QString processExeName(const QString &exeLinkTarget, const QByteArray &commandLine, const QString &comm);

} // namespace orvela
