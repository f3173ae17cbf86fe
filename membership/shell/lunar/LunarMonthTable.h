#pragma once

#include <array>
#include <string_view>

// The lengths of every month of the Korean lunar calendar for the lunar years the program converts,
// generated into LunarMonthTable.cpp by tools/generate.sh.
namespace orvela::lunar_table
{

inline constexpr int FirstYear = 1881;
inline constexpr int LastYear = 2100;
inline constexpr int YearCount = LastYear - FirstYear + 1;
inline constexpr int MonthPositions = 13;

// One row of 13 characters per lunar year, the months in calendar order.
using LunarMonthRows = std::array<std::string_view, YearCount>;
// The day count of each lunar year: its row's sum.
using LunarYearDays = std::array<int, YearCount>;

extern const LunarMonthRows MonthRows;
extern const LunarYearDays YearDays;

} // namespace orvela::lunar_table
