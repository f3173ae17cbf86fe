#include "ReportPainter.h"

#include "TextFitting.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace orvela
{

namespace
{

constexpr qreal millimetresPerInch = 25.4;

class PagePainter
{
public:
    PagePainter(QPainter &painter, const LaidOutReport &report, qreal dotsPerMillimetre)
        : m_painter(painter), m_families{report.latinFontFamily, report.fontFamily}, m_scale(dotsPerMillimetre)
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
        font.setPointSizeF(item.font.pointSize);
        font.setBold(item.font.bold);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        const QRectF box = toDevice(item.rect);
        m_painter.drawText(box, int(item.alignment),
                           fitTextToBox(item.text, m_painter.font(), m_painter.device(), box.size(), item.wordWrap));
    }

    QPen pen(const PlacedItem &item) const
    {
        QPen pen(Qt::black);
        pen.setWidthF(qMax<qreal>(1, item.lineWidth * m_scale));
        return pen;
    }

    QPointF toDevice(const QPointF &mm) const { return mm * m_scale; }
    QRectF toDevice(const QRectF &mm) const { return QRectF(toDevice(mm.topLeft()), toDevice(mm.bottomRight())); }

    QPainter &m_painter;
    QStringList m_families;
    qreal m_scale;
};

} // namespace

void paintReport(const LaidOutReport &report, QPagedPaintDevice &device)
{
    device.setPageLayout(report.page.pageLayout());
    QPainter painter(&device);
    PagePainter pagePainter(painter, report, device.logicalDpiX() / millimetresPerInch);
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        for (const PlacedItem &item : report.pages[i].items)
            pagePainter.paint(item);
    }
}

bool writeReportPdf(const LaidOutReport &report, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.documentName);
        writer.setCreator(QStringLiteral("Orvela"));
        paintReport(report, writer);
    }
    return file.error() == QFileDevice::NoError;
}

void printReport(const LaidOutReport &report, QPrinter &printer)
{
    printer.setDocName(report.documentName);
    paintReport(report, printer);
}

std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(std::shared_ptr<const LaidOutReport> report, QWidget *parent)
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(parent);
    dialog->setWindowTitle(report->documentName);
    dialog->printer()->setPageLayout(report->page.pageLayout());
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [report](QPrinter *printer) { printReport(*report, *printer); });
    return dialog;
}

} // namespace orvela
