/*
 * Replaces a set of files in two passes over a list of Steps. The first pass copies each file to a
 * hidden name in the program folder; the second, begun only when all copies are complete, swaps
 * them in by renaming. Each Step records how far its file got, and undo reads those flags to take
 * back just what was done.
 */
#include "StagedInstall.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace orvela::update
{

namespace
{

// Staged and aside names lie in the destination's own folder, so the later renames stay within one
// directory: "a.bin" is staged as ".a.bin.update-new".
QString stagedPath(const QString &folder, const QString &name)
{
    return folder + QStringLiteral("/.") + name + QStringLiteral(".update-new");
}

QString asidePath(const QString &folder, const QString &name)
{
    return folder + QStringLiteral("/.") + name + QStringLiteral(".update-old");
}

QFile::Permissions permissionsFor(const QString &destination, const QString &source)
{
    if (QFileInfo::exists(destination))
        return QFile::permissions(destination);
    QFile file(source);
    QByteArray magic;
    if (file.open(QIODevice::ReadOnly))
        magic = file.read(4);
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    // Only the first bytes decide: a new ELF file or script gets 0755, anything else 0644.
    if (magic == "\x7f"
                 "ELF" ||
        magic.startsWith("#!"))
        return readable | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    return readable;
}

// A synced copy, so that the rename that follows never exposes a half-written file.
bool stage(const QString &source, const QString &staged, QFile::Permissions permissions)
{
    // Clears what an interrupted run may have left under this name.
    QFile::remove(staged);
    QFile in(source);
    QFile out(staged);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk before the end means a read error; without this check the loop would
        // never finish.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    // flush hands QFile's own buffer to the system, and only then can fsync put all of it on disk.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return false;
    out.close();
    return out.setPermissions(permissions);
}

struct Step {
    QString destination;
    QString staged;
    QString aside;
    bool movedAside = false;
    bool placed = false;
};

void undo(QList<Step> &steps)
{
    // If the second of three files fails to go in, the third loses its staged copy, the second
    // gets its old file back, and the first is removed before its old file returns. The new file
    // must go first because QFile::rename does not overwrite.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (it->placed)
            QFile::remove(it->destination);
        if (it->movedAside)
            QFile::rename(it->aside, it->destination);
        QFile::remove(it->staged);
    }
}

bool place(Step &step)
{
    const QFileInfo existing(step.destination);
    // A folder where a file should go is never moved aside.
    if (existing.isDir() && !existing.isSymLink())
        return false;
    // exists() follows links and is false for a dangling one, so links are asked for separately;
    // otherwise the link would block the rename below.
    if (existing.exists() || existing.isSymLink()) {
        QFile::remove(step.aside);
        if (!QFile::rename(step.destination, step.aside))
            return false;
        step.movedAside = true;
    }
    if (!QFile::rename(step.staged, step.destination))
        return false;
    step.placed = true;
    return true;
}

} // namespace

bool installStaged(const QString &programFolder, const QList<InstallFile> &files, const InstallFile &list)
{
    QList<InstallFile> all = files;
    all << list;
    QList<Step> steps;
    for (const InstallFile &file : all) {
        Step step{programFolder + QLatin1Char('/') + file.installedName, stagedPath(programFolder, file.installedName),
                  asidePath(programFolder, file.installedName)};
        // Listed before staging, so that undo also removes a copy that broke off halfway.
        steps << step;
        if (!stage(file.workPath, step.staged, permissionsFor(step.destination, file.workPath))) {
            undo(steps);
            return false;
        }
    }
    for (Step &step : steps) {
        if (!place(step)) {
            undo(steps);
            return false;
        }
    }
    // The old files are needed for undo until the last rename has worked.
    for (const Step &step : steps)
        QFile::remove(step.aside);
    return true;
}

} // namespace orvela::update
