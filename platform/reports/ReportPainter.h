#pragma once

#include "LaidOutReport.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace orvela
{

// Paints every page on a paged device (a PDF writer, a printer) on the device's paper, shrunk
// where the paper is smaller than the report. False when painting on the device could not start.
bool paintReport(const LaidOutReport &report, QPagedPaintDevice &device);

// Writes the report as a PDF file with its fonts embedded. False when the file cannot be written.
bool writeReportPdf(const LaidOutReport &report, const QString &path);

// Sends the report to a printer, on the printer's paper in the report's orientation. False when
// the printer could not be started.
bool printReport(const LaidOutReport &report, QPrinter &printer);

// A print preview of the report, configured but not shown; the caller calls exec() or show().
std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(std::shared_ptr<const LaidOutReport> report,
                                                       QWidget *parent = nullptr);

} // namespace orvela
