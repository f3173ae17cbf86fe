#pragma once

#include "GridTable.h"

#include <QString>

namespace orvela
{

struct GridWorkbookOptions {
    // Widen each column to its longest header or value.
    bool fitColumns = true;
};

// Writes the grid export's workbook: one sheet named after the title without "/"; row 1 grey
// (#808080) with the title in B1 (Times New Roman, 22, bold); the header in row 2 (light grey
// #D9D9D9, bold); the data from row 3 on, as text cells with the text number format; thin black
// borders around every cell of the header and data rows (A2 to the last column of the last row).
// Throws WorkbookError when the file cannot be written.
void writeGridWorkbook(const QString &path, const QString &title, const GridTable &table,
                       const GridWorkbookOptions &options = {});

} // namespace orvela
