/*
 * Stores a cell's look in its table item and reads it back, with the alignment kept twice: as the
 * chosen value under a role of its own, and as the Qt alignment that draws it.
 */
#include "CellLook.h"

#include <QTableWidgetItem>

namespace orvela::messaging
{

namespace
{
// The item keeps which of the four was chosen; Qt's alignment alone cannot tell General from Left.
constexpr int kAlignmentRole = Qt::UserRole + 1;
} // namespace

CellLook cellLook(const QTableWidgetItem *item)
{
    CellLook look;
    if (!item)
        return look;
    // An item never given a look has no data here, which converts to 0, General.
    look.alignment = CellLook::Alignment(item->data(kAlignmentRole).toInt());
    look.bold = item->font().bold();
    look.italic = item->font().italic();
    return look;
}

void applyCellLook(QTableWidgetItem &item, const CellLook &look)
{
    QFont font = item.font();
    font.setBold(look.bold);
    font.setItalic(look.italic);
    item.setFont(font);
    // Both must be set together, or the sheet would draw one alignment and report another.
    item.setData(kAlignmentRole, int(look.alignment));
    item.setTextAlignment(horizontalAlignment(look.alignment) | Qt::AlignVCenter);
}

Qt::Alignment horizontalAlignment(CellLook::Alignment alignment)
{
    switch (alignment) {
    case CellLook::Alignment::Centre:
        return Qt::AlignHCenter;
    case CellLook::Alignment::Right:
        return Qt::AlignRight;
    case CellLook::Alignment::General:
    case CellLook::Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace orvela::messaging
