/*
 * Answers for cells in rows of unequal length: positions outside a row read as empty, and the
 * width is the longest row.
 */
#include "SheetGrid.h"

#include <algorithm>

namespace orvela
{

QString SheetGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

int SheetGrid::columnCount() const
{
    qsizetype widest = 0;
    for (const QStringList &row : rows)
        widest = std::max(widest, row.size());
    return int(widest);
}

} // namespace orvela
