// Real picture files written, converted and read back.
#include "PhotoFiles.h"
#include "JpegFile.h"
#include "PhotoError.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// A file that cannot be opened reads as empty, so a comparison with expected bytes fails instead
// of the test stopping.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because a fatal ASSERT needs it; such a failure leaves only this helper, not the
// calling test. The bytes are flushed when `file` goes out of scope.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns the path so that a call can stand directly as an argument. The single flat colour
// survives JPEG compression closely enough for near() to recognise it.
QString saveJpeg(const QString &path, int width, int height, QRgb colour = qRgb(30, 120, 200))
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "JPEG", 95));
    return path;
}

// JPEG is lossy, so colours are compared per channel within a tolerance instead of exactly.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST(ResizeJpegFile, KeepsProportionsAndCreatesTheFolder)
{
    QTemporaryDir dir;
    const QString source = saveJpeg(dir.filePath("big.jpg"), 600, 800);
    const QString target = dir.filePath("photos/small/150.jpg");
    ASSERT_TRUE(ResizeJpegFile(source, target, 150));
    // The format is detected from the file, so the .jpg name alone would not satisfy the check.
    QImageReader reader(target);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage small = reader.read();
    EXPECT_EQ(small.size(), QSize(150, 200));
    EXPECT_TRUE(near(small.pixel(75, 100), qRgb(30, 120, 200)));

    // 333 x 500 at width 100: 150.15 rounds to 150.
    ASSERT_TRUE(ResizeJpegFile(saveJpeg(dir.filePath("odd.jpg"), 333, 500), dir.filePath("odd100.jpg"), 100));
    EXPECT_EQ(QImage(dir.filePath("odd100.jpg")).size(), QSize(100, 150));
}

TEST(ResizeJpegFile, UnreadableSourcesLeaveTheTargetUntouched)
{
    QTemporaryDir dir;
    const QByteArray whole = readAll(saveJpeg(dir.filePath("whole.jpg"), 600, 800));
    writeAll(dir.filePath("truncated.jpg"), whole.left(whole.size() / 2));
    writeAll(dir.filePath("header-only.jpg"), whole.left(300));
    writeAll(dir.filePath("text.jpg"), "not a picture");
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::green);
    // Real PNG data under a .jpg name: it has to be refused by its first bytes, since the name
    // says JPEG.
    png.save(dir.filePath("png-named.jpg"), "PNG");

    const QString target = dir.filePath("target.jpg");
    const QByteArray earlier = "an earlier photo";
    // "missing.jpg" is never created, which covers the failure to open; the others open but fail
    // the completeness check.
    for (const char *name : {"truncated.jpg", "header-only.jpg", "text.jpg", "png-named.jpg", "missing.jpg"}) {
        // Rewritten for each source, so damage done by one case cannot hide or cause a failure in
        // the next.
        writeAll(target, earlier);
        QString problem;
        EXPECT_FALSE(ResizeJpegFile(dir.filePath(name), target, 150, &problem)) << name;
        EXPECT_TRUE(problem.contains("사진 파일을 읽을 수 없습니다")) << name << ": " << qPrintable(problem);
        EXPECT_EQ(readAll(target), earlier) << name;

        // A picture of known size goes in, so an assignment made despite the failure would show as
        // a changed size.
        QImage kept(1, 1, QImage::Format_RGB888);
        EXPECT_FALSE(LoadJpegToBitmap(kept, dir.path() + "/", name)) << name;
        EXPECT_EQ(kept.size(), QSize(1, 1)) << name;
    }
}

TEST(JpegFile, CompletenessCheckFollowsTheSegments)
{
    QTemporaryDir dir;
    const QByteArray whole = readAll(saveJpeg(dir.filePath("whole.jpg"), 40, 30));
    EXPECT_TRUE(isCompleteJpeg(whole));
    EXPECT_TRUE(isCompleteJpeg(whole + "trailing bytes some cameras add"));
    EXPECT_FALSE(isCompleteJpeg(whole.left(whole.size() - 2)));
    // Passes the length and start checks, but the end marker comes before any scan.
    EXPECT_FALSE(isCompleteJpeg(QByteArray("\xFF\xD8\xFF\xD9", 4)));
    // The length field of the segment is cut after its first byte, so the walk must stop before
    // reading past the end.
    EXPECT_FALSE(isCompleteJpeg(QByteArray("\xFF\xD8\xFF\xE0\x00", 5)));
    // An embedded end marker in a header segment (an Exif thumbnail) does not count.
    const QByteArray app1 = QByteArray("\xFF\xE1\x00\x06\xFF\xD9\xFF\xD9", 8);
    const QByteArray withThumbnail = whole.left(2) + app1 + whole.mid(2);
    EXPECT_TRUE(isCompleteJpeg(withThumbnail));
    // Only the embedded end markers are left now; a plain search for FF D9 would still find one
    // and accept the cut file.
    const QByteArray cutWithThumbnail = withThumbnail.left(withThumbnail.size() - 2);
    EXPECT_FALSE(isCompleteJpeg(cutWithThumbnail));
}

TEST(LoadAndSaveBitmap, FoldersAndFailures)
{
    QTemporaryDir dir;
    QImage bitmap(20, 10, QImage::Format_RGB888);
    bitmap.fill(qRgb(200, 40, 40));
    EXPECT_TRUE(SaveBitmapAsJpeg(bitmap, dir.filePath("a/b/"), "red.jpg", 100));
    EXPECT_TRUE(SaveBitmapAsJpeg(bitmap, dir.filePath("c"), "red.jpg", 100)) << "the folder without a closing /";
    EXPECT_TRUE(QFile::exists(dir.filePath("c/red.jpg")));

    QImage loaded;
    EXPECT_FALSE(LoadJpegToBitmap(loaded, dir.filePath("a/b/"), ""));
    ASSERT_TRUE(LoadJpegToBitmap(loaded, dir.filePath("a/b/"), "red.jpg"));
    EXPECT_EQ(loaded.size(), QSize(20, 10));
    EXPECT_TRUE(near(loaded.pixel(10, 5), qRgb(200, 40, 40)));

    // A file where the folder should be: the folder cannot be made and nothing is saved.
    writeAll(dir.filePath("blocked"), "a file");
    // A folder that cannot be made is reported by false, not by an exception.
    EXPECT_FALSE(SaveBitmapAsJpeg(bitmap, dir.filePath("blocked/inner"), "x.jpg", 100));
    // The target name is taken by a folder: the save itself fails and says so.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("d/taken.jpg")));
    // Here the folder exists and the write fails, which has to arrive as PhotoError.
    EXPECT_THROW(SaveBitmapAsJpeg(bitmap, dir.filePath("d"), "taken.jpg", 100), PhotoError);
}

TEST(ConvertToJpeg, BmpAndPngBecomeJpeg)
{
    QTemporaryDir dir;
    QImage bmp(30, 20, QImage::Format_RGB32);
    bmp.fill(qRgb(10, 200, 90));
    ASSERT_TRUE(bmp.save(dir.filePath("in.bmp"), "BMP"));
    BmpToJpegFile(dir.filePath("in.bmp"), dir.filePath("from-bmp.jpg"));
    QImageReader fromBmp(dir.filePath("from-bmp.jpg"));
    EXPECT_EQ(fromBmp.format(), "jpeg");
    const QImage bmpResult = fromBmp.read();
    EXPECT_EQ(bmpResult.size(), QSize(30, 20));
    EXPECT_TRUE(near(bmpResult.pixel(15, 10), qRgb(10, 200, 90), 3));

    QImage png(16, 16, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so a conversion that merely dropped the alpha
    // would turn the right half black, not white.
    png.fill(Qt::transparent);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 16; ++y)
            png.setPixel(x, y, qRgba(0, 0, 255, 255));
    ASSERT_TRUE(png.save(dir.filePath("in.png"), "PNG"));
    QString output;
    PngToJpegFile(dir.filePath("in.png"), dir.filePath("from-png.jpg"), output);
    EXPECT_EQ(output, dir.filePath("from-png.jpg"));
    const QImage pngResult(output, "JPEG");
    EXPECT_EQ(pngResult.size(), QSize(16, 16));
    // Columns 2 and 13 lie well away from the colour edge at column 8, where compression smears
    // the most; the default quality also calls for a wider tolerance than the BMP check.
    EXPECT_TRUE(near(pngResult.pixel(2, 8), qRgb(0, 0, 255), 12));
    EXPECT_TRUE(near(pngResult.pixel(13, 8), qRgb(255, 255, 255), 12)) << "transparent parts turn white";

    EXPECT_THROW(BmpToJpegFile(dir.filePath("missing.bmp"), dir.filePath("x.jpg")), PhotoError);
    // A valid BMP given as PNG must be refused while reading, before x.jpg is touched; the last
    // check relies on that.
    EXPECT_THROW(PngToJpegFile(dir.filePath("in.bmp"), dir.filePath("x.jpg"), output), PhotoError);
    // The source is readable, so this failure comes from the write: BmpToJpegFile does not create
    // folders, unlike SaveBitmapAsJpeg.
    EXPECT_THROW(BmpToJpegFile(dir.filePath("in.bmp"), dir.filePath("no folder/x.jpg")), PhotoError);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.jpg")));
}
