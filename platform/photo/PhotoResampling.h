#pragma once

#include <QImage>

namespace orvela
{

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3, 2.49 gives 2, -2.5 gives -3.
int RoundHalfAway(double x);

// Bilinear resampling of Source into Target's size, in 16.16 fixed point; Target becomes a 24-bit
// picture. Equal sizes copy the picture unchanged. An empty Target stays empty.
void ResampleBitmap(const QImage &source, QImage &target);

// Box-filter reduction of Source to a 24-bit Target of width x height: each target pixel is the
// rounded mean of the source pixels of its box, and a source pixel on the boundary between two
// boxes counts for both. A size of 0 or less, or an empty Source, gives an empty Target.
void ShrinkBitmap(const QImage &source, QImage &target, int width, int height);

} // namespace orvela
