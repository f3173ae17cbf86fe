// Windows opened over their owner, or the screen's middle, and always on the screen.
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace
{

// Where the window's centre should be; "neither" where keeping it on the screen moves it.
enum class Centre { Owner, Screen, Neither };

TEST(WindowPlacementTest, AWindowOpensOverItsShownOwnerOrTheScreensMiddleAndStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *what;
        std::optional<QRect> owner; // none: the window has no owner
        bool ownerShown;
        QSize size;
        Centre centre;
    } cases[] = {
        {"over a shown owner", QRect(150, 60, 600, 440), true, QSize(300, 200), Centre::Owner},
        {"owner still hidden", QRect(0, 0, 640, 480), false, QSize(300, 200), Centre::Screen},
        {"no owner", std::nullopt, false, QSize(300, 200), Centre::Screen},
        {"owner half off the screen", QRect(screen.right() - 100, screen.bottom() - 100, 600, 440), true,
         QSize(300, 200), Centre::Neither},
        {"larger than the screen", QRect(150, 60, 600, 440), true, screen.size() + QSize(400, 300), Centre::Neither},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        if (c.owner) {
            owner.setGeometry(*c.owner);
            if (c.ownerShown)
                owner.show();
        }
        QWidget window(c.owner ? &owner : nullptr, Qt::Window);
        window.resize(c.size);
        // As a window's show event calls it, with the window's frame known.
        window.show();
        orvela::centreOnOwner(window);
        const QRect placed = window.frameGeometry();
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        if (c.centre != Centre::Neither) {
            const QPointF expected = QRectF(c.centre == Centre::Owner ? owner.frameGeometry() : screen).center();
            EXPECT_NEAR(QRectF(placed).center().x(), expected.x(), 1);
            EXPECT_NEAR(QRectF(placed).center().y(), expected.y(), 1);
        }
    }
}

} // namespace
