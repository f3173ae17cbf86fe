#pragma once

#include "RowSource.h"

class QAbstractItemModel;

namespace orvela
{

// The top-level rows of an item model as report rows (a table model, a dataset's model, a query
// model). Field names are the horizontal header texts; values are read with the edit role, which
// gives the raw value (a number, a date) rather than its display text, so masks see numbers.
class ItemModelRowSource : public RowSource
{
public:
    explicit ItemModelRowSource(const QAbstractItemModel &model, int fieldNameRole = Qt::DisplayRole,
                                int valueRole = Qt::EditRole);

    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, const QString &field) const override;

private:
    const QAbstractItemModel &m_model;
    int m_fieldNameRole;
    int m_valueRole;
};

} // namespace orvela
