// The main window's own frame: no window-manager frame, the caption bar maximises and restores on
// a double click, and the thin border tells which sides a press resizes.
#include "ShellTestBase.h"

#include "WindowFrame.h"

#include <QTest>

namespace orvela::membership::testing
{
namespace
{

TEST(WindowFrame, EdgesUnderThePointer)
{
    const QSize size(800, 600);
    const struct {
        QPoint point;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    } cases[] = {
        {{400, 300}, {}, Qt::ArrowCursor},
        {{0, 300}, Qt::LeftEdge, Qt::SizeHorCursor},
        {{4, 300}, Qt::LeftEdge, Qt::SizeHorCursor},
        {{5, 300}, {}, Qt::ArrowCursor},
        {{799, 300}, Qt::RightEdge, Qt::SizeHorCursor},
        {{400, 0}, Qt::TopEdge, Qt::SizeVerCursor},
        {{400, 597}, Qt::BottomEdge, Qt::SizeVerCursor},
        {{2, 2}, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
        {{797, 598}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {{797, 1}, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
        {{1, 598}, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
        {{-1, 300}, {}, Qt::ArrowCursor},
        {{800, 300}, {}, Qt::ArrowCursor},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(frameEdgesAt(size, c.point), c.edges) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(frameCursorFor(frameEdgesAt(size, c.point)), c.cursor) << c.point.x() << "," << c.point.y();
    }
}

class MainWindowFrameTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_frame")); }
    static void TearDownTestSuite() { stopService(); }
};

TEST_F(MainWindowFrameTest, OnlyTheProgramsOwnCaptionBarWhichMaximisesAndRestoresOnDoubleClick)
{
    makeMainForm();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    // A border to grip the sides by stays around the content.
    EXPECT_EQ(form->contentsMargins(), QMargins(kFrameGripWidth, kFrameGripWidth, kFrameGripWidth, kFrameGripWidth));

    // Not shown: the first showing would run the whole start-up.
    form->setGeometry(100, 100, 900, 700);
    auto *caption = form->findChild<QWidget *>(QStringLiteral("Panel9"));
    ASSERT_NE(caption, nullptr);
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(caption->width() / 2, caption->height() / 2));
    EXPECT_TRUE(form->isMaximized());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("cxImage43"))->isHidden());
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("cxImage45"))->isHidden());
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(caption->width() / 2, caption->height() / 2));
    EXPECT_FALSE(form->isMaximized());
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("cxImage43"))->isHidden());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("cxImage45"))->isHidden());
}

} // namespace
} // namespace orvela::membership::testing
