#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

namespace orvela::membership
{

// A chart's legend that wraps onto as many rows as its width needs. A chart's own legend keeps
// to one row or column and cuts off what does not fit, which loses the last entries (the running
// total, say) on a small screen.
class ChartLegend : public QWidget
{
    Q_OBJECT
public:
    struct Entry {
        QString label;
        QColor colour;
    };

    explicit ChartLegend(QWidget *parent = nullptr);

    void setEntries(const QList<Entry> &entries);
    const QList<Entry> &entries() const { return m_entries; }
    // Where each entry is drawn at the given width, in entry order.
    QList<QRect> entryRects(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int entryWidth(const Entry &entry) const;
    int rowHeight() const;

    QList<Entry> m_entries;
};

// A colour for each of count series, every one unlike the others, so a series is never read as
// another one.
QList<QColor> seriesColours(int count);

} // namespace orvela::membership
