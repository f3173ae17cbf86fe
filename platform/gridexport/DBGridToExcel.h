#pragma once

#include <QString>

class QAbstractItemModel;
class QTableView;

namespace orvela
{

// Exports the rows behind a grid to a new workbook (layout in writeGridWorkbook): title in B1, the
// column names in row 2, every record from row 3 on as text ("007" keeps its zeros), columns fitted.
//
// Over a DatasetModel the header holds the dataset's field names and the values are read field by
// field while walking the dataset with its controls disabled; afterwards the current record and the
// controls are back as they were, also when writing fails. Any other model gives its horizontal
// header texts and display texts.
//
// A missing model, or a dataset without fields, shows "DBGrid의 DataSet이 Open되어 있지 않습니다."
// and writes nothing. Returns the written path (empty when nothing was written); throws
// WorkbookError when the file cannot be written.
QString DBGridToExcel(QAbstractItemModel *grid, const QString &title);
// The same over the columns a grid shows, in the order it shows them (its hidden columns stay out).
QString DBGridToExcel(QTableView *grid, const QString &title);

} // namespace orvela
