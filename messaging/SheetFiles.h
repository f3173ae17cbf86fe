#pragma once

#include "RecipientSheetFile.h"

#include <QList>
#include <QStringList>

class QAbstractItemModel;
class QTableWidget;

namespace orvela::messaging
{

// The sheet control's cells as rows of text, up to the last row and column that hold text.
QList<QStringList> sheetCells(const QTableWidget &sheet);
// A list grid as rows of text: its header, then its rows; nothing when it has no rows.
QList<QStringList> modelCells(const QAbstractItemModel &model);
// Puts rows into the sheet, keeping at least its current size.
void setSheetCells(QTableWidget &sheet, const QList<QStringList> &rows);

} // namespace orvela::messaging
