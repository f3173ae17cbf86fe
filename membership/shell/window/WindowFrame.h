#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

namespace orvela::membership
{

// How wide the grip along a frameless window's sides is, in pixels.
inline constexpr int kFrameGripWidth = 5;

// The window sides a point lies on, within `grip` pixels of the edge of a window of `size`: the
// edges to resize from (a corner gives two). No edges for a point inside.
Qt::Edges frameEdgesAt(const QSize &size, const QPoint &point, int grip = kFrameGripWidth);

// The cursor that shows the resize direction for these edges (the arrow for none).
Qt::CursorShape frameCursorFor(Qt::Edges edges);

} // namespace orvela::membership
