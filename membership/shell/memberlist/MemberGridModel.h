#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

// The dataset is held in a QPointer, which needs the whole class wherever this header is read.
#include "ClientDataset.h"

namespace orvela::membership
{

// The member list of the main window: the photo column followed by the member fields the list
// shows, over whichever dataset the list currently shows. Photos belong to the grid, not to the
// dataset: they are set per row by the photo strip and forgotten when the rows change.
class MemberGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PhotoColumn = 0;

    explicit MemberGridModel(QObject *parent = nullptr);

    void setDataset(orvela::ClientDataset *dataset);
    orvela::ClientDataset *dataset() const { return m_dataset; }
    // The column of a member field; -1 when the list does not show it.
    int columnOfField(const QString &fieldName) const;
    QString fieldAt(int column) const;
    // The text the list shows for a field of a row (the address as people read it).
    QString textAt(int row, const QString &fieldName) const;
    // The picture bytes of a row's photo cell (JPEG), empty when it has none.
    QByteArray photo(int row) const { return m_photos.value(row); }
    void setPhoto(int row, const QByteArray &bytes);
    // Changes the caption of a column (the area column takes the church's small-group word).
    void setCaption(const QString &fieldName, const QString &caption);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void connectDataset();
    // The dataset's records were replaced or refiltered: when its fields stayed, the rows are told
    // as removed or added at the end and the rest as changed, so the list keeps its place and no
    // view rebuilds itself for a keystroke of the quick search.
    void followReplacedRecords();

    QPointer<orvela::ClientDataset> m_dataset;
    QStringList m_fields;
    QStringList m_captions;
    QHash<int, QByteArray> m_photos;
    // The rows the views were last told of, and the dataset's structure then.
    int m_rowCount = 0;
    quint64 m_structureVersion = 0;
};

} // namespace orvela::membership
