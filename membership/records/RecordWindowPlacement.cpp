#include "RecordWindowPlacement.h"

#include "WindowPlacement.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace orvela::membership
{

namespace
{

// Placed as the window is shown by the program, once its size is known and before the window
// system draws it anywhere else.
class PlacementOnOpen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
                centreOnOwner(*window);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void placeOverOwnerOnOpen(QWidget &window)
{
    window.installEventFilter(new PlacementOnOpen(&window));
}

} // namespace orvela::membership
