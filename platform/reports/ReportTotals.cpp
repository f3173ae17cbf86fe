#include "ReportTotals.h"

#include "RowSource.h"

namespace orvela
{

ReportTotals::ReportTotals(const RowSource &rows, int firstRow, int endRow)
    : m_rows(rows), m_first(firstRow), m_end(endRow)
{
}

double ReportTotals::sum(const QString &field) const
{
    double total = 0;
    for (int row = m_first; row < m_end; ++row)
        total += m_rows.value(row, field).toDouble();
    return total;
}

} // namespace orvela
