#pragma once

class QWidget;

namespace orvela
{

// Puts a window's centre on its owner's centre, or on the screen's when it has no owner on show,
// and keeps it on the screen: a window larger than the screen's free area is made to fit when it
// can be resized. Call it as the window is shown, once its size is known; the window system would
// otherwise put a window with no placement of its own at the screen's corner.
void centreOnOwner(QWidget &window);

} // namespace orvela
