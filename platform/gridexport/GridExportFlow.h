#pragma once

#include "GridTable.h"
#include "GridWorkbook.h"

#include <QString>
#include <functional>

class QAbstractItemModel;

namespace orvela
{

// The message both grid exports show when the grid has nothing to export from.
QString gridNotReadyMessage();

// The steps every grid export shares: asks through the dialogs layer where to save (a name made
// from the title in the documents folder is proposed), collects the table, writes the workbook and
// hands it to the desktop's default program through DesktopOpener. Returns the written path, or
// an empty string when the user cancelled. Throws WorkbookError when the file cannot be written.
QString exportGridTable(const QString &title, const std::function<GridTable()> &collect,
                        const GridWorkbookOptions &options);

// Lets the window repaint between rows of a long export; user input waits, so nobody can start a
// second export or change the grid while this one walks it.
void keepWindowResponsive();

// Rows read between two looks at the event loop: often enough for the window (and a progress
// bar) to stay live, rarely enough that the export does not spend its time there.
constexpr int kRowsPerYield = 256;

// The header and every row of a model's display texts, each trimmed when asked; looks at the event
// loop every kRowsPerYield rows.
GridTable modelTable(const QAbstractItemModel &model, bool trimmed);

} // namespace orvela
