/*
 * Turns "yyyy-mm-dd" texts and chosen months into the ranges a birthday search reads, and words
 * those ranges for display. The functions keep no state; a lunar range goes through rangeBetween
 * first and then lunarReadRanges.
 */
#include "BirthdayRanges.h"

namespace orvela::membership
{

namespace
{
// Text that is too short or not numeric gives 0, which is no valid month or day.
int part(const QString &date, int from, int length)
{
    bool isNumber = false;
    const int value = date.mid(from, length).toInt(&isNumber);
    return isNumber ? value : 0;
}
} // namespace

MonthDayRange rangeBetween(const QString &fromDate, const QString &toDate)
{
    // "yyyy-mm-dd" with a year of four digits: month and day are the last five characters.
    const QString from = fromDate.right(5);
    const QString to = toDate.right(5);
    return {part(from, 0, 2), part(from, 3, 2), part(to, 0, 2), part(to, 3, 2)};
}

QList<MonthDayRange> lunarReadRanges(const MonthDayRange &range)
{
    // Month times 100 plus day sorts like the calendar: 12-20 is 1220 and 01-19 is 119, so that
    // range is split.
    const int from = range.fromMonth * 100 + range.fromDay;
    const int to = range.toMonth * 100 + range.toDay;
    if (from <= to)
        return {range};
    return {{range.fromMonth, range.fromDay, 12, 31}, {1, 1, range.toMonth, range.toDay}};
}

std::pair<QDate, QDate> monthBounds(int year, int month)
{
    // Stepping back from the next month's first day handles leap years: February 2024 ends on the
    // 29th.
    const QDate first(year, month, 1);
    return {first, first.addMonths(1).addDays(-1)};
}

std::pair<QDate, QDate> chosenMonthBounds(const QDate &today, int month)
{
    return monthBounds(month < today.month() ? today.year() + 1 : today.year(), month);
}

QString monthDayText(const QString &date)
{
    return date.right(5);
}

QString birthdayRangeLine(const QString &calendar, const QString &fromDate, const QString &toDate, bool chosenMonth)
{
    QString line =
        calendar + QStringLiteral(" : ") + monthDayText(fromDate) + QStringLiteral(" 부터 ") + monthDayText(toDate);
    if (chosenMonth)
        line += QStringLiteral(" 까지 ");
    return line;
}

QString birthdayCalendarText(bool solar, bool lunar)
{
    // Neither calendar ticked reads the same as both.
    if (solar == lunar)
        return QStringLiteral("양력/음력 생일자");
    return lunar ? QStringLiteral("음력 생일자") : QStringLiteral("양력 생일자");
}

} // namespace orvela::membership
