#pragma once

#include <QList>
#include <QTableWidget>

class QMimeData;

namespace orvela::membership
{

// A member list whose whole rows can be dragged into a partner list. The grid only carries the
// rows; the form decides whether they are copied or moved (rowsDropped).
class MemberDropGrid : public QTableWidget
{
    Q_OBJECT
public:
    MemberDropGrid(const QStringList &titles, QWidget *parent);

    // Which grid's rows this grid accepts.
    void setPartner(MemberDropGrid *partner) { m_partner = partner; }
    // The drag data of these rows, as a drag from this grid carries it.
    QMimeData *rowsData(const QList<int> &rows) const;
    QList<int> selectedRowNumbers() const;
    QStringList rowTexts(int row) const;
    // Inserts a row of texts before `row` (at the end for -1).
    void insertTexts(int row, const QStringList &texts);

signals:
    // Rows of the partner dropped on this grid before `atRow` (-1: at the end).
    void rowsDropped(const QList<int> &partnerRows, int atRow);

protected:
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool fromPartner(const QMimeData *data) const;

    MemberDropGrid *m_partner = nullptr;
};

} // namespace orvela::membership
