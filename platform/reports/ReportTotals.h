#pragma once

#include <QString>

namespace orvela
{

class RowSource;

// The rows a sum or count runs over: a group's rows in its header and footer, all rows elsewhere.
// Rows of one group are consecutive, so a range is enough.
class ReportTotals
{
public:
    ReportTotals(const RowSource &rows, int firstRow, int endRow);

    int count() const { return m_end - m_first; }
    // The sum of a field over the range; values that are not numbers count as 0.
    double sum(const QString &field) const;

private:
    const RowSource &m_rows;
    int m_first;
    int m_end;
};

} // namespace orvela
