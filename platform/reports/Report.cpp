#include "Report.h"

#include "ReportLayout.h"
#include "ReportPainter.h"

#include <QPrintPreviewDialog>

namespace orvela
{

Report::Report(ReportDefinition definition, const RowSource &rows) : m_definition(std::move(definition)), m_rows(rows)
{
}

LaidOutReport Report::layout() const
{
    return layoutReport(m_definition, m_rows, m_printedAt.isValid() ? m_printedAt : QDateTime::currentDateTime());
}

bool Report::writePdf(const QString &path) const
{
    return writeReportPdf(layout(), path);
}

void Report::print(QPrinter &printer) const
{
    printReport(layout(), printer);
}

std::unique_ptr<QPrintPreviewDialog> Report::previewDialog(QWidget *parent) const
{
    return makePreviewDialog(std::make_shared<const LaidOutReport>(layout()), parent);
}

} // namespace orvela
