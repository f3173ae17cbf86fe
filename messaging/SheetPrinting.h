#pragma once

#include "CellLook.h"

#include <QList>
#include <QStringList>
#include <functional>

class QPrinter;

namespace orvela::messaging
{

struct SheetPrintOptions {
    bool antialiasing = true;
    // The look of the cell at a sheet position; plain cells when not given.
    std::function<CellLook(int sheetRow, int sheetColumn)> look;
};

// Draws cells as a ruled table across as many pages as they need, with column letters and row
// numbers; firstRow and firstColumn are the sheet positions of rows[0][0] (for the headings).
void printSheetCells(QPrinter &printer, const QList<QStringList> &rows, int firstRow, int firstColumn,
                     const SheetPrintOptions &options = {});

} // namespace orvela::messaging
