/*
 * Creates launcher files in the desktop folder without replacing one that exists. The given name
 * is first turned into a harmless file name, then the file is created exclusively, filled with the
 * text from desktopEntryText and made executable. If writing or setting permissions fails, the new
 * file is removed before the error is thrown.
 */
#include "DesktopLaunchers.h"

#include "DesktopEntryText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace orvela
{

namespace
{

const QString kUnsafeInFileNames = QStringLiteral("/\\:*?\"<>|");

// Leading dots go after the replacement, so "../../etc/x" becomes ".._.._etc_x" and then
// "_.._etc_x". A name of only dots or blanks ends up empty, which create() refuses. The last trim
// removes blanks that stood behind the dots.
QString launcherFileName(const QString &name)
{
    QString fileName;
    for (const QChar c : name.trimmed())
        fileName += (kUnsafeInFileNames.contains(c) || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    while (fileName.startsWith(u'.'))
        fileName.remove(0, 1);
    return fileName.trimmed();
}

} // namespace

QString DesktopLaunchers::defaultFolder()
{
    const QString chosen = qEnvironmentVariable("ORVELA_DESKTOP_FOLDER");
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : chosen;
}

QString DesktopLaunchers::launcherPath(const QString &name) const
{
    return QDir(m_folder).filePath(launcherFileName(name) + QStringLiteral(".desktop"));
}

LauncherOutcome DesktopLaunchers::create(const QString &programPath, const QString &name, const QString &iconPath) const
{
    if (launcherFileName(name).isEmpty())
        throw LauncherError(QStringLiteral("바로가기 이름이 없습니다 (launcher name is empty)"));
    const QString path = launcherPath(name);
    if (QFile::exists(path))
        return LauncherOutcome::AlreadyPresent;
    if (!QDir().mkpath(m_folder))
        throw LauncherError(QStringLiteral("바탕화면 폴더를 만들 수 없습니다: %1").arg(m_folder));

    QFile file(path);
    // NewOnly: another program creating the same launcher meanwhile keeps its file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // The file may have appeared since the check above; that counts as already present, while
        // other open failures are errors.
        if (QFile::exists(path))
            return LauncherOutcome::AlreadyPresent;
        throw LauncherError(QStringLiteral("바로가기를 만들 수 없습니다 (%1): %2").arg(file.errorString(), path));
    }
    const QByteArray text = desktopEntryText(programPath, name, iconPath, m_settingsFile).toUtf8();
    // QFile buffers its output, so a full disk may only show up at flush(); the size returned by
    // write() is not enough.
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    const bool executable =
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    if (!written || !executable) {
        QFile::remove(path); // a half-written launcher would block the next attempt
        throw LauncherError(QStringLiteral("바로가기를 만들 수 없습니다 (%1): %2").arg(file.errorString(), path));
    }
    return LauncherOutcome::Created;
}

} // namespace orvela
