/*
 * Fits grid columns by letting Qt resize each one and then correcting the result.
 */
#include "GridColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace orvela
{

void fitColumnsToContents(QTableView &grid, int maxWidth)
{
    QHeaderView *header = grid.horizontalHeader();
    if (!grid.model())
        return;
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        const int before = header->sectionSize(column);
        grid.resizeColumnToContents(column); // the title and the cells, as Qt measures them
        const int needed = header->sectionSize(column);
        // With the default limit of 400, a column at 100 that needs 160 becomes 160, one that
        // needs 550 becomes 400, and one that needs 80 goes back to 100.
        header->resizeSection(column, needed > before ? qMin(needed, maxWidth) : before);
    }
}

} // namespace orvela
