/*
 * Converts between table widgets or item models and plain rows of text, the form in which cells
 * can be handed on without their control. Reading a sheet trims its empty edges, while writing
 * never shrinks it.
 */
#include "SheetFiles.h"

#include <QAbstractItemModel>
#include <QTableWidget>

namespace orvela::messaging
{

QList<QStringList> sheetCells(const QTableWidget &sheet)
{
    QList<QStringList> rows;
    int lastRow = -1;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        QStringList row;
        int lastColumn = -1;
        for (int c = 0; c < sheet.columnCount(); ++c) {
            const QTableWidgetItem *item = sheet.item(r, c);
            const QString text = item ? item->text() : QString();
            row.append(text);
            if (!text.isEmpty())
                lastColumn = c;
        }
        // Each row is cut after its own last text, so rows differ in length: "a", "", "b", ""
        // becomes three cells, and a blank row becomes an empty list.
        row = row.mid(0, lastColumn + 1);
        rows.append(row);
        if (lastColumn >= 0)
            lastRow = r;
    }
    // Blank rows between filled ones stay, keeping row positions; with no text at all this is
    // mid(0, 0), an empty list.
    return rows.mid(0, lastRow + 1);
}

QList<QStringList> modelCells(const QAbstractItemModel &model)
{
    if (model.rowCount() == 0)
        return {};
    QList<QStringList> rows;
    QStringList header;
    for (int c = 0; c < model.columnCount(); ++c)
        header.append(model.headerData(c, Qt::Horizontal).toString());
    rows.append(header);
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.data(model.index(r, c)).toString());
        rows.append(row);
    }
    return rows;
}

void setSheetCells(QTableWidget &sheet, const QList<QStringList> &rows)
{
    int columns = sheet.columnCount();
    for (const QStringList &row : rows)
        columns = qMax(columns, int(row.size()));
    // Drops the old items, so cells beyond the new rows end up blank too.
    sheet.clearContents();
    sheet.setRowCount(qMax(sheet.rowCount(), int(rows.size())));
    sheet.setColumnCount(columns);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet.setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

} // namespace orvela::messaging
