/*
 * Converts, loads, saves and resizes picture files on top of readJpegFile, writeJpegFile and
 * ResampleBitmap. The two converters report trouble by throwing PhotoError. The load, save and
 * resize functions return false for unusable input or a folder that cannot be made, but still let
 * PhotoError out when the write itself fails.
 */
#include "PhotoFiles.h"

#include "JpegFile.h"
#include "PhotoError.h"
#include "PhotoResampling.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace orvela
{

namespace
{

constexpr int kBestJpegQuality = 100;

QImage readPicture(const QString &path, const char *format)
{
    QImage picture;
    if (!picture.load(path, format))
        throw PhotoError(QStringLiteral("사진 파일을 읽을 수 없습니다 (not a readable %1 file): %2")
                             .arg(QString::fromLatin1(format), path));
    return picture;
}

// Callers pass the folder with or without its closing separator.
QString joinPath(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

} // namespace

void BmpToJpegFile(const QString &source, const QString &target)
{
    writeJpegFile(readPicture(source, "BMP").convertToFormat(QImage::Format_RGB888), target, kBestJpegQuality);
}

void PngToJpegFile(const QString &source, const QString &target, QString &output)
{
    const QImage png = readPicture(source, "PNG");
    QImage canvas(png.size(), QImage::Format_RGB888);
    // White goes down first so that see-through pixels blend onto it; merely dropping the alpha
    // channel would expose whatever colour they store.
    canvas.fill(Qt::white);
    {
        // The inner scope ends the painter, and with it the drawing, before the canvas is encoded.
        QPainter painter(&canvas);
        painter.drawImage(0, 0, png);
    }
    writeJpegFile(canvas, target, kDefaultJpegQuality);
    output = target;
}

bool LoadJpegToBitmap(QImage &bitmap, const QString &path, const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QImage picture = readJpegFile(joinPath(path, fileName));
    if (picture.isNull())
        return false;
    bitmap = picture;
    return true;
}

bool SaveBitmapAsJpeg(const QImage &bitmap, const QString &path, const QString &fileName, int quality)
{
    // An empty path means the current folder, so there is nothing to create. An existing folder
    // counts as success.
    if (!path.isEmpty() && !QDir().mkpath(path))
        return false;
    writeJpegFile(bitmap, joinPath(path, fileName), quality);
    return true;
}

bool ResizeJpegFile(const QString &source, const QString &target, int width, QString *problem)
{
    const QImage picture = readJpegFile(source, problem);
    if (picture.isNull())
        return false;
    if (width <= 0) {
        if (problem)
            *problem = QStringLiteral("사진 크기가 올바르지 않습니다 (width %1)").arg(width);
        return false;
    }
    // Adding half the divisor rounds the integer division: 333 x 500 at width 100 gives (50000 +
    // 166) / 333 = 150. The product is taken in 64 bits so that large sizes cannot overflow.
    const int height = int((qint64(width) * picture.height() + picture.width() / 2) / picture.width());
    QImage resized(width, height, QImage::Format_RGB888);
    ResampleBitmap(picture, resized);
    const QFileInfo targetInfo(target);
    // False here can only mean the folder, since a failed write throws by itself; it is turned
    // into an exception so that false keeps meaning an unusable source or width.
    if (!SaveBitmapAsJpeg(resized, targetInfo.path(), targetInfo.fileName(), kBestJpegQuality))
        throw PhotoError(QStringLiteral("사진 폴더를 만들 수 없습니다: %1").arg(targetInfo.path()));
    return true;
}

} // namespace orvela
