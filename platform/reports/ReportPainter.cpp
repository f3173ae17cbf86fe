/*
 * Draws laid-out pages on a paged device; PDF file, printer and preview all go through
 * paintReport(). Positions take two steps: reportToPaper() shrinks and centres the report on the
 * paper, then the device resolution turns millimetres into dots. PagePainter combines both steps
 * and draws one item at a time. The PDF and print functions set up the device's page layout before
 * painting, since the paper size is read from it.
 */
#include "ReportPainter.h"

#include "TextFitting.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTransform>
#include <algorithm>

namespace orvela
{

namespace
{

constexpr qreal millimetresPerInch = 25.4;

// The transform from reportToPaper() scales both directions alike, so its m11() serves as the
// scale for fonts and pens. At 300 dpi a millimetre is about 11.8 dots, or 5.9 when the report is
// halved.
class PagePainter
{
public:
    // toPaper takes report millimetres to paper millimetres.
    PagePainter(QPainter &painter, const LaidOutReport &report, qreal dotsPerMillimetre, const QTransform &toPaper)
        : m_painter(painter), m_families{report.latinFontFamily, report.fontFamily},
          m_scale(dotsPerMillimetre * toPaper.m11()), m_paperScale(toPaper.m11()),
          m_toDevice(toPaper * QTransform::fromScale(dotsPerMillimetre, dotsPerMillimetre))
    {
    }

    void paint(const PlacedItem &item)
    {
        switch (item.kind) {
        case PlacedKind::Text:
            paintText(item);
            break;
        case PlacedKind::Image:
            m_painter.drawImage(toDevice(item.rect), item.image);
            break;
        case PlacedKind::Line:
            m_painter.setPen(pen(item));
            // Drawn from corner to corner without normalising, so a line that rises to the right
            // keeps its slope.
            m_painter.drawLine(toDevice(item.rect.topLeft()), toDevice(item.rect.bottomRight()));
            break;
        case PlacedKind::Frame:
            m_painter.setPen(pen(item));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(toDevice(item.rect));
            break;
        }
    }

private:
    void paintText(const PlacedItem &item)
    {
        QFont font;
        font.setFamilies(m_families);
        // Only the paper scale is applied, because Qt turns points into dots itself: 9 pt on a
        // half-size report becomes 4.5 pt.
        font.setPointSizeF(item.font.pointSize * m_paperScale);
        font.setBold(item.font.bold);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        const QRectF box = toDevice(item.rect);
        // Measured on the device that is painted on, so the widths match what drawText() produces.
        // The size that comes back already includes the paper scale.
        const FittedText fitted =
            fitTextInBox(item.text, m_painter.font(), m_painter.device(), box.size(), item.wordWrap);
        font.setPointSizeF(fitted.pointSize);
        m_painter.setFont(font);
        // No word wrap flag is passed; the line breaks are already in the fitted text.
        m_painter.drawText(box, int(item.alignment), fitted.text);
    }

    QPen pen(const PlacedItem &item) const
    {
        QPen pen(Qt::black);
        // At least one dot wide, so a thin line on a coarse device does not fade: 0.3 mm at 2 dots
        // per millimetre would be 0.6.
        pen.setWidthF(qMax<qreal>(1, item.lineWidth * m_scale));
        return pen;
    }

    QPointF toDevice(const QPointF &mm) const { return m_toDevice.map(mm); }
    QRectF toDevice(const QRectF &mm) const { return QRectF(toDevice(mm.topLeft()), toDevice(mm.bottomRight())); }

    QPainter &m_painter;
    QStringList m_families;
    qreal m_scale;      // device dots per report millimetre
    qreal m_paperScale; // paper millimetres per report millimetre
    QTransform m_toDevice;
};

} // namespace

QTransform reportToPaper(const LaidOutReport &report, const QSizeF &paper)
{
    // What the page must hold: the page it was laid out on, and anything placed past it (a band
    // taller than a page), with the margin kept on the far sides.
    QSizeF needed = report.page.paperSize();
    for (const LaidOutPage &page : report.pages)
        for (const PlacedItem &item : page.items) {
            // A line's rectangle may run backwards, and its right and bottom would then not be its
            // far sides.
            const QRectF rect = item.rect.normalized();
            needed.setWidth(qMax(needed.width(), rect.right() + report.page.margins.right()));
            needed.setHeight(qMax(needed.height(), rect.bottom() + report.page.margins.bottom()));
        }
    // The 1.0 keeps a report from being enlarged on bigger paper. A report of 210 x 297 mm on
    // paper of 210 x 148.5 is halved, and is then moved 52.5 mm to the right.
    const qreal scale = std::min({1.0, paper.width() / needed.width(), paper.height() / needed.height()});
    // Centred across the paper, from its top edge down.
    const qreal left = qMax<qreal>(0, (paper.width() - needed.width() * scale) / 2);
    // Points are scaled first and shifted afterwards, so the shift is in paper millimetres.
    return QTransform::fromTranslate(left, 0).scale(scale, scale);
}

bool paintReport(const LaidOutReport &report, QPagedPaintDevice &device)
{
    // The full sheet including margins, as the report's positions count from the paper's corner.
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QTransform toPaper = reportToPaper(report, paper);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PagePainter pagePainter(painter, report, device.logicalDpiX() / millimetresPerInch, toPaper);
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        // The device starts on its first page, so a new one is asked for only between pages.
        if (i > 0)
            device.newPage();
        for (const PlacedItem &item : report.pages[i].items)
            pagePainter.paint(item);
    }
    return painter.end();
}

bool writeReportPdf(const LaidOutReport &report, const QString &path)
{
    QFile file(path);
    // Opening empties an existing file, so its old content is gone even if painting fails later.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // The inner block ends the writer's life before the file's error state is read.
        QPdfWriter writer(&file);
        writer.setTitle(report.documentName);
        writer.setCreator(QStringLiteral("Orvela"));
        writer.setPageLayout(report.page.pageLayout());
        if (!paintReport(report, writer))
            return false;
    }
    return file.error() == QFileDevice::NoError;
}

bool printReport(const LaidOutReport &report, QPrinter &printer)
{
    printer.setDocName(report.documentName);
    // The paper stays the printer's (as chosen in print setup); the report keeps its orientation
    // and is placed from the paper's corner, so the printer keeps no margins of its own.
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(report.page.orientation);
    // Full page mode comes before the margins: in standard mode QPageLayout refuses margins below
    // the printer's minimum, and the zeros would not be taken.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageLayout(layout);
    return paintReport(report, printer);
}

// The report must not be null, as it is read at once.
std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(std::shared_ptr<const LaidOutReport> report, QWidget *parent)
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(parent);
    dialog->setWindowTitle(report->documentName);
    // Only the starting paper. If the user picks another one in the preview, printReport() keeps
    // it and fits the report to it.
    dialog->printer()->setPageLayout(report->page.pageLayout());
    // The handler runs each time the preview is drawn again or printed. Its own shared pointer
    // keeps the report alive for that long.
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [report](QPrinter *printer) { printReport(*report, *printer); });
    return dialog;
}

} // namespace orvela
