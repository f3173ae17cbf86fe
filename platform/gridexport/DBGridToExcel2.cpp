/*
 * Exports a grid's displayed texts through the shared export flow; the widget overload adds an
 * enabled check, then passes on its model.
 */
#include "DBGridToExcel2.h"

#include "Dialogs.h"
#include "GridExportFlow.h"

#include <QAbstractItemModel>
#include <QTableWidget>

namespace orvela
{

QString DBGridToExcel2(QAbstractItemModel *grid, const QString &title)
{
    if (!grid) {
        dialogs().error(gridNotReadyMessage());
        return {};
    }
    // The grid is read only once a path is chosen, still within this call.
    return exportGridTable(
        title, [grid] { return modelTable(*grid, true); },
        GridWorkbookOptions{.fitColumns = false, .typedValues = true});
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
