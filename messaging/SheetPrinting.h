#pragma once

#include <QList>
#include <QStringList>

class QPrinter;

namespace orvela::messaging
{

// Draws cells as a ruled table across as many pages as they need, with column letters and row
// numbers; firstRow and firstColumn are the sheet positions of rows[0][0] (for the headings).
void printSheetCells(QPrinter &printer, const QList<QStringList> &rows, int firstRow, int firstColumn);

} // namespace orvela::messaging
