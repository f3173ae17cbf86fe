/*
 * Presents a ClientDataset to Qt views without keeping its own copy of the records: counts, values
 * and headers are read from the dataset when a view asks. The constructor ties the dataset's
 * paired signals to the model's begin and end calls, which have to bracket a change in that order.
 * data() hands picture fields to imageData(), which draws on the model's image cache, and answers
 * other fields by role, as text or as the stored value.
 */
#include "DatasetModel.h"

#include "ClientDataset.h"
#include "FieldValue.h"

namespace orvela
{

DatasetModel::DatasetModel(ClientDataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    connectDataset();
}

void DatasetModel::connectDataset()
{
    // A model without a dataset is allowed: it has nothing to follow, and both counts answer 0.
    if (!m_dataset)
        return;
    connect(m_dataset, &ClientDataset::resetStarted, this, &DatasetModel::beginResetModel);
    connect(m_dataset, &ClientDataset::resetFinished, this, &DatasetModel::endResetModel);
    // The signal covers one record, so first and last are the same: row 3 becomes
    // beginInsertRows({}, 3, 3).
    connect(m_dataset, &ClientDataset::recordAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(m_dataset, &ClientDataset::recordInserted, this, &DatasetModel::endInsertRows);
    connect(m_dataset, &ClientDataset::recordAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(m_dataset, &ClientDataset::recordRemoved, this, &DatasetModel::endRemoveRows);
    connect(m_dataset, &ClientDataset::recordChanged, this, [this](int row) {
        // Without a row or a column there is no valid cell to name. No roles are listed, so views
        // refresh them all for the row.
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // A dataset that goes away leaves an empty model rather than dangling rows.
    connect(m_dataset, &QObject::destroyed, this, [this] {
        // The QPointer is already null when destroyed is sent, so a view asking after this reset
        // gets 0 rows.
        beginResetModel();
        endResetModel();
    });
}

void DatasetModel::setImageSize(const QSize &size)
{
    m_images.setScaledSize(size);
    // Text and values do not depend on the picture size, so just the two picture roles are
    // announced.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole, ImageRole});
}

void DatasetModel::clearImageCache()
{
    m_images.clear();
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // A table is flat: a valid parent is a cell, and cells have no child rows.
    return parent.isValid() || !m_dataset ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_dataset->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const DatasetField &field = m_dataset->field(index.column());
    const QVariant value = m_dataset->valueAt(index.row(), index.column());
    if (field.holdsImage)
        return imageData(value, role);
    switch (role) {
    case Qt::DisplayRole:
        return fieldText(value);
    case Qt::EditRole:
    case ValueRole:
        return value;
    case Qt::TextAlignmentRole:
        if (field.type == FieldType::Integer || field.type == FieldType::Float)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant DatasetModel::imageData(const QVariant &value, int role) const
{
    switch (role) {
    case Qt::DecorationRole:
        // The cache owns the picture and may drop it on a later lookup, so the pixmap is returned
        // by value at once.
        if (const FieldImageCache::Picture *picture = m_images.picture(value))
            return picture->pixmap;
        return {};
    case ImageRole:
        if (const FieldImageCache::Picture *picture = m_images.picture(value))
            return picture->image;
        return {};
    case Qt::EditRole:
    case ValueRole:
        return value;
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole || !m_dataset || section < 0 || section >= columnCount())
        return {};
    return m_dataset->field(section).label();
}

} // namespace orvela
