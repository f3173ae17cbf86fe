#pragma once

#include <Qt>

class QTableWidgetItem;

namespace orvela::messaging
{

// How a cell of the recipient sheet is drawn on screen and on paper: its text stays as typed.
struct CellLook {
    enum class Alignment { General, Left, Centre, Right };
    Alignment alignment = Alignment::General;
    bool bold = false;
    bool italic = false;

    bool operator==(const CellLook &) const = default;
};

CellLook cellLook(const QTableWidgetItem *item);
void applyCellLook(QTableWidgetItem &item, const CellLook &look);
// The horizontal alignment a look draws with; General is left, as a sheet shows text.
Qt::Alignment horizontalAlignment(CellLook::Alignment alignment);

} // namespace orvela::messaging
