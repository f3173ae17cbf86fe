/*
 * Checks the column lettering and the character stripping against tables of expected results, and
 * the two-letter names also against a formula of their own.
 */
#include "ColumnNames.h"

#include <gtest/gtest.h>

using namespace orvela;

TEST(ExcelColumnName, LettersOfColumns)
{
    const struct {
        int index;
        const char *expected;
    } cases[] = {
        {1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}, {-3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExcelColumnName(c.index), c.expected) << c.index;
}

TEST(ExcelColumnName, FollowsTheTwoLetterRuleUpToZZ)
{
    // Index 28 gives 27 / 26 = 1 and 27 % 26 + 1 = 2, so AB; 702 gives 26 and 26, so ZZ, the last
    // name of two letters.
    const auto letter = [](int n) { return QString(QChar(u'A' + n - 1)); };
    for (int index = 27; index <= 702; ++index)
        EXPECT_EQ(ExcelColumnName(index), letter((index - 1) / 26) + letter((index - 1) % 26 + 1)) << index;
}

TEST(StripChar, RemovesEveryOccurrence)
{
    const struct {
        const char *text;
        char16_t ch;
        const char *expected;
    } cases[] = {
        {"2024/01/07 명단", u'/', "20240107 명단"}, {"///", u'/', ""}, {"", u'/', ""}, {"a-b", u'/', "a-b"},
        {"헌금,감사,", u',', "헌금감사"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StripChar(QString::fromUtf8(c.text), QChar(c.ch)), QString::fromUtf8(c.expected)) << c.text;
}
