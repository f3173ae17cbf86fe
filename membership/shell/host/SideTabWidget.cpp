/*
 * Replaces the tab bar of a QTabWidget with one that sizes and paints side tabs for level text.
 * The size hint swaps the measures Qt gives for a tab standing on end, and the paint step draws
 * the caption itself, so the two must agree on the padding.
 */
#include "SideTabWidget.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <algorithm>

namespace orvela::membership
{

namespace
{

constexpr int kCaptionPadding = 10;

class LevelCaptionTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    // As wide as the caption and as high as a line, where a side tab would be the other way round.
    QSize tabSizeHint(int index) const override
    {
        // For a 24x90 base hint, an 80-pixel caption and a 15-pixel font this gives 100x27: 80 + 2
        // * 10 wide, 15 + 12 high.
        const QSize onEnd = QTabBar::tabSizeHint(index);
        const int captionWidth = fontMetrics().horizontalAdvance(tabText(index)) + 2 * kCaptionPadding;
        return {std::max(onEnd.height(), captionWidth), std::max(onEnd.width(), fontMetrics().height() + 12)};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            QStyleOptionTab tab;
            initStyleOption(&tab, i);
            // Only the shape comes from the style; its label element would turn the text on end.
            painter.drawControl(QStyle::CE_TabBarTabShape, tab);
            painter.drawItemText(tab.rect.adjusted(kCaptionPadding, 0, -kCaptionPadding / 2, 0),
                                 Qt::AlignLeft | Qt::AlignVCenter, tab.palette, isTabEnabled(i), tabText(i),
                                 QPalette::WindowText);
        }
    }
};

} // namespace

SideTabWidget::SideTabWidget(QWidget *parent) : QTabWidget(parent)
{
    // QTabWidget accepts its own bar only before any page is added.
    auto *bar = new LevelCaptionTabBar(this);
    bar->setElideMode(Qt::ElideNone);
    bar->setUsesScrollButtons(false);
    setTabBar(bar);
    setTabPosition(QTabWidget::West);
}

} // namespace orvela::membership
