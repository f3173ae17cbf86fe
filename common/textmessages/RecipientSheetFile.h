#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The recipient sheet as a file: column A the name, column B the number. Read and written by the
// message sender and by the membership client's text-message form alike.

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

} // namespace orvela::messaging
