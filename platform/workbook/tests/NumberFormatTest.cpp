// Numbers under number format codes, as a spreadsheet program shows them.
#include "NumberFormat.h"

#include <gtest/gtest.h>

using namespace orvela;

TEST(NumberFormat, ShowsNumbersAsTheSheetDoes)
{
    // Halves round away from zero, so -1234.5 gives "-1,235", while -0.4 rounds to "0" and loses
    // its sign. A trailing comma divides by 1000: 1234567 becomes 1234.567, then "1,235". A
    // section for negatives replaces the automatic minus. With 99999 the mantissa 9.9999 rounds up
    // to 10.0 and carries into the exponent, giving "1.0E+5".
    const struct {
        double value;
        QString code;
        QString shown;
    } cases[] = {
        {0.1 + 0.2, "", "0.3"},
        {45368, "General", "45368"},
        {45368, "@", "45368"},
        {1234.5, "0", "1235"},
        {2.5, "0.00", "2.50"},
        {5, "#.##", "5."},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0", "-1,235"},
        {-0.4, "0", "0"},
        {1234567, "#,##0,\"천\"", "1,235천"},
        {0.0725, "0.00%", "7.25%"},
        {-1234.5, "#,##0.00;[Red](#,##0.00)", "(1,234.50)"},
        {0, "#,##0;(#,##0);\"-\"", "-"},
        {1234.5, "[Blue]\\$#,##0.0_);[Red]-\\$#,##0.0", "$1,234.5"},
        {1234.5, "[$₩-412]#,##0", "₩1,235"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {99999, "0.0E+0", "1.0E+5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.code), c.shown) << c.value << " under " << c.code.toStdString();
}

TEST(NumberFormat, ShowsDatesAndTimesInBothDateSystems)
{
    // The two serials for 2024-03-17 differ by 1462, the 1900 serial of 1904-01-01. Code m means
    // minutes next to hours or seconds and months elsewhere. 45368.999995 lies 0.432 seconds
    // before midnight, so rounding to whole seconds must carry into the next day. Brackets count
    // elapsed time: 1.5 days under [mm] is 36*60 = 2160 minutes.
    const struct {
        double serial;
        QString code;
        DateSystem dates;
        QString shown;
    } cases[] = {
        {45368, builtInNumberFormat(14), DateSystem::Date1900, "2024-03-17"},
        {43906, builtInNumberFormat(14), DateSystem::Date1904, "2024-03-17"},
        {0, "yyyy-mm-dd", DateSystem::Date1904, "1904-01-01"},
        // The 1900 system counts a 29 February 1900 that never was; dates on both sides stay true.
        {59, "yyyy-mm-dd", DateSystem::Date1900, "1900-02-28"},
        {60, "yyyy-mm-dd", DateSystem::Date1900, "1900-02-29"},
        {61, "yyyy-mm-dd", DateSystem::Date1900, "1900-03-01"},
        {1, "d-mmm-yy", DateSystem::Date1900, "1-Jan-00"},
        {45368.75, builtInNumberFormat(22), DateSystem::Date1900, "2024-03-17 18:00"},
        {45368, "dddd, mmmm d, yyyy", DateSystem::Date1900, "Sunday, March 17, 2024"},
        {45368, "[$-412]yyyy\"년\" m\"월\" d\"일\" dddd", DateSystem::Date1900, "2024년 3월 17일 일요일"},
        {45368, "yy.m.d (ddd)", DateSystem::Date1900, "24.3.17 (Sun)"},
        {0.5, builtInNumberFormat(18), DateSystem::Date1900, "12:00 PM"},
        {0, builtInNumberFormat(19), DateSystem::Date1900, "12:00:00 AM"},
        {0.75, "h AM/PM", DateSystem::Date1900, "6 PM"},
        {0.25, "hh:mm a/p", DateSystem::Date1900, "06:00 a"},
        {45368.999995, "yyyy-mm-dd hh:mm:ss", DateSystem::Date1900, "2024-03-18 00:00:00"},
        {754.5 / 86400, builtInNumberFormat(47), DateSystem::Date1900, "12:34.5"},
        {1.5, builtInNumberFormat(46), DateSystem::Date1900, "36:00:00"},
        {1.5, "[mm]:ss", DateSystem::Date1900, "2160:00"},
        {(9 * 3600 + 5 * 60 + 7) / 86400.0, "h\"시\" mm\"분\" ss\"초\"", DateSystem::Date1900, "9시 05분 07초"},
        {(5 * 60 + 7) / 86400.0, builtInNumberFormat(45), DateSystem::Date1900, "05:07"},
    };
    // The date system is part of the message because the same code is tried under both.
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.serial, c.code, c.dates), c.shown)
            << c.serial << " under " << c.code.toStdString() << (c.dates == DateSystem::Date1904 ? " (1904)" : "");
}
