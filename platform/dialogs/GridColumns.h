#pragma once

class QTableView;

namespace orvela
{

// Widens every shown column of the grid whose title or cells are cut to what they need, up to
// maxWidth; a column already wide enough keeps its width. Call after the rows are in.
void fitColumnsToContents(QTableView &grid, int maxWidth = 400);

} // namespace orvela
