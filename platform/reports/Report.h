#pragma once

#include "LaidOutReport.h"
#include "ReportDefinition.h"

#include <QDateTime>
#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace orvela
{

class RowSource;

// A report definition with its rows: what a screen keeps and prints, previews or saves.
//   Report report(memberListDefinition(), rows);
//   report.definition().setText("search", "검색기간 : ...");
//   report.previewDialog(this)->exec();
// The rows are read when the report is laid out, so they must outlive each call.
class Report
{
public:
    Report(ReportDefinition definition, const RowSource &rows);

    ReportDefinition &definition() { return m_definition; }
    const ReportDefinition &definition() const { return m_definition; }
    // The date print-date elements show; now when never set.
    void setPrintedAt(const QDateTime &when) { m_printedAt = when; }

    LaidOutReport layout() const;
    bool writePdf(const QString &path) const;
    // False when the printer could not be started (nothing was printed).
    bool print(QPrinter &printer) const;
    // Prints through the print dialog, where the user picks the printer, paper and copies. Says so
    // in a message and answers false when the machine has no printer or printing fails; false
    // without a message when the user cancels.
    bool printWithDialog(QWidget *parent = nullptr) const;
    // Lays the report out now; the dialog keeps that layout for as long as it lives.
    std::unique_ptr<QPrintPreviewDialog> previewDialog(QWidget *parent = nullptr) const;

private:
    ReportDefinition m_definition;
    const RowSource &m_rows;
    QDateTime m_printedAt;
};

// What printWithDialog says when the machine has no printer, and when printing fails.
QString noPrinterMessage();
QString printFailedMessage();

} // namespace orvela
