#pragma once

#include <cstdint>

namespace orvela
{

// A Gregorian date as the lunar converter takes and gives it.
struct TSolarDateRec {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;

    friend bool operator==(const TSolarDateRec &, const TSolarDateRec &) = default;
};

// A Korean lunar date; IsLeapMonth marks the leap month that follows ordinary month Month.
struct TLunarDateRec {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
    bool IsLeapMonth = false;

    friend bool operator==(const TLunarDateRec &, const TLunarDateRec &) = default;
};

} // namespace orvela
