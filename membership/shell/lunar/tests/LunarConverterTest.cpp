/*
 * Tests the converter between solar and Korean lunar dates, and the calendar controller that
 * offers the same conversions. Two sweeps walk the whole supported range, one by solar day and one
 * by lunar month position, and check that dates survive the round trip and follow on without gaps.
 * Tables of cases then pin known dates, error messages, month lengths and month positions. Most
 * tests share one constant converter on the built-in tables; the broken-table test builds its own
 * from altered copies.
 */
#include "LunarErrors.h"
#include "MakeCalendarController.h"
#include "vqLunarDateConverter.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// Turns a QDate into the converter's record, so that QDate can do the calendar arithmetic
// independently of the code under test.
TSolarDateRec solarOf(const QDate &d)
{
    return {std::uint16_t(d.year()), std::uint16_t(d.month()), std::uint16_t(d.day())};
}

// Marks a leap month in the text, because it shares its number with the month before it: {1881, 7,
// 1, true} gives "1881-07-01 leap", and the ordinary month gives "1881-07-01".
QString lunarText(const TLunarDateRec &l)
{
    return QString::asprintf("%d-%02d-%02d%s", l.Year, l.Month, l.Day, l.IsLeapMonth ? " leap" : "");
}

// The message a conversion raises, or "" when it converts.
template <typename Call> QString errorOf(Call call)
{
    // Only LunarRangeError becomes text. Another exception type passes through and fails the
    // calling test instead of looking like a wrong message.
    try {
        call();
    } catch (const LunarRangeError &e) {
        return e.message();
    }
    return {};
}

const TvqLunarDateConverter converter;

} // namespace

// Walks by solar date, so QDate supplies the days and the converter must answer with an unbroken
// run of lunar days.
TEST(LunarConverter, EverySupportedSolarDayGoesToTheNextLunarDayAndBack)
{
    const QDate first(1881, 1, 30);
    const QDate last(2101, 1, 28);
    TLunarDateRec previous{};
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const TLunarDateRec lunar = converter.SolarToLunar(solarOf(day));
        ASSERT_EQ(converter.LunarToSolar(lunar), solarOf(day)) << day.toString(Qt::ISODate).toStdString();
        if (day == first) {
            ASSERT_EQ(lunar, (TLunarDateRec{1881, 1, 1, false}));
        } else if (lunar.Day != 1) {
            // Within a month the lunar day just counts on.
            ASSERT_EQ(lunar, (TLunarDateRec{previous.Year, previous.Month, std::uint16_t(previous.Day + 1),
                                            previous.IsLeapMonth}))
                << day.toString(Qt::ISODate).toStdString();
        } else {
            // Day 1 means that a month has just ended, so the day before must have been the last
            // of its month: 29 or 30, and exactly the length the converter reports for it.
            ASSERT_TRUE(previous.Day == 29 || previous.Day == 30) << lunarText(previous).toStdString();
            ASSERT_EQ(previous.Day, converter.GetLunarDaysOfMonth(previous.Year, previous.Month, previous.IsLeapMonth));
        }
        previous = lunar;
    }
    // Shows that the walk reached the end of the last lunar year, as previous holds the result for
    // 2101-01-28.
    EXPECT_EQ(previous, (TLunarDateRec{2100, 12, 29, false}));
}

// The reverse walk: lunar dates are built from month positions, and the solar date must advance by
// one for each of them. A month that is missing, doubled or of the wrong length shows at the first
// day it shifts.
TEST(LunarConverter, EveryLunarDayGoesToConsecutiveSolarDaysAndBack)
{
    QDate expected(1881, 1, 30);
    for (int year = 1881; year <= 2100; ++year) {
        bool leap = false;
        int month = 0;
        // Position counts the leap month too, so the loop ends at 13 in a year of 12 months and at
        // 14 in a leap year such as 1881.
        for (int position = 1; converter.GetLunarMonthFromMonthIndex(year, position, leap, month); ++position) {
            const int length = converter.GetLunarDaysOfMonth(year, month, leap);
            for (int day = 1; day <= length; ++day) {
                const TLunarDateRec lunar{std::uint16_t(year), std::uint16_t(month), std::uint16_t(day), leap};
                const TSolarDateRec solar = converter.LunarToSolar(lunar);
                ASSERT_EQ(solar, solarOf(expected)) << lunarText(lunar).toStdString();
                ASSERT_EQ(converter.SolarToLunar(solar), lunar);
                expected = expected.addDays(1);
            }
        }
    }
    // One day past the supported end, since expected is advanced after the last day as well.
    EXPECT_EQ(expected, QDate(2101, 1, 29));
}

TEST(LunarConverter, KnownDatesConvert)
{
    struct Case {
        QDate solar;
        TLunarDateRec lunar;
    };
    const Case cases[] = {
        {{1881, 1, 30}, {1881, 1, 1, false}},
        {{1881, 9, 23}, {1881, 8, 1, false}}, // the day after the 29-day leap 7th month ends
        {{1881, 8, 25}, {1881, 7, 1, true}},
        {{2000, 2, 29}, {2000, 1, 25, false}},
        {{2017, 1, 28}, {2017, 1, 1, false}}, // Seollal 2017
        {{2017, 2, 26}, {2017, 2, 1, false}}, // the institute's 29-day first month (ICU has 30)
        {{2017, 6, 24}, {2017, 5, 1, true}},  // leap 5th month of 2017
        {{2100, 12, 31}, {2100, 12, 1, false}},
        {{2101, 1, 28}, {2100, 12, 29, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.solar.toString(Qt::ISODate).toStdString());
        // Lunar dates are compared as text so that a failure prints a readable date.
        EXPECT_EQ(lunarText(converter.SolarToLunar(solarOf(c.solar))), lunarText(c.lunar));
        EXPECT_EQ(converter.LunarToSolar(c.lunar), solarOf(c.solar));
    }
}

TEST(LunarConverter, InvalidSolarDatesAreRefusedWithTheirMessage)
{
    const QString range = "유효범위를 벗어 났습니다.(양력지원 일자: 1881-1-30~2101-1-28)";
    struct Case {
        TSolarDateRec solar;
        QString message;
    };
    // The range is compared as a whole date, so 2101-2-1 and 2102-1-10 get the range message
    // although month and day exist. Dates inside the range have the month checked before the day.
    // 1900 has no 29 February, being divisible by 100 but not by 400, while 2000 has one.
    const Case cases[] = {
        {{1881, 1, 29}, range},
        {{2101, 1, 29}, range},
        {{2101, 2, 1}, range},
        {{2102, 1, 10}, range},
        {{0, 0, 0}, range},
        {{1881, 0, 40}, range}, // the range is checked first
        {{2000, 13, 1}, "'13'월은 유효하지 않은 월입니다."},
        {{2000, 0, 1}, "'0'월은 유효하지 않은 월입니다."},
        {{2000, 1, 0}, "'0'일은 유효하지 않은 일자입니다."},
        {{2000, 4, 31}, "'31'일은 유효하지 않은 일자입니다."},
        {{2000, 2, 30}, "'30'일은 유효하지 않은 일자입니다."},
        {{1900, 2, 29}, "'29'일은 유효하지 않은 일자입니다."},
        {{2000, 2, 29}, ""},
        {{2101, 1, 28}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::asprintf("%d-%d-%d", c.solar.Year, c.solar.Month, c.solar.Day).toStdString());
        EXPECT_EQ(errorOf([&] { converter.SolarToLunar(c.solar); }), c.message);
    }
}

TEST(LunarConverter, InvalidLunarDatesAreRefusedWithTheirMessage)
{
    const QString range = "유효범위를 벗어 났습니다.(음력지원 일자: 1881-01-01~2100-12-31)";
    struct Case {
        TLunarDateRec lunar;
        QString message;
    };
    // Only the year decides the range message here, so 2100-12-30 is refused for the length of its
    // month instead. Day 30 of month 7 in 1881 depends on the leap flag: the ordinary month has 30
    // days, the leap month 29.
    const Case cases[] = {
        {{1880, 12, 1, false}, range},
        {{2101, 1, 1, false}, range},
        {{2000, 0, 1, false}, "'0'월은 유효하지 않은 월입니다."},
        {{2000, 13, 1, false}, "'13'월은 유효하지 않은 월입니다."},
        {{2000, 1, 0, false}, "'0'일은 유효하지 않은 일자입니다."},
        {{1882, 7, 1, true}, "음력 '1882년 7월'은 윤달이 아닙니다."},
        {{1881, 7, 1, true}, ""},
        {{1881, 7, 30, true}, "음력 '1881년 7월(윤달)'은 '29일' 까지 있습니다.('30일'은 유효하지 않습니다.)"},
        {{1881, 7, 30, false}, ""},
        {{1881, 1, 30, false}, "음력 '1881년 1월'은 '29일' 까지 있습니다.('30일'은 유효하지 않습니다.)"},
        {{1881, 1, 31, false}, "음력 '1881년 1월'은 '29일' 까지 있습니다.('31일'은 유효하지 않습니다.)"},
        {{2100, 12, 30, false}, "음력 '2100년 12월'은 '29일' 까지 있습니다.('30일'은 유효하지 않습니다.)"},
        // The institute puts 1890's leap month after the 2nd month, not after 1889's 12th (ICU).
        {{1890, 2, 1, true}, ""},
        {{1889, 12, 1, true}, "음력 '1889년 12월'은 윤달이 아닙니다."},
        {{1895, 12, 30, false}, "음력 '1895년 12월'은 '29일' 까지 있습니다.('30일'은 유효하지 않습니다.)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(lunarText(c.lunar).toStdString());
        EXPECT_EQ(errorOf([&] { converter.LunarToSolar(c.lunar); }), c.message);
    }
}

// The four limits come from separate functions, so this checks that the first and last lunar days
// convert to exactly the first and last solar days.
TEST(LunarConverter, SupportedRangeEndsMatchEachOther)
{
    EXPECT_EQ(TvqLunarDateConverter::SupportSolarStart(), (TSolarDateRec{1881, 1, 30}));
    EXPECT_EQ(TvqLunarDateConverter::SupportSolarEnd(), (TSolarDateRec{2101, 1, 28}));
    EXPECT_EQ(TvqLunarDateConverter::SupportLunarStart(), (TLunarDateRec{1881, 1, 1, false}));
    EXPECT_EQ(converter.SupportLunarEnd(), (TLunarDateRec{2100, 12, 29, false}));
    EXPECT_EQ(converter.LunarToSolar(TvqLunarDateConverter::SupportLunarStart()),
              TvqLunarDateConverter::SupportSolarStart());
    EXPECT_EQ(converter.LunarToSolar(converter.SupportLunarEnd()), TvqLunarDateConverter::SupportSolarEnd());
}

TEST(LunarConverter, MonthLengthsAndPositions)
{
    // 1881: 1 2 1 2 1 2 2 3 2 2 1 2 1 (leap 29-day month after the 7th); 1882 has no leap month.
    struct Length {
        int year, month;
        bool leap;
        int days;
    };
    // A length of 0 is the answer for a month that does not exist: a leap month the year lacks, a
    // month number outside 1 to 12, or a year outside the table.
    const Length lengths[] = {{1881, 1, false, 29},  {1881, 7, false, 30}, {1881, 7, true, 29}, {1881, 8, false, 30},
                              {1881, 12, false, 29}, {1882, 7, true, 0},   {1881, 6, true, 0},  {1880, 1, false, 0},
                              {2101, 1, false, 0},   {2000, 13, false, 0}, {2000, 0, false, 0}};
    for (const auto &l : lengths)
        EXPECT_EQ(converter.GetLunarDaysOfMonth(l.year, l.month, l.leap), l.days)
            << l.year << "-" << l.month << (l.leap ? " leap" : "");

    struct Position {
        int year, position;
        bool exists;
        int month;
        bool leap;
    };
    // After a leap month the position runs one ahead of the month number: in 1881 position 8 is
    // leap month 7 and position 9 is month 8. Position 13 of 1882 is the unused last place of a
    // 12-month row, and position 14 lies past any row.
    const Position positions[] = {{1881, 1, true, 1, false},   {1881, 7, true, 7, false},   {1881, 8, true, 7, true},
                                  {1881, 9, true, 8, false},   {1881, 13, true, 12, false}, {1884, 6, true, 5, true},
                                  {1882, 12, true, 12, false}, {1882, 13, false, 0, false}, {1881, 14, false, 0, false},
                                  {1881, 0, false, 0, false},  {1880, 1, false, 0, false}};
    for (const auto &p : positions) {
        SCOPED_TRACE(testing::Message() << p.year << " position " << p.position);
        bool leap = false;
        int month = 0;
        // InvalidMonthIndex returns true when the position does hold a month, so it is compared
        // with exists directly.
        EXPECT_EQ(converter.InvalidMonthIndex(p.year, p.position), p.exists);
        ASSERT_EQ(converter.GetLunarMonthFromMonthIndex(p.year, p.position, leap, month), p.exists);
        if (p.exists) {
            EXPECT_EQ(month, p.month);
            EXPECT_EQ(leap, p.leap);
        }
    }
}

TEST(LunarConverter, TableChecksFindABrokenTable)
{
    EXPECT_TRUE(converter.TestData());

    // Copies, so that spoiling the first row leaves the shared tables intact for the other tests.
    lunar_table::LunarMonthRows rows = lunar_table::MonthRows;
    lunar_table::LunarYearDays days = lunar_table::YearDays;
    rows[0] = "1212121221220"; // 355 days, while the year-length table still says 384
    const TvqLunarDateConverter broken(rows, days);
    EXPECT_FALSE(broken.TestData());
    // Day 356 of lunar 1881 lies past the row's last month.
    const QDate day356 = QDate(1881, 1, 30).addDays(355);
    // The year table's 384 keeps day 356 in 1881. The row's 12 months use up 355 days, so one day
    // is left at position 13, where the character is '0'.
    EXPECT_EQ(errorOf([&] { broken.SolarToLunar(solarOf(day356)); }),
              "Incorrect lunar month table data(Index: 13, Char: 0)");
}

TEST(MakeCalendarController, SupportsTheTableYearsOnly)
{
    struct Case {
        int year;
        bool supported;
    };
    for (const Case c : {Case{1880, false}, Case{1881, true}, Case{2000, true}, Case{2100, true}, Case{2101, false}}) {
        // The message is written only when the year is refused; a supported year must leave the
        // caller's text alone.
        QString message = "unchanged";
        EXPECT_EQ(TMakeCalendarController::SupportRangeYear(c.year, message), c.supported) << c.year;
        EXPECT_EQ(message, c.supported
                               ? QString("unchanged")
                               : QString("'%1'년도는 지원하지 않습니다.\r\n(지원기간: 1881년 ~ 2100년)").arg(c.year));
    }
}

// The controller must give the converter's results and let its errors through with their text
// unchanged.
TEST(MakeCalendarController, ConvertsAndPassesErrorsOn)
{
    TMakeCalendarController controller;
    EXPECT_EQ(controller.SolarToLunar({2024, 2, 10}), (TLunarDateRec{2024, 1, 1, false}));
    EXPECT_EQ(controller.LunarToSolar({2024, 1, 1, false}), (TSolarDateRec{2024, 2, 10}));
    EXPECT_EQ(errorOf([&] {
                  controller.SolarToLunar({1881, 1, 29});
              }),
              "유효범위를 벗어 났습니다.(양력지원 일자: 1881-1-30~2101-1-28)");
    // Callers that know only std::exception still read the message.
    try {
        controller.LunarToSolar({1882, 7, 1, true});
        FAIL() << "no error";
    } catch (const std::exception &e) {
        // what() has to hold the Korean message as UTF-8, or it would not read back equal here.
        EXPECT_EQ(QString::fromUtf8(e.what()), "음력 '1882년 7월'은 윤달이 아닙니다.");
    }
}
