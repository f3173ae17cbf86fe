#pragma once

#include "LunarMonthTable.h"
#include "vqLunarDateType.h"

namespace orvela
{

// Converts between Gregorian dates and Korean lunar dates (leap months included) for the lunar
// years 1881 to 2100, solar 1881-01-30 to 2101-01-28. Invalid input raises LunarRangeError with the
// message the user is shown.
//
// Month positions are counted from 1 within a year's row; a year has 12 or, with its leap month, 13.
class TvqLunarDateConverter
{
public:
    TvqLunarDateConverter();
    // Another table of the same shape, for checking the table checks themselves.
    TvqLunarDateConverter(const lunar_table::LunarMonthRows &rows, const lunar_table::LunarYearDays &yearDays);

    TLunarDateRec SolarToLunar(const TSolarDateRec &solar) const;
    TSolarDateRec LunarToSolar(const TLunarDateRec &lunar) const;

    static TSolarDateRec SupportSolarStart() { return {1881, 1, 30}; }
    static TSolarDateRec SupportSolarEnd() { return {2101, 1, 28}; }
    static TLunarDateRec SupportLunarStart() { return {1881, 1, 1, false}; }
    TLunarDateRec SupportLunarEnd() const;

    // 29 or 30; 0 for a leap month the year does not have after that month, or a year or month
    // outside the table.
    int GetLunarDaysOfMonth(int year, int month, bool leap) const;
    // The month number and leap flag of a position; false when the position holds no month.
    bool GetLunarMonthFromMonthIndex(int year, int position, bool &leap, int &month) const;
    // True when the year's row holds a month at that position (despite the name).
    bool InvalidMonthIndex(int year, int position) const;
    // Checks every row's sum against the year-length table and reports to the debug output;
    // true when all agree.
    bool TestData() const;

private:
    // The row character at a position, '\0' outside the year's row or the table.
    char monthCharacter(int year, int position) const;
    int leapPositionsUpTo(int year, int lastPosition) const;
    int monthPosition(const TLunarDateRec &lunar) const;

    void checkSolarDate(const TSolarDateRec &solar) const;
    void checkLunarDate(const TLunarDateRec &lunar) const;

    lunar_table::LunarMonthRows m_rows;
    lunar_table::LunarYearDays m_yearDays;
};

} // namespace orvela
