/*
 * Checks which entries the two generators give, without writing a calendar file. drain() pulls a
 * generator until it returns null and turns each entry into text, so dates and summaries can be
 * compared as plain strings. The expected values lean on 1881 to 1883, where a leap month and a
 * second month of changing length bring out the special cases.
 */
#include "CalendarDataGenerator.h"
#include "LunarErrors.h"
#include "SpecifiedData.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

struct Entry {
    QString solar;
    QString lunar;
    QString summary;
};

QString solarText(const TSolarDateRec &d)
{
    return QString::asprintf("%04d-%02d-%02d", d.Year, d.Month, d.Day);
}
// A trailing L marks a leap month, which otherwise has the same number as the month before it:
// "1881-7-1" and "1881-7-1L" are different days.
QString lunarText(const TLunarDateRec &d)
{
    return QString::asprintf("%d-%d-%d%s", d.Year, d.Month, d.Day, d.IsLeapMonth ? "L" : "");
}

std::vector<Entry> drain(TCalendarDataGenerator &generator)
{
    std::vector<Entry> entries;
    // Each entry is copied into strings before the next call, so the result does not depend on how
    // long the returned pointer stays valid.
    while (const TCalendarData *data = generator.NextData())
        entries.push_back({solarText(data->FSolarDate), lunarText(data->FLunarDate), data->FSummary});
    return entries;
}

std::vector<Entry> lunarCalendar(int displayType, int firstYear, int lastYear)
{
    TLunarCalendarSource source(displayType);
    TLunarCalendarDataGenerator generator(source, firstYear, lastYear);
    return drain(generator);
}

} // namespace

TEST(LunarCalendarGenerator, EntryCountsByDisplayType)
{
    // 1882 has 12 months, 1881 13 (a leap month after the 7th).
    struct Case {
        int displayType, firstYear, lastYear;
        size_t entries;
    };
    // Each count is days per month times months: type 2 has three days, giving 36 for 12 months
    // and 39 for 13; type 1 has four, types 0 and 3 seven. Years outside the table are skipped, so
    // 2100 to 2200 gives only 2100's 36 entries and 1800 to 1881 only 1881's 39.
    const Case cases[] = {{2, 1882, 1882, 36}, {2, 1881, 1881, 39}, {1, 1882, 1882, 48}, {0, 1882, 1882, 84},
                          {3, 1881, 1881, 91}, {2, 1881, 1882, 75}, {4, 1881, 1882, 0},  {-1, 1881, 1881, 0},
                          {2, 1882, 1881, 0},  {2, 2100, 2200, 36}, {2, 1800, 1881, 39}};
    for (const auto &c : cases)
        EXPECT_EQ(lunarCalendar(c.displayType, c.firstYear, c.lastYear).size(), c.entries)
            << "type " << c.displayType << ", " << c.firstYear << "-" << c.lastYear;
}

TEST(LunarCalendarGenerator, SummariesAndDatesOfAMonthWithALeapMonth)
{
    const std::vector<Entry> type3 = lunarCalendar(3, 1881, 1881);
    // 1881's first month has 29 days; its leap month follows the 7th (positions 8, days 1..29).
    const Entry expected[] = {
        {"1881-01-30", "1881-1-1", "정월"},      {"1881-02-03", "1881-1-5", "1.5"},
        {"1881-02-08", "1881-1-10", "1.10"},     {"1881-02-13", "1881-1-15", "보름"},
        {"1881-02-18", "1881-1-20", "1.20"},     {"1881-02-23", "1881-1-25", "1.25"},
        {"1881-02-27", "1881-1-29", "그믐(29)"}, {"1881-02-28", "1881-2-1", "이월"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(type3[i].solar, expected[i].solar) << i;
        EXPECT_EQ(type3[i].lunar, expected[i].lunar) << i;
        EXPECT_EQ(type3[i].summary, expected[i].summary) << i;
    }
    // The 7th month has 30 days, its leap month 29.
    const auto at = [&](const QString &lunar) {
        // Looks an entry up by its lunar date, so the checks below need no positions; an absent
        // date shows up as "missing".
        const auto found = std::find_if(type3.begin(), type3.end(), [&](const Entry &e) { return e.lunar == lunar; });
        return found == type3.end() ? QString("missing") : found->summary;
    };
    // Day 99 of the source has become the real last day, 30 in the 7th month and 29 in its leap
    // month.
    EXPECT_EQ(at("1881-7-30"), "그믐(30)");
    EXPECT_EQ(at("1881-7-1L"), "윤칠월");
    EXPECT_EQ(at("1881-7-5L"), "(윤)7.5");
    EXPECT_EQ(at("1881-7-29L"), "그믐(29)");
    EXPECT_EQ(at("1881-11-1"), "동짓달");
    EXPECT_EQ(at("1881-12-1"), "섣달");

    const std::vector<Entry> type2 = lunarCalendar(2, 1881, 1881);
    // Type 2 numbers the last day too, where type 3 would call it "그믐(29)".
    EXPECT_EQ(type2[2].summary, "1.29");
    // Seven months of three days fill indexes 0 to 20, so the leap month starts at 21 and its 15th
    // day is at 22.
    EXPECT_EQ(type2[22].lunar, "1881-7-15L");
    EXPECT_EQ(type2[22].summary, "(윤)7.15");
    EXPECT_EQ(type2.back().solar, "1882-02-17");
}

TEST(SpecifiedCalendarGenerator, RepeatsTheEntriesEveryYear)
{
    TSpecifiedDataList list;
    // Added in reverse order on purpose of the check: the keys "01-01-a" and "02-99-b" must bring
    // the first month to the front.
    list.AppendData(std::make_unique<TSpecifiedData>(2, 99, "월말", "b"));
    list.AppendData(std::make_unique<TSpecifiedData>(1, 1, "설날", "a"));

    for (const bool showDate : {false, true}) {
        // A new source per round starts at the first entry again, while the list is shared by both
        // rounds.
        TSpecifiedCalendarSource source(showDate, list);
        TSpecifiedCalendarDataGenerator generator(source, 1882, 1883);
        const std::vector<Entry> entries = drain(generator);
        // Two entries in each of two years; asserted because the lines below index up to 3.
        ASSERT_EQ(entries.size(), 4u);
        // 1882's 2nd month has 30 days, 1883's 29.
        EXPECT_EQ(entries[0].lunar, "1882-1-1");
        EXPECT_EQ(entries[0].solar, "1882-02-18");
        EXPECT_EQ(entries[1].lunar, "1882-2-30");
        // Day 99 is worked out anew for each year, so the same entry falls on day 30 in 1882 and
        // day 29 in 1883.
        EXPECT_EQ(entries[3].lunar, "1883-2-29");
        EXPECT_EQ(entries[0].summary, showDate ? "(1/1)설날" : "설날");
        EXPECT_EQ(entries[3].summary, showDate ? "(2/29)월말" : "월말");
    }
}

TEST(SpecifiedCalendarGenerator, StopsAtADayTheMonthHasNot)
{
    TSpecifiedDataList list;
    // A plain 30 is taken literally, unlike 99, and is not shortened to fit a month of 29 days.
    list.AppendData(2, 30, "기념일");
    TSpecifiedCalendarSource source(false, list);
    TSpecifiedCalendarDataGenerator generator(source, 1882, 1883);
    ASSERT_NE(generator.NextData(), nullptr); // 1882's 2nd month has 30 days
    try {
        generator.NextData();
        // Reached only when the call above raises nothing.
        FAIL() << "1883-02-30 was accepted";
    } catch (const LunarRangeError &e) {
        EXPECT_EQ(e.message(), "음력 '1883년 2월'은 '29일' 까지 있습니다.('30일'은 유효하지 않습니다.)");
    }
}

TEST(SpecifiedCalendarGenerator, GivesNothingForAnEmptyListOrAnEmptyRange)
{
    TSpecifiedDataList empty;
    TSpecifiedCalendarSource emptySource(true, empty);
    // The full range of years must still come to an end when no year has an entry.
    TSpecifiedCalendarDataGenerator fromEmpty(emptySource, 1881, 2100);
    EXPECT_EQ(fromEmpty.NextData(), nullptr);

    TSpecifiedDataList list;
    list.AppendData(1, 1, "설날");
    TSpecifiedCalendarSource source(true, list);
    TSpecifiedCalendarDataGenerator backwards(source, 1990, 1989);
    EXPECT_EQ(backwards.NextData(), nullptr);
}
