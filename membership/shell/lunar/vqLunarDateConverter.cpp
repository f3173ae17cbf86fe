/*
 * Converts between solar and Korean lunar dates by counting days, using one row of month
 * characters and one length in days for each lunar year. Both directions validate the date first
 * and throw LunarRangeError if it fails, then reduce it to a day count and subtract years and
 * months until the rest fits. Whole lunar years are stepped by the length table and months by the
 * rows, so the two must agree, which TestData checks. A position counts places in a row from 1,
 * leap month included, and so can differ from the month number.
 */
#include "vqLunarDateConverter.h"

#include "LunarErrors.h"

#include <QDebug>
#include <tuple>

namespace orvela
{

namespace
{

using lunar_table::FirstYear;
using lunar_table::LastYear;
using lunar_table::MonthPositions;

bool isOrdinaryMonth(char c)
{
    return c == '1' || c == '2';
}
bool isLeapMonth(char c)
{
    return c == '3' || c == '4';
}
// Everything except '1' and '3' counts as 30 days, even '0' and '\0', so callers must first make
// sure that the character is a month.
int monthLength(char c)
{
    return c == '1' || c == '3' ? 29 : 30;
}

bool isSolarLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int solarYearDays(int year)
{
    return isSolarLeapYear(year) ? 366 : 365;
}

// The month indexes the array directly and must be 1 to 12.
int solarMonthDays(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isSolarLeapYear(year) ? 29 : days[month - 1];
}

// Day 1 is solar 1881-01-01.
int solarDayCount(const TSolarDateRec &solar)
{
    const int y = solar.Year - 1;
    // For 1881, y is 1880 and 686200 + 470 - 18 + 4 = 686656, so the constant leaves 0 days before
    // 1881-01-01.
    int count = y * 365 + y / 4 - y / 100 + y / 400 - 686656;
    for (int month = 1; month < solar.Month; ++month)
        count += solarMonthDays(solar.Year, month);
    return count + solar.Day;
}

auto asTuple(const TSolarDateRec &d)
{
    return std::tuple(d.Year, d.Month, d.Day);
}

QString dateText(const TSolarDateRec &d)
{
    return QStringLiteral("%1-%2-%3").arg(d.Year).arg(d.Month).arg(d.Day);
}

} // namespace

TvqLunarDateConverter::TvqLunarDateConverter() : TvqLunarDateConverter(lunar_table::MonthRows, lunar_table::YearDays)
{
}

TvqLunarDateConverter::TvqLunarDateConverter(const lunar_table::LunarMonthRows &rows,
                                             const lunar_table::LunarYearDays &yearDays)
    : m_rows(rows), m_yearDays(yearDays)
{
}

char TvqLunarDateConverter::monthCharacter(int year, int position) const
{
    // '\0' is neither an ordinary nor a leap month, so callers can ask for a place outside the
    // table and treat it like an unused one.
    if (year < FirstYear || year > LastYear || position < 1)
        return '\0';
    const std::string_view row = m_rows[year - FirstYear];
    return position <= int(row.size()) ? row[position - 1] : '\0';
}

int TvqLunarDateConverter::leapPositionsUpTo(int year, int lastPosition) const
{
    int count = 0;
    for (int position = 1; position <= lastPosition; ++position)
        count += isLeapMonth(monthCharacter(year, position));
    return count;
}

int TvqLunarDateConverter::monthPosition(const TLunarDateRec &lunar) const
{
    // A leap month stands right after the month whose number it shares. In 1881 month 7 is at
    // position 7, leap month 7 at 8, and month 8 at 9 because the leap month now lies among the
    // first 8 places.
    return lunar.Month + leapPositionsUpTo(lunar.Year, lunar.Month) + (lunar.IsLeapMonth ? 1 : 0);
}

TLunarDateRec TvqLunarDateConverter::SupportLunarEnd() const
{
    // The last day is read from the rows in use, so it follows the table the converter was given.
    return {LastYear, 12, std::uint16_t(GetLunarDaysOfMonth(LastYear, 12, false)), false};
}

int TvqLunarDateConverter::GetLunarDaysOfMonth(int year, int month, bool leap) const
{
    if (year < FirstYear || year > LastYear || month < 1 || month > 12)
        return 0;
    if (leap) {
        const char c = monthCharacter(year, month + 1);
        return isLeapMonth(c) ? monthLength(c) : 0;
    }
    const char c = monthCharacter(year, month + leapPositionsUpTo(year, month));
    return isOrdinaryMonth(c) ? monthLength(c) : 0;
}

bool TvqLunarDateConverter::GetLunarMonthFromMonthIndex(int year, int position, bool &leap, int &month) const
{
    // A "0" position is no month either: answering month 13 for it would hand callers a date that
    // does not exist.
    if (!InvalidMonthIndex(year, position))
        return false;
    leap = isLeapMonth(monthCharacter(year, position));
    // From the leap month onwards the number is one less than the position: in 1881 position 8
    // gives month 7 and position 13 gives month 12.
    month = position - (leapPositionsUpTo(year, position) > 0 ? 1 : 0);
    return true;
}

// True when the position holds a month, the opposite of what the name suggests.
bool TvqLunarDateConverter::InvalidMonthIndex(int year, int position) const
{
    const char c = monthCharacter(year, position);
    return isOrdinaryMonth(c) || isLeapMonth(c);
}

// Goes on after a mismatch, so the debug output names each year whose row does not add up to its
// listed length.
bool TvqLunarDateConverter::TestData() const
{
    bool correct = true;
    for (int index = 0; index < lunar_table::YearCount; ++index) {
        int sum = 0;
        for (const char c : m_rows[index])
            sum += isOrdinaryMonth(c) || isLeapMonth(c) ? monthLength(c) : 0;
        if (sum != m_yearDays[index]) {
            qDebug().noquote() << QString::asprintf("Incorrect Index: %d, SumDays: (%d, %d)", index, sum,
                                                    m_yearDays[index]);
            correct = false;
        }
    }
    qDebug().noquote() << "Correct Table data";
    return correct;
}

void TvqLunarDateConverter::checkSolarDate(const TSolarDateRec &solar) const
{
    // This comes first, so an impossible date outside the range, such as 1881-0-40, gets the range
    // message. The month check must precede the day check, which looks up the month's length.
    if (asTuple(solar) < asTuple(SupportSolarStart()) || asTuple(solar) > asTuple(SupportSolarEnd()))
        throw LunarRangeError(QStringLiteral("유효범위를 벗어 났습니다.(양력지원 일자: %1~%2)")
                                  .arg(dateText(SupportSolarStart()), dateText(SupportSolarEnd())));
    if (solar.Month < 1 || solar.Month > 12)
        throw LunarRangeError(QStringLiteral("'%1'월은 유효하지 않은 월입니다.").arg(solar.Month));
    if (solar.Day == 0 || solar.Day > solarMonthDays(solar.Year, solar.Month))
        throw LunarRangeError(QStringLiteral("'%1'일은 유효하지 않은 일자입니다.").arg(solar.Day));
}

TLunarDateRec TvqLunarDateConverter::SolarToLunar(const TSolarDateRec &solar) const
{
    checkSolarDate(solar);

    // Solar 1881-01-30 is day 30 of the count and the first lunar day, so taking off 29 makes it
    // day 1.
    int remaining = solarDayCount(solar) - 29;
    int year = FirstYear;
    // The comparison is strict, so the last day stays in its year: day 384 is still in 1881, and
    // day 385 becomes day 1 of 1882.
    while (year <= LastYear && m_yearDays[year - FirstYear] < remaining) {
        remaining -= m_yearDays[year - FirstYear];
        ++year;
    }

    int month = 0;
    for (int position = 1; year <= LastYear && position <= MonthPositions; ++position) {
        const char c = monthCharacter(year, position);
        // Only ordinary months advance the number; a leap month keeps that of the month before.
        // For 1881-08-25 remaining starts at 208, the first seven months take 207, and day 1 of
        // leap month 7 is left.
        if (isOrdinaryMonth(c))
            ++month;
        else if (!isLeapMonth(c))
            throw LunarRangeError(QString::asprintf("Incorrect lunar month table data(Index: %d, Char: %s)", position,
                                                    c == '\0' ? "" : std::string(1, c).c_str()));
        if (remaining <= monthLength(c))
            return {std::uint16_t(year), std::uint16_t(month), std::uint16_t(remaining), isLeapMonth(c)};
        remaining -= monthLength(c);
    }
    // Only a year-length table that disagrees with its rows gets here.
    throw LunarRangeError(
        QString::asprintf("Incorrect lunar month table data(Index: %d, Char: %s)", MonthPositions + 1, ""));
}

void TvqLunarDateConverter::checkLunarDate(const TLunarDateRec &lunar) const
{
    if (lunar.Year < FirstYear || lunar.Year > LastYear)
        throw LunarRangeError(
            QStringLiteral("유효범위를 벗어 났습니다.(음력지원 일자: %1-01-01~%2-12-31)").arg(FirstYear).arg(LastYear));
    if (lunar.Month < 1 || lunar.Month > 12)
        throw LunarRangeError(QStringLiteral("'%1'월은 유효하지 않은 월입니다.").arg(lunar.Month));
    if (lunar.Day == 0)
        throw LunarRangeError(QStringLiteral("'%1'일은 유효하지 않은 일자입니다.").arg(lunar.Day));
    // Must come before the length check, because without a leap month monthPosition would point at
    // the following ordinary month.
    if (lunar.IsLeapMonth && !isLeapMonth(monthCharacter(lunar.Year, lunar.Month + 1)))
        throw LunarRangeError(QStringLiteral("음력 '%1년 %2월'은 윤달이 아닙니다.").arg(lunar.Year).arg(lunar.Month));
    const int length = monthLength(monthCharacter(lunar.Year, monthPosition(lunar)));
    if (lunar.Day > length)
        throw LunarRangeError(QStringLiteral("음력 '%1년 %2월%5'은 '%4일' 까지 있습니다.('%3일'은 유효하지 않습니다.)")
                                  .arg(lunar.Year)
                                  .arg(lunar.Month)
                                  .arg(lunar.Day)
                                  .arg(length)
                                  .arg(lunar.IsLeapMonth ? QStringLiteral("(윤달)") : QString()));
}

TSolarDateRec TvqLunarDateConverter::LunarToSolar(const TLunarDateRec &lunar) const
{
    checkLunarDate(lunar);

    int remaining = 0;
    for (int year = FirstYear; year < lunar.Year; ++year)
        remaining += m_yearDays[year - FirstYear];
    const int position = monthPosition(lunar);
    for (int before = 1; before < position; ++before)
        remaining += monthLength(monthCharacter(lunar.Year, before));
    // The 29 undoes the shift in SolarToLunar. Lunar 1882-1-1 gives 384 + 1 + 29 = 414; less 365
    // for 1881 and 31 for January, that is 1882-02-18.
    remaining += lunar.Day + 29;

    int year = FirstYear;
    while (remaining > solarYearDays(year)) {
        remaining -= solarYearDays(year);
        ++year;
    }
    int month = 1;
    // Ends by December at the latest, since remaining is no longer than the year by now.
    while (remaining > solarMonthDays(year, month)) {
        remaining -= solarMonthDays(year, month);
        ++month;
    }
    return {std::uint16_t(year), std::uint16_t(month), std::uint16_t(remaining)};
}

} // namespace orvela
