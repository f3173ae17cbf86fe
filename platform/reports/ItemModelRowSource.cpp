/*
 * Answers report queries straight from a live item model, caching nothing, so changes in the model
 * show at the next call. The model is held by reference and must outlive this object.
 */
#include "ItemModelRowSource.h"

#include <QAbstractItemModel>

namespace orvela
{

ItemModelRowSource::ItemModelRowSource(const QAbstractItemModel &model, int fieldNameRole, int valueRole)
    : m_model(model), m_fieldNameRole(fieldNameRole), m_valueRole(valueRole)
{
}

int ItemModelRowSource::rowCount() const
{
    return m_model.rowCount();
}

QStringList ItemModelRowSource::fieldNames() const
{
    QStringList names;
    for (int column = 0; column < m_model.columnCount(); ++column)
        names.append(m_model.headerData(column, Qt::Horizontal, m_fieldNameRole).toString());
    return names;
}

QVariant ItemModelRowSource::value(int row, const QString &field) const
{
    // Names are listed in column order, so a position in that list is also the model's column.
    const int column = fieldIndex(fieldNames(), field);
    if (column < 0 || row < 0 || row >= m_model.rowCount())
        return {};
    return m_model.data(m_model.index(row, column), m_valueRole);
}

} // namespace orvela
