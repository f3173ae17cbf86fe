#pragma once

#include <QImage>
#include <QString>

namespace orvela
{

// Loads the BMP file Source and saves it as the JPEG file Target: 24-bit colour, quality 100,
// baseline. Throws PhotoError when Source cannot be read or Target cannot be written.
void BmpToJpegFile(const QString &source, const QString &target);

// Loads the PNG file Source, draws it on a white picture of its size (transparent parts turn
// white, as on a new bitmap) and saves that as the JPEG file Target with the default JPEG quality;
// Output is set to Target. Throws PhotoError as BmpToJpegFile.
void PngToJpegFile(const QString &source, const QString &target, QString &output);

// False when FileName is empty or Path + FileName is no complete, readable JPEG file (Bitmap is
// then left as it was); otherwise Bitmap holds the picture.
bool LoadJpegToBitmap(QImage &bitmap, const QString &path, const QString &fileName);

// Creates the folder Path with all missing parents and saves Bitmap there as the JPEG file
// FileName. False, with nothing saved, when the folder cannot be created; a failed save throws
// PhotoError and leaves an earlier file of that name untouched.
bool SaveBitmapAsJpeg(const QImage &bitmap, const QString &path, const QString &fileName, int quality);

// Loads the JPEG file Source and saves it as Target (folders created), Width pixels wide and as
// high as keeps its proportions (rounded), resampled bilinearly, at quality 100. Returns false and
// touches nothing when Source is no readable JPEG, with the reason in `problem` when given.
// A failed save throws PhotoError.
bool ResizeJpegFile(const QString &source, const QString &target, int width, QString *problem = nullptr);

} // namespace orvela
