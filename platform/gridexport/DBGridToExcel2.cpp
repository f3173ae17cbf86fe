#include "DBGridToExcel2.h"

#include "Dialogs.h"
#include "GridExportFlow.h"

#include <QAbstractItemModel>
#include <QTableWidget>

namespace orvela
{

namespace
{

GridTable trimmedTable(const QAbstractItemModel &model)
{
    GridTable table;
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column)
        table.header.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed());
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(model.data(model.index(row, column), Qt::DisplayRole).toString().trimmed());
        table.rows.append(cells);
        keepWindowResponsive();
    }
    return table;
}

} // namespace

QString DBGridToExcel2(QAbstractItemModel *grid, const QString &title)
{
    if (!grid) {
        dialogs().error(gridNotReadyMessage());
        return {};
    }
    return exportGridTable(
        title, [grid] { return trimmedTable(*grid); }, GridWorkbookOptions{.fitColumns = false});
}

QString DBGridToExcel2(QTableWidget *grid, const QString &title)
{
    if (!grid || !grid->isEnabled()) {
        dialogs().error(gridNotReadyMessage());
        return {};
    }
    return DBGridToExcel2(grid->model(), title);
}

} // namespace orvela
