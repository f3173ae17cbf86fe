#include "MemberPhotoFiles.h"

#include <QFileInfo>
#include <QStringList>

namespace orvela::membership
{

namespace
{
const QStringList kPictureExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("bmp")};

// The extension of the address's last path segment, without the dot; empty when it has none.
QString extensionOf(const QString &address)
{
    const QString path = QUrl(address).path();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}
} // namespace

bool isPlaceholderPhotoAddress(const QString &stored)
{
    return stored.size() < 6 || stored.contains(QLatin1String("NoImage"), Qt::CaseInsensitive);
}

QString localMemberPhotoFile(const QString &photoFolder, const QString &perNum, const QString &stored)
{
    QString digits;
    for (const QChar c : perNum)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return {};
    const QString extension = extensionOf(stored).toLower();
    const QString suffix = kPictureExtensions.contains(extension) ? extension : QStringLiteral("jpg");
    return photoFolder + QLatin1Char('/') + digits + QLatin1Char('.') + suffix;
}

QUrl memberPhotoDownloadAddress(const QString &stored, const QUrl &photoStore)
{
    QString address = stored.trimmed();
    if (extensionOf(address).isEmpty())
        address += QStringLiteral(".jpg");
    const QUrl url(address);
    const QString store = photoStore.toString();
    if (!url.isValid() || store.isEmpty() || !url.toString().startsWith(store) ||
        url.path().contains(QLatin1String("/../")) || url.path().contains(QLatin1String("/./")))
        return {};
    return url;
}

} // namespace orvela::membership
