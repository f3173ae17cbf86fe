/*
 * Turns a field value into a decoded, optionally scaled picture and keeps the result for the next
 * request. The value's type picks the path: text is looked up as a file, bytes are decoded
 * directly, and each has its own QCache. Returned pointers belong to these caches, so a later
 * lookup or clear() can invalidate them.
 */
#include "FieldImageCache.h"

#include <QFileInfo>

namespace orvela
{

// Each cache gets the full limit, so the two together can hold twice maxKilobytes.
FieldImageCache::FieldImageCache(int maxKilobytes) : m_byFile(maxKilobytes), m_byBytes(maxKilobytes)
{
}

void FieldImageCache::setScaledSize(const QSize &size)
{
    if (size == m_scaledSize)
        return;
    // Cached pictures are already scaled to the old size, so they cannot be reused.
    m_scaledSize = size;
    clear();
}

void FieldImageCache::clear()
{
    m_byFile.clear();
    m_byBytes.clear();
}

const FieldImageCache::Picture *FieldImageCache::picture(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return pictureFromFile(value.toString());
    case QMetaType::QByteArray:
        return pictureFromBytes(value.toByteArray());
    default:
        return nullptr;
    }
}

// The caller owns the result until it passes it to a cache. The cost is the image's size in
// kilobytes plus 1, so even a tiny picture counts: 80000 bytes cost 78 + 1 = 79.
FieldImageCache::Picture *FieldImageCache::decode(const QImage &image, int *cost) const
{
    if (image.isNull())
        return nullptr;
    auto *picture = new Picture;
    picture->image =
        m_scaledSize.isValid() ? image.scaled(m_scaledSize, Qt::KeepAspectRatio, Qt::SmoothTransformation) : image;
    picture->pixmap = QPixmap::fromImage(picture->image);
    *cost = int(picture->image.sizeInBytes() / 1024) + 1;
    return picture;
}

const FieldImageCache::Picture *FieldImageCache::pictureFromFile(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QFileInfo file(path);
    if (!file.isFile())
        return nullptr;
    // Time stamp and size are part of the key, so a changed file misses its old entry, which stays
    // until evicted.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(file.absoluteFilePath())
                            .arg(file.lastModified().toMSecsSinceEpoch())
                            .arg(file.size());
    if (Picture *cached = m_byFile.object(key))
        return cached;
    int cost = 0;
    Picture *picture = decode(QImage(file.absoluteFilePath()), &cost);
    // QCache takes ownership even when it refuses a picture costing more than the whole limit; it
    // deletes it then, so the pointer must not be used.
    if (!picture || !m_byFile.insert(key, picture, cost))
        return nullptr;
    return m_byFile.object(key);
}

const FieldImageCache::Picture *FieldImageCache::pictureFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    if (Picture *cached = m_byBytes.object(bytes))
        return cached;
    int cost = 0;
    Picture *picture = decode(QImage::fromData(bytes), &cost);
    if (!picture || !m_byBytes.insert(bytes, picture, cost))
        return nullptr;
    return m_byBytes.object(bytes);
}

} // namespace orvela
