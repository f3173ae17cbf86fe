#pragma once

#include "SheetGrid.h"

#include <QList>
#include <QString>

namespace orvela
{

// Reads every worksheet of an .xlsx file, in the workbook's order, as text the way the sheet shows
// it: shared and inline strings as written; numbers under their cell's number format (dates,
// times, percent, thousands separators, decimals; see NumberFormat.h), in the workbook's 1900 or
// 1904 date system; numbers without one with up to 15 significant digits ("7", "3.5", not
// "0.30000000000000004"); booleans as "TRUE"/"FALSE", formulas as their last computed value. A sheet without rows is an
// empty grid. Throws WorkbookError for a missing file, a file that is no zip archive, an archive
// without a workbook and damaged parts.
QList<SheetGrid> readXlsx(const QString &path);

} // namespace orvela
