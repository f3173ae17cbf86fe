// The resampling arithmetic on small pictures whose expected pixels are worked out by hand.
#include "PhotoResampling.h"

#include <gtest/gtest.h>

using namespace orvela;

namespace
{

QImage picture(int width, int height, QRgb fill = qRgb(0, 0, 0))
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(fill);
    return image;
}

} // namespace

TEST(RoundHalfAway, RoundsHalvesAwayFromZero)
{
    const struct {
        double x;
        int expected;
    } cases[] = {
        {2.5, 3}, {2.49, 2},    {0.0, 0},   {0.5, 1},   {0.49999, 0},
        {1.5, 2}, {254.5, 255}, {42.0, 42}, {-2.5, -3}, {-2.49, -2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

TEST(ShrinkBitmap, BoundaryPixelsCountForBothBoxes)
{
    // 300 x 400 to 150 x 200: boxes of 2, the end of one box is the start of the next, so box
    // (0,0) covers source 0..2 x 0..2 and box (1,1) covers 2..4 x 2..4: the lone bright pixel at
    // (2,2) lies in four boxes, 255 / 9 = 28.3 in each.
    QImage source = picture(300, 400);
    source.setPixel(2, 2, qRgb(255, 90, 9));
    QImage target;
    ShrinkBitmap(source, target, 150, 200);
    ASSERT_EQ(target.size(), QSize(150, 200));
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        EXPECT_EQ(target.pixel(p), qRgb(28, 10, 1)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(2, 0), QPoint(0, 2), QPoint(2, 2)})
        EXPECT_EQ(target.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
}

TEST(ShrinkBitmap, MeansAreRoundedAndTheLastBoxEndsAtTheEdge)
{
    // red = x mod 256, green = y mod 256, blue = a checkerboard of 0 and 255.
    QImage source = picture(300, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x)
            source.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 2 ? 255 : 0));
    QImage target;
    ShrinkBitmap(source, target, 150, 200);
    const struct {
        QPoint at;
        QRgb expected;
    } cases[] = {
        // 3 x 3 boxes: means of 0,1,2 and 4 of 9 checker squares lit (1020 / 9 = 113.3).
        {QPoint(0, 0), qRgb(1, 1, 113)},
        {QPoint(10, 20), qRgb(21, 41, 113)},
        // The last box is cut at the edge: columns 298..299 (42, 43 after mod 256) and rows
        // 398..399 (142, 143), 2 x 2 pixels: each mean is a half and rounds up.
        {QPoint(149, 199), qRgb(43, 143, 128)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(target.pixel(c.at), c.expected) << c.at.x() << "," << c.at.y();
}

TEST(ShrinkBitmap, UnevenBoxesStayInsideThePicture)
{
    // 640 / 150 in single precision adds up to 639.9996 at the last box, which rounds to column
    // 640: one past the end, where the next row's first pixel (white here) lies in memory.
    QImage source = picture(640, 20, qRgb(50, 50, 50));
    for (int y = 0; y < 20; ++y)
        source.setPixel(0, y, qRgb(255, 255, 255));
    QImage target;
    ShrinkBitmap(source, target, 150, 5);
    ASSERT_EQ(target.size(), QSize(150, 5));
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(target.pixel(149, y), qRgb(50, 50, 50)) << "row " << y;

    ShrinkBitmap(source, target, 0, 5);
    EXPECT_TRUE(target.isNull());
}

TEST(ResampleBitmap, EqualSizesCopyThePicture)
{
    QImage source(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(x * 60, y * 70, 200 - x - y));
    QImage target = picture(4, 3, qRgb(1, 2, 3));
    ResampleBitmap(source, target);
    EXPECT_EQ(target.format(), QImage::Format_RGB888);
    EXPECT_EQ(target, source.convertToFormat(QImage::Format_RGB888));
}

TEST(ResampleBitmap, FixedPointWeightsAsWorkedOutByHand)
{
    // 2 x 1 to 3 x 1: step 65536 / 3 = 21845; x = 1 weighs the right pixel 21845 / 65536, giving
    // 255 * 21845 >> 16 = 84; x = 2 weighs it 43690 plus 1 from the lower row: 170.
    QImage source = picture(2, 1);
    source.setPixel(1, 0, qRgb(255, 255, 255));
    QImage target = picture(3, 1);
    ResampleBitmap(source, target);
    EXPECT_EQ(qRed(target.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(target.pixel(1, 0)), 84);
    EXPECT_EQ(qRed(target.pixel(2, 0)), 170);
}

TEST(ResampleBitmap, OnePixelWideSourceStretchesWithoutReadingPastIt)
{
    QImage source = picture(1, 2);
    source.setPixel(0, 0, qRgb(10, 20, 30));
    source.setPixel(0, 1, qRgb(10, 20, 30));
    QImage target = picture(5, 4, qRgb(255, 255, 255));
    ResampleBitmap(source, target);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(target.pixel(x, y), qRgb(10, 20, 30)) << x << "," << y;
}
