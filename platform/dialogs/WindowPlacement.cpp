#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace orvela
{

void centreOnOwner(QWidget &window)
{
    const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    // An owner still hidden (a main window behind its login) has no place to centre on.
    if (owner && !owner->isVisible())
        owner = nullptr;
    QScreen *screen = owner ? owner->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect target = owner ? owner->frameGeometry() : area;
    if (target.isEmpty())
        return;

    // Before the window is first shown Qt reports its frame a pixel smaller than the window.
    const QSize frame = (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0));
    if (!area.isEmpty()) {
        const QSize fitted = window.size().boundedTo(area.size() - frame).expandedTo(window.minimumSize());
        if (fitted != window.size())
            window.resize(fitted);
    }
    const QSize size = window.size() + frame;
    QPoint topLeft =
        target.topLeft() + QPoint((target.width() - size.width()) / 2, (target.height() - size.height()) / 2);
    if (!area.isEmpty()) {
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    window.move(topLeft);
}

} // namespace orvela
