#include "ReportDefinition.h"

#include <QPageSize>

namespace orvela
{

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("title");
    case BandKind::PageHeader:
        return QStringLiteral("page header");
    case BandKind::ColumnHeader:
        return QStringLiteral("column header");
    case BandKind::GroupHeader:
        return QStringLiteral("group header");
    case BandKind::GroupFooter:
        return QStringLiteral("group footer");
    case BandKind::Detail:
        return QStringLiteral("detail");
    case BandKind::Summary:
        return QStringLiteral("summary");
    case BandKind::PageFooter:
        return QStringLiteral("page footer");
    }
    return {};
}

QSizeF PageSetup::paperSize() const
{
    const QSizeF portrait = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

qreal PageSetup::contentWidth() const
{
    return paperSize().width() - margins.left() - margins.right();
}

qreal PageSetup::columnWidth() const
{
    const int n = qMax(1, columns);
    return (contentWidth() - (n - 1) * columnSpacing) / n;
}

QPageLayout PageSetup::pageLayout() const
{
    // Bands are placed from the paper's corner, so the device keeps no margins of its own; full-page
    // mode keeps a printer from moving the origin to its printable area.
    QPageLayout layout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool ReportDefinition::setText(const QString &name, const QString &text)
{
    bool found = false;
    forEachBand([&](ReportBand &band) {
        for (ReportElement &e : band.elements)
            if (e.name == name) {
                e.text = text;
                found = true;
            }
    });
    return found;
}

bool ReportDefinition::setVisible(const QString &name, bool visible)
{
    bool found = false;
    forEachBand([&](ReportBand &band) {
        for (ReportElement &e : band.elements)
            if (e.name == name) {
                e.visible = visible;
                found = true;
            }
    });
    return found;
}

} // namespace orvela
