/*
 * Resolves the client's folders and finds files in them. A folder set by the caller takes
 * precedence over the executable's own on every call, so a change takes effect at once.
 */
#include "ShellPaths.h"

#include "IniSettings.h"

#include <QCoreApplication>
#include <QDir>

namespace orvela::membership
{

namespace
{
QString &chosenExecutableFolder()
{
    static QString folder;
    return folder;
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
} // namespace

QString executableFolder()
{
    const QString &chosen = chosenExecutableFolder();
    return withTrailingSlash(chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen);
}

void setExecutableFolder(const QString &folder)
{
    chosenExecutableFolder() = folder;
}

QString findInExecutableFolder(const QString &fileName)
{
    const QDir folder(executableFolder());
    // Hidden files are listed too. If two names differ only in case, the first one listed wins.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return {};
}

QString photoFolder()
{
    // Only joins the path; the folder is neither checked nor created.
    return QDir(orvela::documentsFolder()).filePath(QStringLiteral("OrvelaPhoto"));
}

} // namespace orvela::membership
