#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariant>

namespace orvela
{

// Pictures for image fields, decoded once and kept: a value is either the path of a local picture
// file (text) or the picture's bytes (blob). A file is looked up again when its time stamp or size
// changes, so a photo replaced on disk shows the new picture.
class FieldImageCache
{
public:
    struct Picture {
        QImage image;
        QPixmap pixmap;
    };

    explicit FieldImageCache(int maxKilobytes = 64 * 1024);

    // Pictures scaled to fit the size (keeping proportions); an invalid size keeps them as they are.
    void setScaledSize(const QSize &size);
    QSize scaledSize() const { return m_scaledSize; }

    // Null when the value names no readable picture.
    const Picture *picture(const QVariant &value);
    void clear();

private:
    Picture *decode(const QImage &image, int *cost) const;
    const Picture *pictureFromFile(const QString &path);
    const Picture *pictureFromBytes(const QByteArray &bytes);

    QSize m_scaledSize;
    QCache<QString, Picture> m_byFile;
    QCache<QByteArray, Picture> m_byBytes;
};

} // namespace orvela
