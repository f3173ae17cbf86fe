#include "WindowPlacement.h"

#include <QApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace orvela
{

namespace
{

QMargins marginsOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The window system's frame around the window. Until a window is first shown its frame is not
// known, so it is taken to be like that of another framed window on show (Qt guesses the same way
// when it places a dialog), or an ordinary caption bar and border when there is none.
QMargins frameOf(const QWidget &window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QMargins own = marginsOf(window);
    if (window.isVisible() && !own.isNull())
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || other->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QMargins margins = marginsOf(*other);
        if (margins.top() > 0)
            return margins;
    }
    return {4, 30, 4, 4};
}

} // namespace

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

    const QMargins margins = frameOf(window);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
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
    // Placed by its inside, which is where the window system puts it whether or not it has drawn
    // the frame around it yet.
    window.setGeometry(QRect(topLeft + QPoint(margins.left(), margins.top()), window.size()));
}

} // namespace orvela
