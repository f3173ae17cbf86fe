/*
 * Converts month spans between text and dates, labels weeks and shares, and lists the months of a
 * period. Spans are widened to whole months, and input that makes no valid period comes back as
 * nullopt instead of being corrected.
 */
#include "StatisticsPeriods.h"

#include <QRegularExpression>

namespace orvela::finance
{

QString MonthSpan::text() const
{
    return QStringLiteral("%1-%2 ~ %3-%4")
        .arg(first.year(), 4, 10, QLatin1Char('0'))
        .arg(first.month(), 2, 10, QLatin1Char('0'))
        .arg(last.year(), 4, 10, QLatin1Char('0'))
        .arg(last.month(), 2, 10, QLatin1Char('0'));
}

QDate lastDayOfMonth(int year, int month)
{
    // The first of the month is tested before its length is asked for, so month 13 gives an
    // invalid date, which parseMonthSpan rejects.
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

std::optional<MonthSpan> parseMonthSpan(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})\\s*~\\s*(\\d{4})[-/.](\\d{1,2})\\s*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate first(match.captured(1).toInt(), match.captured(2).toInt(), 1);
    const QDate last = lastDayOfMonth(match.captured(3).toInt(), match.captured(4).toInt());
    if (!first.isValid() || !last.isValid() || last < first)
        return std::nullopt;
    return MonthSpan{first, last};
}

std::optional<MonthSpan> fiscalPeriod(const QString &setting)
{
    return parseMonthSpan(setting);
}

QString percentText(Cents part, Cents whole)
{
    if (whole == 0)
        return {};
    return percentNumber(part, whole, 1) + QLatin1Char('%');
}

QString weekLabel(int yearWeek)
{
    return QStringLiteral("%1-%2").arg(yearWeek / 100).arg(yearWeek % 100, 2, 10, QLatin1Char('0'));
}

std::optional<QList<QDate>> periodMonths(const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid() || last < first)
        return std::nullopt;
    QList<QDate> months;
    // Starting from the first of the month counts partly covered months too: January 31 to
    // February 1 gives both.
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
        // Checked before appending, so a thirteenth month refuses the whole period: 2024-01-15 to
        // 2025-01-10 touches thirteen.
        if (months.size() == 12)
            return std::nullopt;
        months.append(month);
    }
    return months;
}

} // namespace orvela::finance
