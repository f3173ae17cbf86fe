/*
 * Turns a table of texts into a one-sheet workbook with a title row, a header row and bordered
 * data cells. Each data text is written as text or, when typed values are asked for, as the number
 * or date that typedCell reads from it. Column widths are set after the cells, from the same
 * texts, and the file is saved last.
 */
#include "GridWorkbook.h"

#include "ColumnNames.h"
#include "XlsxWriter.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

namespace orvela
{

namespace
{

const QColor kTitleRowFill(0x80, 0x80, 0x80);
const QColor kHeaderFill(0xD9, 0xD9, 0xD9);
// Both widths are in the character units that displayWidth counts; fitted columns stay between
// them.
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

// Starting from the table format gives the header the same borders and text number format as the
// data.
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
    // "합계 10" measures 2 + 2 + 1 + 1 + 1 = 7.
    double width = 0;
    for (const QChar c : text)
        width += (c.unicode() >= 0x1100 && !c.isLowSurrogate()) ? 2 : 1;
    return width;
}

// Only the columns that hold numbers or dates, to the widest of them: text keeps the default width
// (it runs on into an empty neighbour), a number too wide for its column shows as "###".
void fitTypedColumns(XlsxSheet &sheet, const GridTable &table, int columns)
{
    for (int column = 0; column < columns; ++column) {
        double widest = 0;
        for (const QStringList &row : table.rows)
            if (typedCell(row.value(column)))
                widest = std::max(widest, displayWidth(row.value(column)));
        // Two units of padding are added: "1,000,000" needs 9 + 2 = 11 and widens the column,
        // "-25" needs 5 and does not. A column without typed values stays at 0 + 2 and is left
        // alone.
        if (widest + 2 > kDefaultColumnWidth)
            sheet.setColumnWidth(column, column, std::min(widest + 2, kWidestColumn));
    }
}

void fitColumns(XlsxSheet &sheet, const GridTable &table, int columns)
{
    for (int column = 0; column < columns; ++column) {
        double widest = displayWidth(table.header.value(column));
        for (const QStringList &row : table.rows)
            widest = std::max(widest, displayWidth(row.value(column)));
        // A longest text of 3 units gives 5 and is raised to 8.43; one of 100 gives 102 and is cut
        // to 80.
        sheet.setColumnWidth(column, column, std::clamp(widest + 2, kDefaultColumnWidth, kWidestColumn));
    }
}

} // namespace

std::optional<TypedCell> typedCell(const QString &text)
{
    // Whole numbers with or without thousands separators, with or without decimals; a leading zero
    // before more digits marks a code ("007"), and more than 15 digits would not come back the same.
    static const QRegularExpression number(QStringLiteral("^-?(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d+))?$"));
    static const QRegularExpression date(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (const QRegularExpressionMatch m = date.match(text); m.hasMatch()) {
        // The pattern checks only the shape, so "2026-02-30" gets this far and is turned down as
        // an invalid day.
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Serial 1 is 1900-01-01 counting the spreadsheet's phantom 1900-02-29; from March 1900 on
        // that is the days since 1899-12-30.
        if (!day.isValid() || day < QDate(1900, 3, 1))
            return std::nullopt;
        // The earliest accepted day, 1900-03-01, becomes serial 61.
        return TypedCell{double(QDate(1899, 12, 30).daysTo(day)), QStringLiteral("yyyy-mm-dd")};
    }
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(1);
    const QString decimals = m.captured(2);
    const bool grouped = whole.contains(u',');
    whole.remove(u',');
    // The size check lets "0" and "0.5" through as numbers while "007" stays text. Digits on both
    // sides of the point count together, so 12 whole digits with 4 decimals make 16 and stay text.
    if ((whole.size() > 1 && whole.startsWith(u'0')) || whole.size() + decimals.size() > 15)
        return std::nullopt;
    bool ok = false;
    QString plain = text;
    const double value = plain.remove(u',').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    QString format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    // One zero for each decimal keeps trailing zeros visible: "1,234.50" gives the value 1234.5
    // under "#,##0.00".
    if (!decimals.isEmpty())
        format += u'.' + QString(decimals.size(), u'0');
    return TypedCell{value, format};
}

void writeGridWorkbook(const QString &path, const QString &title, const GridTable &table,
                       const GridWorkbookOptions &options)
{
    XlsxWriter writer(path);
    // Spreadsheets do not allow "/" in a sheet name; the title cell keeps it.
    XlsxSheet sheet = writer.addSheet(StripChar(title, u'/'));
    sheet.setRowFormat(0, CellFormat{.fill = kTitleRowFill});
    sheet.writeText(0, 1, title, titleFormat());

    const int columns = int(table.header.size());
    const CellFormat header = headerFormat();
    for (int column = 0; column < columns; ++column)
        sheet.writeText(1, column, table.header[column], header);
    const CellFormat body = tableFormat();
    // Numbers share the borders but not the text format. This one copy is reused, its number
    // format being set anew before each typed cell.
    CellFormat typedBody = body;
    typedBody.textNumberFormat = false;
    for (int row = 0; row < table.rows.size(); ++row) {
        for (int column = 0; column < columns; ++column) {
            // A row shorter than the header gives empty texts, so its missing cells still get
            // borders; cells beyond the header are not written.
            const QString &text = table.rows[row].value(column);
            if (const std::optional<TypedCell> typed = options.typedValues ? typedCell(text) : std::nullopt) {
                typedBody.numberFormat = typed->numberFormat;
                sheet.writeNumber(row + 2, column, typed->value, typedBody);
            } else {
                sheet.writeText(row + 2, column, text, body);
            }
        }
    }
    // Fitting every column takes precedence when both options are set.
    if (options.fitColumns)
        fitColumns(sheet, table, columns);
    else if (options.typedValues)
        fitTypedColumns(sheet, table, columns);
    writer.save();
}

} // namespace orvela
