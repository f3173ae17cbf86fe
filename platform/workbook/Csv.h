#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvela
{

// Reads a comma-separated UTF-8 file (a byte order mark at the start is skipped): fields in double
// quotes may hold commas, line breaks and doubled quotes; rows end with CRLF, LF or CR. An empty
// file is an empty grid. Throws WorkbookError when the file cannot be read or is not UTF-8.
QList<QStringList> readCsv(const QString &path);
QList<QStringList> parseCsv(QStringView text);

// Writes rows as UTF-8 with a byte order mark (so spreadsheet programs take Hangul as UTF-8) and
// CRLF row ends, quoting the fields that need it. The file is replaced only once it is complete.
// Throws WorkbookError when the path is not writable.
void writeCsv(const QString &path, const QList<QStringList> &rows);
QString formatCsv(const QList<QStringList> &rows);

} // namespace orvela
