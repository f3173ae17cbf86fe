/*
 * Turns a definition and its rows into a layout and hands that to the PDF writer, the printer or
 * the preview. Each output lays the report out afresh, so edits to the definition or rows show up
 * in the next one.
 */
#include "Report.h"

#include "ReportLayout.h"
#include "ReportPainter.h"

#include "Dialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace orvela
{

Report::Report(ReportDefinition definition, const RowSource &rows) : m_definition(std::move(definition)), m_rows(rows)
{
}

LaidOutReport Report::layout() const
{
    // Without a set date, two outputs of one report can carry different times.
    return layoutReport(m_definition, m_rows, m_printedAt.isValid() ? m_printedAt : QDateTime::currentDateTime());
}

bool Report::writePdf(const QString &path) const
{
    return writeReportPdf(layout(), path);
}

bool Report::print(QPrinter &printer) const
{
    return printReport(layout(), printer);
}

bool Report::printWithDialog(QWidget *parent) const
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        dialogs().warning(noPrinterMessage());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is built, so it opens with the report's orientation.
    printer.setPageOrientation(m_definition.page.orientation);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!print(printer)) {
        dialogs().error(printFailedMessage());
        return false;
    }
    return true;
}

QString noPrinterMessage()
{
    return QStringLiteral("설치된 프린터가 없습니다.\n프린터를 설치한 뒤 다시 출력하십시오.");
}

QString printFailedMessage()
{
    return QStringLiteral("인쇄하지 못했습니다.\n프린터가 켜져 있고 연결되어 있는지 확인하십시오.");
}

std::unique_ptr<QPrintPreviewDialog> Report::previewDialog(QWidget *parent) const
{
    // Shared ownership lets the layout outlive this call.
    return makePreviewDialog(std::make_shared<const LaidOutReport>(layout()), parent);
}

} // namespace orvela
