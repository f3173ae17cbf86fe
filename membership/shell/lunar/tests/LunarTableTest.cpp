/*
 * Checks the month-length table itself, then the new-year dates the converter derives from it.
 * Rows are compared with fixed samples, and all years are tested for their form and for agreement
 * with the separate year-length table. Because a lunar date is converted by adding up all earlier
 * year lengths, the new-year tests also catch errors that build up over the years.
 */
#include "LunarMonthTable.h"
#include "vqLunarDateConverter.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orvela;
using namespace orvela::lunar_table;

namespace
{

// The year is turned into an index without a check, so it must lie between FirstYear and LastYear;
// 1881 is index 0.
std::string_view rowOf(int year)
{
    return MonthRows[year - FirstYear];
}
int daysOf(int year)
{
    return YearDays[year - FirstYear];
}

} // namespace

TEST(LunarMonthTable, HoldsThePublishedRows)
{
    const std::pair<int, std::string_view> rows[] = {
        {1881, "1212122322121"},
        {1882, "1212121221220"},
        {1883, "1121121222120"},
        {1884, "2112132122122"},
        {2098, "2212112112210"},
        {2099, "2223211211212"},
        {2100, "2212121211210"},
        // Years in which ICU's Korean calendar differs from the Korea Astronomy and Space Science
        // Institute; the institute's months hold.
        {1889, "2122121212120"},
        {1890, "1232122121212"},
        {1895, "2121231212121"},
        {1896, "2221211212120"},
        {2017, "1212132121222"}};
    for (const auto &[year, row] : rows)
        EXPECT_EQ(rowOf(year), row) << year;
}

TEST(LunarMonthTable, YearLengthsAreTheRowSums)
{
    // The row of 1881 has seven 30-day and six 29-day months, leap month included: 210 + 174 =
    // 384.
    EXPECT_EQ((std::vector<int>{daysOf(1881), daysOf(1882), daysOf(1883), daysOf(1884)}),
              (std::vector<int>{384, 355, 354, 384}));
    EXPECT_EQ((std::vector<int>{daysOf(2098), daysOf(2099), daysOf(2100)}), (std::vector<int>{354, 384, 354}));
    for (int year = FirstYear; year <= LastYear; ++year) {
        SCOPED_TRACE(year);
        const std::string_view row = rowOf(year);
        ASSERT_EQ(row.size(), 13u);
        int sum = 0;
        // Other characters add nothing, so a stray one shows up as a sum that is too small.
        for (const char c : row)
            sum += c == '1' || c == '3' ? 29 : c == '2' || c == '4' ? 30 : 0;
        EXPECT_EQ(sum, daysOf(year));
        EXPECT_GE(daysOf(year), 353);
        EXPECT_LE(daysOf(year), 385);
        // A year has 12 ordinary months and at most one leap month, which never opens the year.
        const auto leaps = std::count_if(row.begin(), row.end(), [](char c) { return c == '3' || c == '4'; });
        const auto ordinary = std::count_if(row.begin(), row.end(), [](char c) { return c == '1' || c == '2'; });
        EXPECT_EQ(ordinary, 12);
        EXPECT_LE(leaps, 1);
        // The 13th place is '0' exactly when there is no leap month, which keeps the unused place
        // at the end of the row.
        EXPECT_EQ(row.back() == '0', leaps == 0);
        EXPECT_TRUE(row.front() == '1' || row.front() == '2');
    }
}

// A wrong year length would shift all later new years, so this window shows drift as well as a
// single bad year.
TEST(LunarMonthTable, EveryNewYearFallsBetweenJanuary21AndFebruary20)
{
    const TvqLunarDateConverter converter;
    for (int year = FirstYear; year <= LastYear; ++year) {
        const TSolarDateRec solar = converter.LunarToSolar({std::uint16_t(year), 1, 1, false});
        const QDate newYear(solar.Year, solar.Month, solar.Day);
        EXPECT_GE(newYear, QDate(year, 1, 21)) << year;
        EXPECT_LE(newYear, QDate(year, 2, 20)) << year;
    }
}

TEST(LunarMonthTable, DisputedYearsStartOnTheInstitutesNewYear)
{
    const TvqLunarDateConverter converter;
    // Neighbouring years also fix the length of the first: from 1889-01-31 to 1890-01-21 is 355
    // days, and from 2017-01-28 to 2018-02-16 is 384.
    const std::pair<int, QDate> newYears[] = {{1889, {1889, 1, 31}}, {1890, {1890, 1, 21}}, {1895, {1895, 1, 26}},
                                              {1896, {1896, 2, 13}}, {2017, {2017, 1, 28}}, {2018, {2018, 2, 16}}};
    for (const auto &[year, date] : newYears) {
        const TSolarDateRec solar = converter.LunarToSolar({std::uint16_t(year), 1, 1, false});
        EXPECT_EQ(QDate(solar.Year, solar.Month, solar.Day), date) << year;
    }
}
