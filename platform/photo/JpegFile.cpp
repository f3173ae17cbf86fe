/*
 * Reads and writes JPEG files, refusing incomplete input. Reading loads the whole file into
 * memory, walks its markers with isCompleteJpeg and only then decodes it; failures come back as a
 * null image with an optional message. Writing encodes into a QSaveFile that takes the target's
 * place at commit, and failures there are thrown as PhotoError.
 */
#include "JpegFile.h"

#include "PhotoError.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace orvela
{

namespace
{

constexpr uchar kMarker = 0xFF;
constexpr uchar kStartOfImage = 0xD8;
constexpr uchar kEndOfImage = 0xD9;
constexpr uchar kStartOfScan = 0xDA;

uchar at(const QByteArray &bytes, qsizetype i)
{
    return uchar(bytes.at(i));
}

// These markers carry no length field. The walk steps over just their two bytes; taking the next
// two as a length would send it to a wrong position.
bool isStandaloneMarker(uchar marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

bool isCompleteJpeg(const QByteArray &bytes)
{
    if (bytes.size() < 4 || at(bytes, 0) != kMarker || at(bytes, 1) != kStartOfImage)
        return false;
    // Walk the header segments (their lengths are known) to the first scan; inside the scan data a
    // 0xFF byte is always followed by 0x00 or a restart marker, so the next FF D9 is the real end.
    qsizetype pos = 2;
    while (pos + 1 < bytes.size()) {
        if (at(bytes, pos) != kMarker)
            return false;
        const uchar marker = at(bytes, pos + 1);
        if (marker == kMarker) {
            // Moves one byte only, so the second 0xFF is looked at again as the possible start of
            // a marker.
            ++pos; // fill byte
            continue;
        }
        if (marker == kStartOfScan)
            return bytes.indexOf("\xFF\xD9", pos + 2) >= 0;
        if (marker == kEndOfImage)
            return false; // ends before any picture data
        if (isStandaloneMarker(marker)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= bytes.size())
            return false;
        // The length is big-endian and counts its own two bytes but not the marker: 00 06 gives 6,
        // and the walk moves 8 bytes on. A value below 2 cannot even cover the field.
        const int length = (at(bytes, pos + 2) << 8) | at(bytes, pos + 3);
        if (length < 2)
            return false;
        pos += 2 + length;
    }
    return false;
}

QImage readJpegFile(const QString &path, QString *problem)
{
    const auto fail = [&](const QString &why) {
        if (problem)
            *problem = QStringLiteral("사진 파일을 읽을 수 없습니다 (%1): %2").arg(why, path);
        return QImage();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (!isCompleteJpeg(bytes))
        return fail(QStringLiteral("not a complete JPEG file"));
    QImage picture;
    if (!picture.loadFromData(bytes, "JPEG"))
        return fail(QStringLiteral("JPEG data cannot be decoded"));
    return picture;
}

void writeJpegFile(const QImage &picture, const QString &path, int quality)
{
    const auto fail = [&](const QString &why) {
        return PhotoError(QStringLiteral("사진 파일을 저장할 수 없습니다 (%1): %2").arg(why, path));
    };
    if (picture.isNull())
        throw fail(QStringLiteral("empty picture"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    QImageWriter writer(&file, "JPEG");
    writer.setQuality(quality);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
        throw fail(writer.errorString());
    // Until this succeeds the data sits in a temporary file; each throw above destroys `file`
    // uncommitted, which discards it.
    if (!file.commit())
        throw fail(file.errorString());
}

} // namespace orvela
