#pragma once

#include <QString>

class QAbstractItemModel;
class QWidget;

namespace orvela
{
class Report;
}

// What the member-record lists share when their rows leave the program: the export right, the
// workbook export with an honest report of how it went, and the grid print.

namespace orvela::membership
{

// Asks the export right ("내보내기"); a refusal is shown and answers false.
bool exportRightGranted();

// The grid to a workbook the user names. The completion message only when a file was written; a
// file that could not be written is reported as a failure, a cancelled dialog says nothing.
void exportListToWorkbook(QAbstractItemModel *grid, const QString &title);

// A finished report through the main window's preview (a hook tests replace), else the print preview.
void previewReport(orvela::Report &report, QWidget *parent);

// The grid as a printed list (A4, fitted to the width) through the main window's preview.
void previewListPrint(const QAbstractItemModel &grid, const QString &title, QWidget *parent);

} // namespace orvela::membership
