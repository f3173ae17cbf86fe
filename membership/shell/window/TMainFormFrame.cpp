// The main window's frame: no window-manager frame, the program's own caption bar moves and
// maximises it, and the thin border around it resizes it, both through the window system.
#include "TMainForm.h"

#include "WindowFrame.h"

#include <QMouseEvent>
#include <QWindow>

namespace orvela::membership
{

void TMainForm::CreateParams()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The border the sides are gripped by; the window itself sees the mouse there.
    setContentsMargins(kFrameGripWidth, kFrameGripWidth, kFrameGripWidth, kFrameGripWidth);
    setMouseTracking(true);
}

void TMainForm::toggleMaximised()
{
    if (isMaximized())
        setWindowState(windowState() & ~Qt::WindowMaximized);
    else
        placeMaximised();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->objectName() != QLatin1String("Panel9"))
        return QMainWindow::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        toggleMaximised();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && windowHandle()) {
        // The window system moves the window (and snaps or restores it) as its own title bar would.
        windowHandle()->startSystemMove();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = isMaximized() ? Qt::Edges() : frameEdgesAt(size(), event->position().toPoint());
    if (event->button() == Qt::LeftButton && edges && windowHandle() && windowHandle()->startSystemResize(edges)) {
        event->accept();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void TMainForm::mouseMoveEvent(QMouseEvent *event)
{
    const Qt::Edges edges = isMaximized() ? Qt::Edges() : frameEdgesAt(size(), event->position().toPoint());
    setCursor(frameCursorFor(edges));
    QMainWindow::mouseMoveEvent(event);
}

} // namespace orvela::membership
