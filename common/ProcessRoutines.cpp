/*
 * Lists the running processes from Linux's /proc and finds one by its program name. A listing is a
 * snapshot: processes can end while it is taken or right after, so a returned id may already be
 * out of date. Searches ignore case and give 0 when nothing matches.
 */
#include "ProcessRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <unistd.h>

namespace orvela
{

namespace
{

QString fileNameOf(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the text is taken from position 0, whole.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString readLink(const QString &path)
{
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the text is built from the returned length. A
    // failure, such as a missing permission, gives an empty text.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    if (length <= 0)
        return {};
    return QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)));
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc report a size of 0, so a fixed limit is used instead of the file size.
    return file.read(4096);
}

} // namespace

QString processExeName(const QString &exeLinkTarget, const QByteArray &commandLine, const QString &comm)
{
    QString target = exeLinkTarget;
    // A program file replaced while running (as the update program does) keeps its old name.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    if (!target.isEmpty())
        return fileNameOf(target);
    const QByteArray firstWord = commandLine.left(commandLine.indexOf('\0'));
    if (!firstWord.isEmpty())
        return fileNameOf(QFile::decodeName(firstWord));
    // The last resort, since the kernel cuts this name to 15 characters; trimming removes its line
    // feed.
    return comm.trimmed();
}

void ListProcesses(ProcessList &list)
{
    const QString proc = QStringLiteral("/proc");
    QList<quint32> ids;
    for (const QString &name : QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        // Entries such as "self" do not convert to a number and are left out.
        const quint32 pid = name.toUInt(&isNumber);
        if (isNumber)
            ids << pid;
    }
    // Directory names sort as text, with "10" before "9"; numeric order makes the searches return
    // the lowest matching id.
    std::sort(ids.begin(), ids.end());
    for (const quint32 pid : ids) {
        const QString folder = proc + QLatin1Char('/') + QString::number(pid);
        QString exePath = readLink(folder + QStringLiteral("/exe"));
        const QString name = processExeName(exePath, readSmallFile(folder + QStringLiteral("/cmdline")),
                                            QString::fromUtf8(readSmallFile(folder + QStringLiteral("/comm"))));
        // The suffix, ten characters long, is cut only now because processExeName handles it by
        // itself.
        if (exePath.endsWith(QLatin1String(" (deleted)")))
            exePath.chop(10);
        if (!name.isEmpty()) // ended while we looked
            list.append({name, pid, exePath});
    }
}

quint32 FindProcessID(const ProcessList &list, const QString &exeName)
{
    for (const ProcessEntry &entry : list)
        if (entry.exeName.compare(exeName, Qt::CaseInsensitive) == 0)
            return entry.pid;
    return 0;
}

quint32 GetUpdaterProcessID(const QString &updaterExeName)
{
    ProcessList list;
    ListProcesses(list);
    return FindProcessID(list, updaterExeName);
}

quint32 GetUpdaterProcessID(const QString &updaterExeName, const QString &folder)
{
    // Symbolic links are resolved on both sides, so a folder reached through a link still matches.
    // Entries whose program path could not be read are passed over, even when the name fits.
    const QString wanted = QDir(folder).canonicalPath();
    ProcessList list;
    ListProcesses(list);
    for (const ProcessEntry &entry : list)
        if (entry.exeName.compare(updaterExeName, Qt::CaseInsensitive) == 0 && !entry.exePath.isEmpty() &&
            QFileInfo(entry.exePath).canonicalPath() == wanted)
            return entry.pid;
    return 0;
}

} // namespace orvela
