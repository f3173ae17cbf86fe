/*
 * Scales pictures in two ways, both working on 24-bit RGB copies of the source. ResampleBitmap
 * takes its output size from the target passed in and blends four neighbouring pixels with 16.16
 * fixed-point weights. ShrinkBitmap takes the size as arguments, works out the source range of
 * every target column and row once, and averages the pixels where the two ranges cross.
 */
#include "PhotoResampling.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace orvela
{

namespace
{

constexpr qint64 kOne = 65536; // 1.0 in 16.16 fixed point
constexpr int kChannels = 3;   // 24-bit pictures: three bytes per pixel

// a * b / c with a 64-bit product, rounded; the operands here are never negative.
qint64 mulDivRounded(qint64 a, qint64 b, qint64 c)
{
    return (a * b + c / 2) / c;
}

// First and last source index of each box along one axis.
struct Box {
    // Both ends are inclusive, so a box holds last - first + 1 pixels.
    int first;
    int last;
};

// Each box starts at the unrounded end of the one before. For 300 pixels into 150 the boxes are
// 0..2, 2..4 and so on, and the last, which would end at 300, is cut to 298..299.
QList<Box> boxesAlong(int sourceLength, int targetLength)
{
    const float boxLength = float(sourceLength) / float(targetLength);
    const float end = float(sourceLength - 1);
    QList<Box> boxes;
    boxes.reserve(targetLength);
    float from = 0;
    for (int i = 0; i < targetLength; ++i) {
        float to = from + boxLength;
        if (to >= float(sourceLength))
            to = end;
        // Single-precision sums can stop just short of the length and round onto it, one past
        // the last pixel: keep every index inside the picture.
        const int first = std::clamp(RoundHalfAway(from), 0, sourceLength - 1);
        // With `first` as the lower bound a box holds at least one pixel, so the mean in
        // ShrinkBitmap never divides by zero.
        const int last = std::clamp(RoundHalfAway(to), first, sourceLength - 1);
        boxes.append(Box{first, last});
        from = to;
    }
    return boxes;
}

} // namespace

int RoundHalfAway(double x)
{
    // Negative values are mirrored, because floor(x + 0.5) alone would take -2.5 to -2 instead of
    // -3.
    return x < 0 ? -int(std::floor(-x + 0.5)) : int(std::floor(x + 0.5));
}

void ResampleBitmap(const QImage &sourcePicture, QImage &target)
{
    // Taken before `target` is replaced, so source and target may be the same image.
    const QImage source = sourcePicture.convertToFormat(QImage::Format_RGB888);
    const int targetWidth = target.width();
    const int targetHeight = target.height();
    if (source.size() == target.size()) {
        target = source;
        return;
    }
    target = QImage(targetWidth, targetHeight, QImage::Format_RGB888);
    if (target.isNull())
        return;
    if (source.isNull()) {
        target.fill(Qt::black);
        return;
    }

    const int lastRow = source.height() - 1;
    const int lastColumn = source.width() - 1;
    // The step spans the gaps between pixels, one fewer than the pixels. From 2 to 3 columns it is
    // 65536 / 3 = 21845, giving the positions 0, 21845 and 43690.
    const qint64 xStep = mulDivRounded(source.width() - 1, kOne, targetWidth);
    const qint64 yStep = mulDivRounded(source.height() - 1, kOne, targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
        const qint64 sy = y * yStep;
        // The upper bits of the position are the row, the low 16 bits the fraction of the way to
        // the next row.
        const int upperRow = int(sy >> 16);
        const int lowerRow = upperRow >= lastRow ? upperRow : upperRow + 1;
        const qint64 fy = sy & 0xFFFF;
        const uchar *upper = source.constScanLine(std::min(upperRow, lastRow));
        const uchar *lower = source.constScanLine(std::min(lowerRow, lastRow));
        uchar *out = target.scanLine(y);
        for (int x = 0; x < targetWidth; ++x) {
            const qint64 sx = x * xStep;
            const int left = std::min(int(sx >> 16), lastColumn);
            // A one-pixel-wide picture has no right neighbour; its weight is 0 there anyway.
            const int right = std::min(left + 1, lastColumn);
            const qint64 fx = sx & 0xFFFF;
            // The rows weigh kOne - fy and fy + 1, and each is split between left and right by
            // `fx`. The four weights thus add up to 65537. The extra one offsets the truncating
            // shift below: a flat area of 255 sums to 255 * 65537, which shifts back to 255.
            const qint64 e = mulDivRounded(fx, kOne - fy, kOne);
            const qint64 f = mulDivRounded(fx, fy + 1, kOne);
            const qint64 upperLeft = (kOne - fy) - e;
            const qint64 upperRight = e;
            const qint64 lowerLeft = (fy + 1) - f;
            const qint64 lowerRight = f;
            for (int c = 0; c < kChannels; ++c) {
                const qint64 sum = upper[left * kChannels + c] * upperLeft + upper[right * kChannels + c] * upperRight +
                                   lower[left * kChannels + c] * lowerLeft + lower[right * kChannels + c] * lowerRight;
                out[x * kChannels + c] = uchar(std::min<qint64>(sum >> 16, 255));
            }
        }
    }
}

void ShrinkBitmap(const QImage &sourcePicture, QImage &target, int width, int height)
{
    if (width <= 0 || height <= 0 || sourcePicture.isNull()) {
        target = QImage();
        return;
    }
    const QImage source = sourcePicture.convertToFormat(QImage::Format_RGB888);
    target = QImage(width, height, QImage::Format_RGB888);
    const QList<Box> rows = boxesAlong(source.height(), height);
    const QList<Box> columns = boxesAlong(source.width(), width);
    for (int ty = 0; ty < height; ++ty) {
        const Box &rowBox = rows[ty];
        uchar *out = target.scanLine(ty);
        for (int tx = 0; tx < width; ++tx) {
            const Box &columnBox = columns[tx];
            qint64 sums[kChannels] = {0, 0, 0};
            for (int sy = rowBox.first; sy <= rowBox.last; ++sy) {
                const uchar *in = source.constScanLine(sy);
                for (int sx = columnBox.first; sx <= columnBox.last; ++sx) {
                    for (int c = 0; c < kChannels; ++c)
                        sums[c] += in[sx * kChannels + c];
                }
            }
            // Multiplied as double, so the pixel count of a very large box cannot overflow an int.
            // The mean of bytes stays within 0..255, so the rounded result fits a byte: two pixels
            // of 0 and two of 255 give 127.5, stored as 128.
            const double count = double(rowBox.last - rowBox.first + 1) * (columnBox.last - columnBox.first + 1);
            for (int c = 0; c < kChannels; ++c)
                out[tx * kChannels + c] = uchar(RoundHalfAway(double(sums[c]) / count));
        }
    }
}

} // namespace orvela
