#pragma once

#include <QString>

class QAbstractItemModel;
class QTableWidget;

namespace orvela
{

// Exports what a string grid shows to a new workbook (layout in writeGridWorkbook): title in B1,
// the grid's header row as sheet row 2, its rows from row 3 on, every value trimmed. Amounts and
// dates become numbers and dates shown as the grid showed them, the rest stays text (see
// GridWorkbookOptions::typedValues); only columns of numbers and dates are widened to show them.
//
// A disabled or missing grid shows "DBGrid의 DataSet이 Open되어 있지 않습니다." and writes nothing.
// Returns the written path (empty when nothing was written); throws WorkbookError when the file
// cannot be written.
QString DBGridToExcel2(QTableWidget *grid, const QString &title);
// The same over any table model: its horizontal header texts and display texts.
QString DBGridToExcel2(QAbstractItemModel *grid, const QString &title);

} // namespace orvela
