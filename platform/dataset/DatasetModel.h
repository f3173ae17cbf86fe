#pragma once

#include "FieldImageCache.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace orvela
{

class ClientDataset;

// A table model over a client dataset for QTableView/QTreeView: one row per record the filter lets
// through, one column per field, headers from the fields' display labels. It follows the dataset's
// signals, so a bulk change under disabled controls reaches views as one reset.
//
// Fields marked as holding an image give a QPixmap in Qt::DecorationRole and a QImage in ImageRole
// (decoded once, cached); their DisplayRole is empty so the grid shows the picture, not the path.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        // The picture of an image field as a QImage.
        ImageRole = Qt::UserRole + 1,
        // The stored value as it is (QDate, qlonglong, ...), whatever the field type.
        ValueRole,
    };

    explicit DatasetModel(ClientDataset *dataset, QObject *parent = nullptr);

    ClientDataset *dataset() const { return m_dataset; }
    // Scales pictures to fit this size; an invalid size shows them as they are.
    void setImageSize(const QSize &size);
    void clearImageCache();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void connectDataset();
    QVariant imageData(const QVariant &value, int role) const;

    QPointer<ClientDataset> m_dataset;
    mutable FieldImageCache m_images;
};

} // namespace orvela
