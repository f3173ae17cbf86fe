#include "TargetProcess.h"

#include "ProcessRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace orvela::update
{

namespace
{

QString exeLinkOf(quint32 pid)
{
    char target[PATH_MAX];
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)));
    // The program file may already have been replaced under the running process.
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

bool ownedByThisUser(quint32 pid)
{
    struct stat info {
    };
    const QByteArray folder = QFile::encodeName(QStringLiteral("/proc/%1").arg(pid));
    return ::stat(folder.constData(), &info) == 0 && info.st_uid == ::getuid();
}

} // namespace

QList<quint32> targetProcesses(const QString &programFolder, const QString &targetFile)
{
    const QString canonicalFolder = QFileInfo(programFolder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return {};
    const QString expected = canonicalFolder + QLatin1Char('/') + targetFile;
    ProcessList list;
    ListProcesses(list);
    QList<quint32> found;
    for (const ProcessEntry &entry : list) {
        if (FindProcessID({entry}, targetFile) == 0 || !ownedByThisUser(entry.pid))
            continue;
        if (exeLinkOf(entry.pid) == expected && processAlive(entry.pid))
            found << entry.pid;
    }
    return found;
}

bool processAlive(quint32 pid)
{
    if (pid == 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // "pid (comm) S ...": the state follows the last parenthesis.
    const qsizetype close = text.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < text.size() ? text.at(close + 2) : '?';
    return state != 'Z' && state != 'X';
}

bool endProcess(quint32 pid, int graceMilliseconds)
{
    if (!processAlive(pid))
        return true;
    ::kill(pid_t(pid), SIGTERM);
    for (int waited = 0; waited < graceMilliseconds && processAlive(pid); waited += 50)
        QThread::msleep(50);
    if (!processAlive(pid))
        return true;
    ::kill(pid_t(pid), SIGKILL);
    for (int waited = 0; waited < 5000 && processAlive(pid); waited += 50)
        QThread::msleep(50);
    return !processAlive(pid);
}

bool startTarget(const QString &programFolder, const QString &targetFile)
{
    // The update program's own standard streams are often a pipe of the program it has just ended
    // (the finance program starts it with its output captured). Nobody reads that pipe any more:
    // a restarted program that inherited it would die of SIGPIPE at its first warning.
    QProcess target;
    target.setProgram(programFolder + QLatin1Char('/') + targetFile);
    target.setWorkingDirectory(programFolder);
    target.setStandardInputFile(QProcess::nullDevice());
    target.setStandardOutputFile(QProcess::nullDevice());
    target.setStandardErrorFile(QProcess::nullDevice());
    return target.startDetached();
}

} // namespace orvela::update
