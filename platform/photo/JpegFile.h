#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace orvela
{

// The JPEG quality the picture classes use when nobody asks for another.
inline constexpr int kDefaultJpegQuality = 90;

// True when the bytes are a JPEG stream that reaches its end marker. The decoder quietly paints
// the missing part of a cut-off file grey and reports success, so a half-uploaded photo would
// otherwise pass as a picture.
bool isCompleteJpeg(const QByteArray &bytes);

// Decodes a complete JPEG file; a null image with the reason in `problem` otherwise.
QImage readJpegFile(const QString &path, QString *problem = nullptr);

// Encodes the picture as a baseline JPEG and replaces `path` only once the whole file is written,
// so a failed save leaves an earlier file as it was. Throws PhotoError.
void writeJpegFile(const QImage &picture, const QString &path, int quality);

} // namespace orvela
