/*
 * Lays out, measures and paints a legend of colour swatches with labels that wraps to its width.
 * One function works out the entry rectangles, and both the height for a width and the painting
 * use it, so the space asked for matches what is drawn. New entries make the parent layout ask for
 * the size again. A separate function supplies the series colours that callers put into the
 * entries.
 */
#include "ChartLegend.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace orvela::membership
{

namespace
{
// Sizes in pixels. kSwatchGap separates a swatch from its label and also one row from the next.
constexpr int kSwatch = 10;
constexpr int kSwatchGap = 4;
constexpr int kEntryGap = 14;
constexpr int kMargin = 2;
} // namespace

ChartLegend::ChartLegend(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// updateGeometry has the layout ask for the new height; update repaints even when the size stays
// the same.
void ChartLegend::setEntries(const QList<Entry> &entries)
{
    m_entries = entries;
    updateGeometry();
    update();
}

int ChartLegend::entryWidth(const Entry &entry) const
{
    return kSwatch + kSwatchGap + fontMetrics().horizontalAdvance(entry.label);
}

int ChartLegend::rowHeight() const
{
    return std::max(kSwatch, fontMetrics().height());
}

// Entries run left to right and start a new row where the next one would not fit whole; each row
// is centred, as a chart's own legend is.
QList<QRect> ChartLegend::entryRects(int width) const
{
    QList<QRect> rects;
    QList<QRect> row;
    int x = kMargin;
    int y = kMargin;
    // At least 1, so a width smaller than the two margins still gives a usable row.
    const int usable = std::max(1, width - 2 * kMargin);
    const auto closeRow = [&] {
        // QRect::right() is one less than left plus width, hence the + 1. At width 200, entries 50
        // and 60 wide start at 2 and 66; used is 125 + 1 - 2 = 124 and the row moves right by (196
        // - 124) / 2 = 36.
        const int used = row.isEmpty() ? 0 : row.last().right() + 1 - kMargin;
        const int shift = std::max(0, (usable - used) / 2);
        for (QRect &rect : row)
            rects << rect.translated(shift, 0);
        row.clear();
    };
    for (const Entry &entry : m_entries) {
        const int w = entryWidth(entry);
        // The empty-row check gives an entry wider than the whole legend a row of its own instead
        // of closing an empty one; it then stays at the left margin, as the shift is never
        // negative.
        if (!row.isEmpty() && x + w > kMargin + usable) {
            closeRow();
            x = kMargin;
            y += rowHeight() + kSwatchGap;
        }
        row << QRect(x, y, w, rowHeight());
        x += w + kEntryGap;
    }
    // The last row has no following entry to close it, so without this call it would be lost.
    closeRow();
    return rects;
}

int ChartLegend::heightForWidth(int width) const
{
    const QList<QRect> rects = entryRects(width);
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1 + kMargin;
}

// Asks for the width that holds all entries in one row. A gap is counted after the last entry too,
// so the row fits with a little to spare.
QSize ChartLegend::sizeHint() const
{
    int width = 2 * kMargin;
    for (const Entry &entry : m_entries)
        width += entryWidth(entry) + kEntryGap;
    return {width, heightForWidth(width)};
}

// The widest single entry is the narrowest width at which no label is cut; the extra rows this
// needs come from heightForWidth.
QSize ChartLegend::minimumSizeHint() const
{
    int widest = 0;
    for (const Entry &entry : m_entries)
        widest = std::max(widest, entryWidth(entry));
    return {widest + 2 * kMargin, m_entries.isEmpty() ? 0 : rowHeight() + 2 * kMargin};
}

void ChartLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> rects = entryRects(width());
    for (int i = 0; i < rects.size(); ++i) {
        const QRect &rect = rects[i];
        const QRect swatch(rect.left(), rect.center().y() - kSwatch / 2, kSwatch, kSwatch);
        painter.setPen(m_entries[i].colour.darker(130));
        painter.setBrush(m_entries[i].colour);
        painter.drawRect(swatch);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect.adjusted(kSwatch + kSwatchGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_entries[i].label);
    }
}

QList<QColor> seriesColours(int count)
{
    // Hues far apart first, then darker and paler ones; no two alike within the first dozen,
    // which covers the twelve months and a decade of years with its total.
    static const QList<QColor> distinct = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
        QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
        QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf), QColor(0x0b, 0x2e, 0x59), QColor(0xff, 0xd7, 0x00)};
    QList<QColor> colours;
    for (int i = 0; i < count; ++i) {
        // Index 12 is the first past the list: 12 * 137 % 360 = 204 with value 220; index 13 gives
        // hue 341 with the darker value 150.
        if (i < distinct.size())
            colours << distinct[i];
        else // beyond the list, hues a golden angle apart
            colours << QColor::fromHsv((i * 137) % 360, 200, i % 2 ? 150 : 220);
    }
    return colours;
}

} // namespace orvela::membership
