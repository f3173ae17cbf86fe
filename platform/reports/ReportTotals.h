#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace orvela
{

class RowSource;

// A sum of decimal values kept exact: whole units of the finest decimal place seen, so amounts
// (the database's DECIMAL texts, integers, or doubles meant as short decimals) add up to the cent.
class DecimalSum
{
public:
    // Values that are not numbers count as 0.
    void add(const QVariant &value);
    // The sum as decimal text: "1234.56", "-0.10", "0"; as many decimals as the finest value had.
    QString text() const;

private:
    void rescaleTo(int decimals);

    qint64 m_units = 0;
    int m_decimals = 0;
};

// The rows a sum or count runs over: a group's rows in its header and footer, all rows elsewhere.
// Rows of one group are consecutive, so a range is enough.
class ReportTotals
{
public:
    ReportTotals(const RowSource &rows, int firstRow, int endRow);

    int count() const { return m_end - m_first; }
    // The exact sum of a field over the range as decimal text (see DecimalSum).
    QString sum(const QString &field) const;

private:
    const RowSource &m_rows;
    int m_first;
    int m_end;
};

} // namespace orvela
