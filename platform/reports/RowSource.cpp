/*
 * Looks up fields by name without regard to case and serves rows held in memory, giving an invalid
 * value for a position that does not exist.
 */
#include "RowSource.h"

namespace orvela
{

int fieldIndex(const QStringList &fields, const QString &field)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ListRowSource::ListRowSource(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

QVariant ListRowSource::value(int row, const QString &field) const
{
    const int column = fieldIndex(m_fields, field);
    // A row may be shorter than the field list; its missing fields read as invalid.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

} // namespace orvela
