#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The birthday list's ranges and texts, kept apart from the form so they can be checked headless.

namespace orvela::membership
{

// A range of birthdays by month and day, both ends included.
struct MonthDayRange {
    int fromMonth = 0;
    int fromDay = 0;
    int toMonth = 0;
    int toDay = 0;
    bool operator==(const MonthDayRange &) const = default;
};

// The month and day of a "yyyy-mm-dd" text (solar or lunar); zeros when they are no numbers.
MonthDayRange rangeBetween(const QString &fromDate, const QString &toDate);

// The reads a lunar range needs. A range whose end comes before its start runs across the lunar
// year end: it is read as two pieces, to the year's end and from its start, so no lunar birthday
// of the twelfth or the first month is lost.
QList<MonthDayRange> lunarReadRanges(const MonthDayRange &range);

// The first and last day of a month of a year.
std::pair<QDate, QDate> monthBounds(int year, int month);

// The first and last day of the month chosen in the list: the coming one, so a month already past
// this year is the month of next year. Solar month-days come out alike every year, but the lunar
// range converted from these days moves with the year.
std::pair<QDate, QDate> chosenMonthBounds(const QDate &today, int month);

// "mm-dd" of a "yyyy-mm-dd" text.
QString monthDayText(const QString &date);

// The range lines: "양력 : 12-20 부터 01-19" (" 까지 " after it in the chosen-month mode).
QString birthdayRangeLine(const QString &calendar, const QString &fromDate, const QString &toDate, bool chosenMonth);

// The calendars a search covers, as the printed description names them.
QString birthdayCalendarText(bool solar, bool lunar);

} // namespace orvela::membership
