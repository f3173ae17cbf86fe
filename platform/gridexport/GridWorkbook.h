#pragma once

#include "GridTable.h"

#include <QString>
#include <optional>

namespace orvela
{

struct GridWorkbookOptions {
    // Widen each column to its longest header or value.
    bool fitColumns = true;
    // Read each value as a spreadsheet reads what is typed into a cell: amounts ("1,000",
    // "1,000.50", "-25") become numbers and dates ("2026-11-01") dates, each under a number format
    // that shows it as the grid did, so sums and date sorts work; everything else (and digits with
    // leading zeros such as "007") stays text. A column holding such values is widened to show them,
    // as a spreadsheet widens a column a number is typed into; without this, every value is text.
    bool typedValues = false;
};

// A grid text as a spreadsheet takes it when typed: its value (a date as its day serial in the
// 1900 date system) and the number format that shows it as the text was; nothing for text.
struct TypedCell {
    double value = 0;
    QString numberFormat;
};
std::optional<TypedCell> typedCell(const QString &text);

// Writes the grid export's workbook: one sheet named after the title without "/"; row 1 grey
// (#808080) with the title in B1 (Times New Roman, 22, bold); the header in row 2 (light grey
// #D9D9D9, bold); the data from row 3 on, as text cells with the text number format; thin black
// borders around every cell of the header and data rows (A2 to the last column of the last row).
// With typedValues, amounts and dates are numbers and dates (see GridWorkbookOptions).
// Throws WorkbookError when the file cannot be written.
void writeGridWorkbook(const QString &path, const QString &title, const GridTable &table,
                       const GridWorkbookOptions &options = {});

} // namespace orvela
