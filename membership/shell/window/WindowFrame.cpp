/*
 * Turns a pointer position into the window sides to resize, and such sides into a matching cursor;
 * neither function keeps state.
 */
#include "WindowFrame.h"

namespace orvela::membership
{

Qt::Edges frameEdgesAt(const QSize &size, const QPoint &point, int grip)
{
    Qt::Edges edges;
    if (point.x() < 0 || point.y() < 0 || point.x() >= size.width() || point.y() >= size.height())
        return edges;
    if (point.x() < grip)
        edges |= Qt::LeftEdge;
    // At width 100 and grip 5, x from 95 to 99 counts as right; a window narrower than 10 can give
    // left and right together.
    if (point.x() >= size.width() - grip)
        edges |= Qt::RightEdge;
    if (point.y() < grip)
        edges |= Qt::TopEdge;
    if (point.y() >= size.height() - grip)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape frameCursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // "\" for top-left and bottom-right, "/" for the other two corners.
        const bool topLeftOrBottomRight = bool(edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        // Top-right has the top edge but not the left, so the two tests differ and it gets the "/"
        // cursor.
        return topLeftOrBottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace orvela::membership
