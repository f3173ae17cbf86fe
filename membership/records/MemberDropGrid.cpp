/*
 * Carries row selections between two partnered grids by drag and drop, without changing either
 * grid itself. A drag holds the source grid's object name and its row numbers, not the cell texts.
 * The receiving grid compares that name with its partner's and then emits rowsDropped, so the
 * handler has to read the texts from the partner, for instance with rowTexts, and place them with
 * insertTexts. Both grids need setPartner and different object names, or a grid would take its own
 * rows for the partner's.
 */
#include "MemberDropGrid.h"

#include <QDataStream>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSet>

namespace orvela::membership
{

namespace
{
const QString kRowsFormat = QStringLiteral("application/x-orvela-member-rows");
} // namespace

MemberDropGrid::MemberDropGrid(const QStringList &titles, QWidget *parent) : QTableWidget(0, int(titles.size()), parent)
{
    setHorizontalHeaderLabels(titles);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->hide();
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A move would let the view clear the dragged cells itself; the form moves rows instead.
    setDefaultDropAction(Qt::CopyAction);
}

QMimeData *MemberDropGrid::rowsData(const QList<int> &rows) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The readers depend on this order: fromPartner stops after the name, and dropEvent reads the
    // name and then the rows.
    out << objectName() << rows;
    auto *data = new QMimeData;
    data->setData(kRowsFormat, bytes);
    return data;
}

QList<int> MemberDropGrid::selectedRowNumbers() const
{
    // The selection lists one index per cell, so a selected row of five columns comes up five
    // times; the set reduces it to one number. A set has no order, hence the sort.
    QSet<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QStringList MemberDropGrid::rowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < columnCount(); ++column)
        texts << (item(row, column) ? item(row, column)->text() : QString());
    return texts;
}

void MemberDropGrid::insertTexts(int row, const QStringList &texts)
{
    // Both -1 and a number past the end append. With three rows, 3 also appends, while 0 puts the
    // row on top.
    if (row < 0 || row > rowCount())
        row = rowCount();
    insertRow(row);
    // Surplus texts are dropped, and columns without a text get no item, which rowTexts reads back
    // as an empty string.
    for (int column = 0; column < columnCount() && column < texts.size(); ++column)
        setItem(row, column, new QTableWidgetItem(texts.at(column)));
}

QMimeData *MemberDropGrid::mimeData(const QList<QTableWidgetItem *> &items) const
{
    QSet<int> rows;
    for (const QTableWidgetItem *item : items)
        rows.insert(item->row());
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return rowsData(sorted);
}

QStringList MemberDropGrid::mimeTypes() const
{
    return {kRowsFormat};
}

bool MemberDropGrid::fromPartner(const QMimeData *data) const
{
    if (!m_partner || !data || !data->hasFormat(kRowsFormat))
        return false;
    QDataStream in(data->data(kRowsFormat));
    QString source;
    in >> source;
    return source == m_partner->objectName();
}

void MemberDropGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (fromPartner(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MemberDropGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (fromPartner(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MemberDropGrid::dropEvent(QDropEvent *event)
{
    if (!fromPartner(event->mimeData())) {
        event->ignore();
        return;
    }
    // A fresh stream starts at the name again, which must be read off before the row numbers can
    // be reached.
    QDataStream in(event->mimeData()->data(kRowsFormat));
    QString source;
    QList<int> rows;
    in >> source >> rows;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // rowAt answers -1 below the last row, which insertTexts takes as "append".
    emit rowsDropped(rows, rowAt(int(event->position().y())));
}

} // namespace orvela::membership
