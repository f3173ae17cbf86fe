#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;

namespace orvela::messaging
{

// The file formats the recipient sheet reads and writes, as file dialog filters.
QString sheetOpenFilter();
QString sheetSaveFilter();

// The cells of a recipient sheet file (.xlsx: its first worksheet; .csv). Throws WorkbookError.
QList<QStringList> loadSheetFile(const QString &path);
// Writes the cells as text cells (.xlsx) or fields (.csv), by the file's extension; a name without
// a known extension gets ".xlsx". Returns the path written. Throws WorkbookError.
QString saveSheetFile(const QString &path, const QList<QStringList> &rows);

// The sheet control's cells as rows of text, up to the last row and column that hold text.
QList<QStringList> sheetCells(const QTableWidget &sheet);
// Puts rows into the sheet, keeping at least its current size.
void setSheetCells(QTableWidget &sheet, const QList<QStringList> &rows);

} // namespace orvela::messaging
