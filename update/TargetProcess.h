#pragma once

#include <QList>
#include <QString>

namespace orvela::update
{

// The running instances of the program an update replaces: processes of this user whose
// executable is exactly programFolder/targetFile (a copy of the same program elsewhere, or
// another user's, is never touched). By rising process ID.
QList<quint32> targetProcesses(const QString &programFolder, const QString &targetFile);

// Ends a process: SIGTERM first, SIGKILL when it is still there after a grace period. True
// when it is gone (a zombie left for its parent to reap counts as gone).
bool endProcess(quint32 pid, int graceMilliseconds = 5000);

// True while a process with that ID exists and has not ended.
bool processAlive(quint32 pid);

// Starts programFolder/targetFile detached, with the folder as working folder and its standard
// input, output and error on the null device, never on the update program's own streams.
bool startTarget(const QString &programFolder, const QString &targetFile);

} // namespace orvela::update
