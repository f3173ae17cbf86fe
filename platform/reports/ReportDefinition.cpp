/*
 * Supplies the paper choice, page measurements and by-name edits behind a report definition. Paper
 * is looked for in order: the default printer, the PAPERSIZE variable, the system file, then the
 * locale. Measurements ignore that choice and are always taken from A4, while pageLayout() gives
 * the device the chosen paper. setText() and setVisible() walk all bands, group headers and
 * footers included.
 */
#include "ReportDefinition.h"

#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPrinterInfo>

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
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new kind lacks a case.
    return {};
}

namespace
{

// A libpaper paper name ("letter", "a4", "legal"), as in PAPERSIZE or /etc/papersize.
QPageSize paperNamed(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("letter"))
        return QPageSize(QPageSize::Letter);
    if (key == QLatin1String("legal"))
        return QPageSize(QPageSize::Legal);
    if (key == QLatin1String("a4"))
        return QPageSize(QPageSize::A4);
    if (key == QLatin1String("a5"))
        return QPageSize(QPageSize::A5);
    // An invalid size tells the caller the name is unknown, so it can try the next source.
    return {};
}

QSizeF turned(const QSizeF &portrait, QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QPageSize systemDefaultPaper()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().isValid())
        return printer.defaultPageSize();
    QFile systemPaper(QStringLiteral("/etc/papersize"));
    // A file that cannot be opened counts as empty, which names no paper.
    const QByteArray file = systemPaper.open(QIODevice::ReadOnly) ? systemPaper.readAll() : QByteArray();
    return paperWithoutPrinter(qEnvironmentVariable("PAPERSIZE"), file, QLocale::system().measurementSystem());
}

} // namespace

QPageSize paperWithoutPrinter(const QString &papersizeVariable, const QByteArray &papersizeFile,
                              QLocale::MeasurementSystem measurement)
{
    QPageSize paper = paperNamed(papersizeVariable);
    if (paper.isValid())
        return paper;
    // Comment lines start with '#'; the first other line names the paper.
    for (const QByteArray &line : papersizeFile.split('\n'))
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith('#')) {
            // Only the first line that is neither blank nor a comment is tried. After "# paper"
            // and "b5", the name is unknown and the locale decides, even if "a4" follows.
            paper = paperNamed(QString::fromLatin1(line));
            break;
        }
    if (paper.isValid())
        return paper;
    return QPageSize(measurement == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

// The answer is fixed at the first call, so a default printer changed later is not noticed until
// the program restarts.
QPageSize defaultReportPaper()
{
    // Asking the print system is slow and every report definition wants it; it is asked once a run.
    static const QPageSize paper = systemDefaultPaper();
    return paper;
}

QSizeF PageSetup::paperSize() const
{
    // The chosen paper plays no part here; landscape swaps 210 x 297 mm into 297 x 210.
    return turned(QPageSize(QPageSize::A4).size(QPageSize::Millimeter), orientation);
}

qreal PageSetup::contentWidth() const
{
    return paperSize().width() - margins.left() - margins.right();
}

qreal PageSetup::columnWidth() const
{
    // At least one column, so the division below cannot be by zero. With 10 mm margins on portrait
    // A4, two columns and 5 mm spacing give (190 - 5) / 2 = 92.5 mm each.
    const int n = qMax(1, columns);
    return (contentWidth() - (n - 1) * columnSpacing) / n;
}

QPageLayout PageSetup::pageLayout() const
{
    // Bands are placed from the paper's corner, so the device keeps no margins of its own; full-page
    // mode keeps a printer from moving the origin to its printable area.
    QPageLayout layout(paper.isValid() ? paper : QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool ReportDefinition::setText(const QString &name, const QString &text)
{
    // The walk does not stop at the first match, because several elements may share a name and all
    // of them must change.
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
