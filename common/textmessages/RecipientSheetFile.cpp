/*
 * Moves recipient rows between memory and a file, choosing CSV or XLSX by the file's extension in
 * any letter case. Both formats are brought to the same row shape on loading, so callers need not
 * know which one was read.
 */
#include "RecipientSheetFile.h"

#include "Csv.h"
#include "WorkbookError.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QFileInfo>

namespace orvela::messaging
{

QString sheetOpenFilter()
{
    return QStringLiteral("스프레드시트 파일 (*.xlsx *.csv);;엑셀 통합 문서 (*.xlsx);;CSV 파일 (*.csv)");
}

QString sheetSaveFilter()
{
    return QStringLiteral("엑셀 통합 문서 (*.xlsx);;CSV 파일 (*.csv)");
}

QList<QStringList> loadSheetFile(const QString &path)
{
    QList<QStringList> rows;
    // Any extension other than csv is read as a workbook. A workbook without sheets gives no rows.
    if (QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
        rows = readCsv(path);
    } else {
        const QList<SheetGrid> sheets = readXlsx(path);
        if (!sheets.isEmpty())
            rows = sheets.first().rows;
    }
    // An empty CSV line reads as one empty field; a sheet row ends at its last filled cell.
    for (QStringList &row : rows)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    // Only empty cells at the end of a row are gone: {"", "5550-1234", ""} keeps its first cell,
    // so the number stays in column B. Blank rows remain as empty lists and keep their place.
    return rows;
}

QString saveSheetFile(const QString &path, const QList<QStringList> &rows)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("csv")) {
        writeCsv(path, rows);
        return path;
    }
    // The ending is added, not replaced: "list.xls" is saved as "list.xls.xlsx". Callers should go
    // on with the returned path.
    const QString target = suffix == QStringLiteral("xlsx") ? path : path + QStringLiteral(".xlsx");
    XlsxWriter writer(target);
    XlsxSheet sheet = writer.addSheet(QStringLiteral("Sheet1"));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet.writeText(r, c, rows[r][c]);
    writer.save();
    return target;
}

} // namespace orvela::messaging
