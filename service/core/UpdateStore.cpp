/*
 * Maps a requested file name to a regular file directly in the store folder: resolve() first
 * rejects names with path parts, then tries the exact spelling, then searches the folder without
 * regard to case.
 */
#include "UpdateStore.h"

#include <QDir>
#include <QFileInfo>

namespace orvela::service
{

bool UpdateStore::isPlainName(const QString &name)
{
    // Two dots are refused anywhere, so "a..b" fails too.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String("..")) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QByteArray UpdateStore::contentTypeOf(const QString &name)
{
    // No charset: the lists are read in the Windows code page of the client machine.
    if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return "text/plain";
    return "application/octet-stream";
}

std::optional<QString> UpdateStore::regularFile(const QString &name) const
{
    const QFileInfo info(m_root + QLatin1Char('/') + name);
    // isFile() follows links, so links are ruled out separately.
    if (info.isSymLink() || !info.isFile())
        return std::nullopt;
    return info.filePath();
}

std::optional<QString> UpdateStore::resolve(const QString &requested) const
{
    if (!isPlainName(requested))
        return std::nullopt;
    if (auto exact = regularFile(requested))
        return exact;
    const QStringList names = QDir(m_root).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        // The list is sorted, so the first match wins when several names differ only in case.
        if (name.compare(requested, Qt::CaseInsensitive) == 0 && isPlainName(name))
            return regularFile(name);
    }
    return std::nullopt;
}

} // namespace orvela::service
