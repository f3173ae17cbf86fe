/*
 * Tests dated entries and the list that owns them. An entry's key joins month, day and identifier,
 * and the list sorts, finds and deletes by that key, while lookups by date hand out a separate
 * collection that only borrows the entries.
 */
#include "SpecifiedData.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvela;

TEST(SpecifiedData, KeyAndDayText)
{
    // Day 99 stands for the last day of the month: it is shown as a word, but the key keeps the
    // number, so it sorts after the numbered days.
    const TSpecifiedData lastDay(3, 99, "제사", "abc");
    EXPECT_EQ(lastDay.Key(), "03-99-abc");
    EXPECT_EQ(lastDay.DayText(), "말");
    const TSpecifiedData fifth(11, 5, "생일", "x");
    EXPECT_EQ(fifth.Key(), "11-05-x");
    EXPECT_EQ(fifth.DayText(), "05");
}

TEST(SpecifiedData, NewIdentifiersAreTwentyLowerCaseLettersOrDigits)
{
    const QRegularExpression pattern("^[0-9a-z]{20}$");
    const QString first = TSpecifiedData::NewIdentifier();
    EXPECT_TRUE(pattern.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, TSpecifiedData::NewIdentifier());
}

TEST(SpecifiedDataList, KeepsEntriesInKeyOrderAndFindsThem)
{
    TSpecifiedDataList list;
    // Appended first but latest in the year, so it must move to the end, and the returned pointer
    // must still be good after the later appends.
    TSpecifiedData *december = list.AppendData(12, 1, "섣달");
    list.AppendData(std::make_unique<TSpecifiedData>(1, 15, "보름", "b"));
    // Same month and day as the entry before, with no identifier given. It must end up with a
    // generated one, which keeps the two keys apart.
    TSpecifiedData *given = list.AppendData(std::make_unique<TSpecifiedData>(1, 15, "대보름"));
    list.AppendData(std::make_unique<TSpecifiedData>(1, 2, "둘째", "a"));

    EXPECT_EQ(given->Identifier().size(), 20);
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 1; i < list.GetCount(); ++i)
        EXPECT_LT(list.Get(i - 1)->Key(), list.Get(i)->Key());
    EXPECT_EQ(list.Get(0)->Summary(), "둘째");
    EXPECT_EQ(list.Get(3), december);
    EXPECT_EQ(list.Get(4), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);

    // Both entries of the day are returned, and a date without entries gives an empty collection.
    const TSpecifiedDatas fifteenth = list.GetDatas(1, 15);
    ASSERT_EQ(fifteenth.Count(), 2);
    EXPECT_EQ(fifteenth.Get(0)->Month(), 1);
    EXPECT_EQ(fifteenth.Get(1)->Day(), 15);
    EXPECT_EQ(fifteenth.Get(2), nullptr);
    EXPECT_EQ(list.GetDatas(5, 5).Count(), 0);
}

TEST(SpecifiedDataList, DeletesByKeyOrIndex)
{
    TSpecifiedDataList list;
    list.AppendData(std::make_unique<TSpecifiedData>(1, 1, "설", "a"));
    list.AppendData(std::make_unique<TSpecifiedData>(8, 15, "추석", "b"));
    list.AppendData(std::make_unique<TSpecifiedData>(5, 5, "단오", "c"));

    EXPECT_TRUE(list.DeleteData(TSpecifiedData(8, 15, "다른 이름", "b"))); // found by its key
    // Date and summary match, but the identifier differs, so nothing may be deleted.
    EXPECT_FALSE(list.DeleteData(TSpecifiedData(8, 15, "추석", "zz")));
    // Index 0 follows key order and not the order of appending, so this removes 01-01-a and leaves
    // 05-05-c.
    EXPECT_TRUE(list.DeleteData(0));
    EXPECT_FALSE(list.DeleteData(5));
    EXPECT_FALSE(list.DeleteData(-1));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(0)->Summary(), "단오");

    TSpecifiedDatas borrowed;
    borrowed.Add(list.Get(0));
    borrowed.Clear();
    EXPECT_EQ(borrowed.Count(), 0);
    EXPECT_EQ(list.GetCount(), 1); // the borrowed list never owned it
}
