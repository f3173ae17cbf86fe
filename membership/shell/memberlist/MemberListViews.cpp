/*
 * Shows one member model through two list views, banded records and cards, stacked so that one is
 * visible at a time. Both views use just the photo column as their model column, so one item
 * stands for a whole member. MemberDelegate paints the item, taking rectangles from the layout
 * functions and texts straight from the model. The banded view has a separate caption widget above
 * it that uses the same column geometry and is repainted when the view's width or a caption
 * changes. Clicks in either view leave as memberClicked with the row.
 */
#include "MemberListViews.h"

#include "ClientDataset.h"
#include "MemberBandLayout.h"
#include "MemberGridModel.h"

#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orvela::membership
{

// Record painting, size hints and captions all use this height; if one differed, texts would no
// longer fit their rows. A font height of 12 gives the minimum of 20, and one of 16 gives 22.
int memberLineHeight(const QFontMetrics &metrics)
{
    // Four lines make the photo band about as high as a passport photo is wide at 140 pixels.
    return std::max(metrics.height() + 6, 20);
}

namespace
{

// Draws nothing when the model has no readable photo for the row. Otherwise the picture is fitted
// to the box with its proportions kept and then centred: a 54 by 72 picture in a 132 by 76 box
// becomes 57 by 76 and starts 37 from the left.
void paintPhoto(QPainter *painter, const MemberGridModel &members, int row, const QRect &box)
{
    const auto photo = members.data(members.index(row, MemberGridModel::PhotoColumn), Qt::DecorationRole);
    if (!photo.canConvert<QPixmap>())
        return;
    const QPixmap picture = photo.value<QPixmap>().scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawPixmap(box.left() + (box.width() - picture.width()) / 2,
                        box.top() + (box.height() - picture.height()) / 2, picture);
}

// Wrapped text starts at the top of its box to use several lines; other text stays on one line and
// is cut with an ellipsis where the box ends.
void paintText(QPainter *painter, const QRect &box, const QString &text, bool wrap)
{
    const QFontMetrics metrics(painter->font());
    if (wrap) {
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        return;
    }
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, box.width()));
}

// Paints one member as a banded record or as a card.
class MemberDelegate : public QStyledItemDelegate
{
public:
    MemberDelegate(MemberGridModel *members, bool cards, QObject *parent)
        : QStyledItemDelegate(parent), m_members(members), m_cards(cards)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option is const, so a copy is stripped of text and icon, leaving the style only the
        // item's background to draw.
        QStyleOptionViewItem background = option;
        background.text.clear();
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : nullptr;
        if (style)
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, view);
        // The view uses the same painter for its other items, so pen and font must be restored at
        // the end.
        painter->save();
        const int line = memberLineHeight(option.fontMetrics);
        const MemberRecordGeometry geometry =
            m_cards ? cardGeometry(option.rect, line) : bandedRecordGeometry(option.rect, line);
        const bool selected = option.state & QStyle::State_Selected;
        // The style highlights a selected item only behind its item text, which a card has none of;
        // without this fill the highlighted text would stand on the plain background.
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        paintPhoto(painter, *m_members, index.row(), geometry.photo);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        for (const PlacedField &placed : geometry.fields) {
            const bool address = placed.field == QLatin1String("address");
            if (m_cards) {
                // The inner save and restore keep the bold font to the caption; the value after it
                // is drawn in the normal weight.
                QFont bold = painter->font();
                bold.setBold(true);
                painter->save();
                painter->setFont(bold);
                paintText(painter, placed.captionRect, captionOf(placed.field), false);
                painter->restore();
            }
            paintText(painter, placed.rect, m_members->textAt(index.row(), placed.field), address);
        }
        // Horizontal lines between records; a frame around each card.
        painter->setPen(option.palette.color(QPalette::Mid));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, so it is shrunk to stay inside the item.
        if (m_cards)
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        else
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    // The size does not depend on the row, which setUniformItemSizes relies on. A banded record
    // takes the full viewport width, or 800 when no view is given, and is 80 high at a line height
    // of 20.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int line = memberLineHeight(option.fontMetrics);
        if (m_cards)
            return cardSize(line);
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        return QSize(view ? view->viewport()->width() : 800, kBandedRecordLines * line);
    }

private:
    // Read from the model at each painting, so a changed caption needs no copy here. A field the
    // model does not list gives an empty caption.
    QString captionOf(const QString &field) const
    {
        return m_members->headerData(m_members->columnOfField(field), Qt::Horizontal).toString();
    }

    MemberGridModel *m_members;
    bool m_cards;
};

// Sets up either view. The delegate is a child of the view, because setItemDelegate does not take
// ownership.
QListView *memberView(const char *name, MemberGridModel *members, bool cards, QWidget *parent)
{
    auto *view = new QListView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(members);
    view->setModelColumn(MemberGridModel::PhotoColumn);
    view->setItemDelegate(new MemberDelegate(members, cards, view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformItemSizes(true);
    // Lays the items out again on every resize, so banded records follow the new width and cards
    // wrap into as many columns as fit.
    view->setResizeMode(QListView::Adjust);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->viewport()->setCursor(Qt::PointingHandCursor);
    if (cards) {
        view->setViewMode(QListView::IconMode);
        view->setFlow(QListView::LeftToRight);
        view->setWrapping(true);
        // Icon mode would otherwise let the user drag cards out of place.
        view->setMovement(QListView::Static);
        view->setSpacing(6);
    }
    return view;
}

} // namespace

// The column captions of the banded view in its three rows, over the view's own columns.
class MemberBandHeader : public QWidget
{
public:
    MemberBandHeader(MemberGridModel *members, QListView *view, QWidget *parent)
        : QWidget(parent), m_members(members), m_view(view)
    {
        setObjectName(QStringLiteral("cxGrid1DBBandedTableView1Header"));
        // Three lines for the three caption rows and 2 pixels extra. The height is taken from the
        // font once, at construction.
        setFixedHeight(3 * memberLineHeight(fontMetrics()) + 2);
        connect(members, &QAbstractItemModel::headerDataChanged, this, qOverload<>(&QWidget::update));
    }

    // The caption of each field and where it is drawn.
    QList<std::pair<QString, QRect>> captions() const
    {
        // The viewport's position is added to the view's own to get the parent's coordinates.
        // These match the header's because it starts at the parent's left edge. Using the
        // viewport's width leaves out a vertical scroll bar, so captions stay above their columns.
        const QRect area(m_view->viewport()->x() + m_view->x(), 0, m_view->viewport()->width(), height());
        QList<std::pair<QString, QRect>> placed;
        placed << std::pair{m_members->headerData(MemberGridModel::PhotoColumn, Qt::Horizontal).toString(),
                            bandedHeaderGeometry(area, memberLineHeight(fontMetrics())).photo};
        for (const PlacedField &field : bandedHeaderGeometry(area, memberLineHeight(fontMetrics())).fields)
            placed << std::pair{m_members->headerData(m_members->columnOfField(field.field), Qt::Horizontal).toString(),
                                field.rect};
        return placed;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::ButtonText));
        for (const auto &[caption, box] : captions())
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    }

private:
    MemberGridModel *m_members;
    QListView *m_view;
};

MemberListViews::MemberListViews(MemberGridModel *members, QWidget *parent)
    : QWidget(parent), m_members(members), m_levels(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("cxGrid1"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_levels);

    // Created without a parent; the stack takes ownership when the page is added.
    m_bandedLevel = new QWidget;
    auto *banded = new QVBoxLayout(m_bandedLevel);
    banded->setContentsMargins(0, 0, 0, 0);
    banded->setSpacing(0);
    // The view must exist before the header, which keeps a pointer to it for measuring the
    // columns.
    m_banded = memberView("cxGrid1DBBandedTableView1", members, false, m_bandedLevel);
    m_header = new MemberBandHeader(members, m_banded, m_bandedLevel);
    banded->addWidget(m_header);
    banded->addWidget(m_banded, 1);
    // The viewport is watched rather than the view, since a scroll bar appearing changes only the
    // viewport's width. The filter uses m_banded and m_header, so both are set before it is
    // installed.
    m_banded->viewport()->installEventFilter(this);
    m_levels->addWidget(m_bandedLevel);

    m_cards = memberView("cxGrid1DBCardView1", members, true, this);
    m_levels->addWidget(m_cards);

    // Both views show the same model without sorting or filtering in between, so the index row is
    // the member's row in either.
    for (QListView *view : {m_banded, m_cards})
        connect(view, &QListView::clicked, this, [this](const QModelIndex &index) { emit memberClicked(index.row()); });
}

// Switches whole pages, so the caption header comes and goes with the banded list. The banded page
// was added first and is therefore the one shown at the start.
void MemberListViews::showCards(bool cards)
{
    m_levels->setCurrentWidget(cards ? static_cast<QWidget *>(m_cards) : m_bandedLevel);
}

bool MemberListViews::cardsShown() const
{
    return m_levels->currentWidget() == m_cards;
}

// The event is only observed and passed on, so the viewport still handles its own resize.
bool MemberListViews::eventFilter(QObject *watched, QEvent *event)
{
    // The captions follow the records' columns when the view's width changes.
    if (watched == m_banded->viewport() && event->type() == QEvent::Resize)
        m_header->update();
    return QWidget::eventFilter(watched, event);
}

} // namespace orvela::membership
