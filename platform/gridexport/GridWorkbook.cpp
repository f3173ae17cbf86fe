#include "GridWorkbook.h"

#include "ColumnNames.h"
#include "XlsxWriter.h"

#include <algorithm>

namespace orvela
{

namespace
{

const QColor kTitleRowFill(0x80, 0x80, 0x80);
const QColor kHeaderFill(0xD9, 0xD9, 0xD9);
constexpr double kDefaultColumnWidth = 8.43;
constexpr double kWidestColumn = 80;

CellFormat titleFormat()
{
    CellFormat format;
    format.fill = kTitleRowFill;
    format.bold = true;
    format.fontName = QStringLiteral("Times New Roman");
    format.fontSize = 22;
    return format;
}

CellFormat tableFormat()
{
    CellFormat format;
    format.textNumberFormat = true;
    format.border = CellBorder::Thin;
    format.borderColour = Qt::black;
    return format;
}

CellFormat headerFormat()
{
    CellFormat format = tableFormat();
    format.fill = kHeaderFill;
    format.bold = true;
    return format;
}

// Width in spreadsheet character units: Hangul and other wide characters take two.
double displayWidth(const QString &text)
{
    double width = 0;
    for (const QChar c : text)
        width += (c.unicode() >= 0x1100 && !c.isLowSurrogate()) ? 2 : 1;
    return width;
}

void fitColumns(XlsxSheet &sheet, const GridTable &table, int columns)
{
    for (int column = 0; column < columns; ++column) {
        double widest = displayWidth(table.header.value(column));
        for (const QStringList &row : table.rows)
            widest = std::max(widest, displayWidth(row.value(column)));
        sheet.setColumnWidth(column, column, std::clamp(widest + 2, kDefaultColumnWidth, kWidestColumn));
    }
}

} // namespace

void writeGridWorkbook(const QString &path, const QString &title, const GridTable &table,
                       const GridWorkbookOptions &options)
{
    XlsxWriter writer(path);
    XlsxSheet sheet = writer.addSheet(StripChar(title, u'/'));
    sheet.setRowFormat(0, CellFormat{.fill = kTitleRowFill});
    sheet.writeText(0, 1, title, titleFormat());

    const int columns = int(table.header.size());
    const CellFormat header = headerFormat();
    for (int column = 0; column < columns; ++column)
        sheet.writeText(1, column, table.header[column], header);
    const CellFormat body = tableFormat();
    for (int row = 0; row < table.rows.size(); ++row) {
        for (int column = 0; column < columns; ++column)
            sheet.writeText(row + 2, column, table.rows[row].value(column), body);
    }
    if (options.fitColumns)
        fitColumns(sheet, table, columns);
    writer.save();
}

} // namespace orvela
