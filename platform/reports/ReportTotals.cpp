/*
 * Adds decimal amounts without binary rounding errors. Each value is turned into plain decimal
 * text, and the sum is kept as a 64-bit count of units of the finest decimal place met so far.
 * ReportTotals feeds a fresh DecimalSum from its row range at every call, so nothing is cached
 * between calls.
 */
#include "ReportTotals.h"

#include "RowSource.h"

#include <QRegularExpression>

namespace orvela
{

namespace
{

// More places than money ever has; beyond them a value is rounded half away from zero.
constexpr int kMaxDecimals = 6;

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// A double as the short decimal it was written as (0.1, not 0.1000000000000000055).
QString shortDecimal(double value)
{
    QString text = QString::number(value, 'f', kMaxDecimals);
    // Stops at the point, so 100.000000 becomes "100." and then "100", while 12.500000 becomes
    // "12.5".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The value as plain decimal text ("-12.50"), or empty when it is not a number.
QString decimalText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return shortDecimal(value.toDouble());
    default:
        break;
    }
    // The pattern also accepts an empty text or a lone point, hence the second test for a digit.
    static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]*(\\.[0-9]*)?$"));
    const QString text = value.toString().trimmed();
    if (plain.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return text;
    // Catches forms such as "1e3", which becomes "1000".
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber ? shortDecimal(number) : QString();
}

} // namespace

// Goes only towards finer places: 15 units at one decimal become 150 at two.
void DecimalSum::rescaleTo(int decimals)
{
    if (decimals > m_decimals) {
        m_units *= powerOfTen(decimals - m_decimals);
        m_decimals = decimals;
    }
}

void DecimalSum::add(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return;
    QString text = decimalText(value);
    if (text.isEmpty())
        return;
    // The sign is taken off first, because the whole part of "-0.25" is 0 and could not carry it.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    bool roundUp = false;
    if (fraction.size() > kMaxDecimals) {
        roundUp = fraction.at(kMaxDecimals) >= QLatin1Char('5');
        fraction.truncate(kMaxDecimals);
    }
    // Must precede the unit count, which uses the new m_decimals. Adding "-0.25" to 1.5 turns 15
    // units into 150, then takes off 25, leaving 125 or "1.25".
    rescaleTo(int(fraction.size()));
    qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * powerOfTen(m_decimals);
    if (!fraction.isEmpty())
        units += fraction.toLongLong() * powerOfTen(m_decimals - int(fraction.size()));
    // Rounding happens only with all six places kept, so one unit is the last kept place. It is
    // added before the sign, which rounds away from zero.
    if (roundUp)
        units += 1;
    m_units += negative ? -units : units;
}

QString DecimalSum::text() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    const qint64 unit = powerOfTen(m_decimals);
    QString text = QString::number(magnitude / unit);
    // The remainder is padded with zeros on the left: 5 units at two decimals give "0.05".
    if (m_decimals > 0)
        text += QLatin1Char('.') + QString::number(magnitude % unit).rightJustified(m_decimals, QLatin1Char('0'));
    return m_units < 0 ? QLatin1Char('-') + text : text;
}

// The rows are held by reference and must outlive this object; endRow is exclusive.
ReportTotals::ReportTotals(const RowSource &rows, int firstRow, int endRow)
    : m_rows(rows), m_first(firstRow), m_end(endRow)
{
}

QString ReportTotals::sum(const QString &field) const
{
    DecimalSum total;
    for (int row = m_first; row < m_end; ++row)
        total.add(m_rows.value(row, field));
    return total.text();
}

} // namespace orvela
