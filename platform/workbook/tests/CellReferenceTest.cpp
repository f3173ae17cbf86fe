/*
 * Checks the conversion between references such as "B3" and zero-based positions in both
 * directions, including the edges of the sheet.
 */
#include "CellReference.h"

#include <gtest/gtest.h>

using namespace orvela;

TEST(CellReference, ReadsPositionsFromReferences)
{
    // Letters count in base 26 without a zero: "BA" is 2*26+1 = 53, so index 52. "XFD" is
    // 24*676+6*26+4 = 16384, the last column, and "XFE" is refused. The run of fifteen letters
    // exceeds 64 bits and must be refused, not wrapped to a valid column.
    const struct {
        const char *reference;
        std::optional<CellPosition> expected;
    } cases[] = {
        {"A1", CellPosition{0, 0}},
        {"B3", CellPosition{2, 1}},
        {"Z1", CellPosition{0, 25}},
        {"AA12", CellPosition{11, 26}},
        {"AZ1", CellPosition{0, 51}},
        {"BA1", CellPosition{0, 52}},
        {"$C$7", CellPosition{6, 2}},
        {"xfd1048576", CellPosition{1048575, 16383}},
        {"XFE1", std::nullopt},
        {"A1048577", std::nullopt},
        {"A0", std::nullopt},
        {"1A", std::nullopt},
        {"A", std::nullopt},
        {"", std::nullopt},
        {"A1B", std::nullopt},
        {"가1", std::nullopt},
        {"AAAAAAAAAAAAAAA1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseCellReference(QString::fromUtf8(c.reference)), c.expected) << c.reference;
}

TEST(CellReference, ColumnLettersRoundTrip)
{
    EXPECT_EQ(columnLetters(0), "A");
    EXPECT_EQ(columnLetters(25), "Z");
    EXPECT_EQ(columnLetters(26), "AA");
    EXPECT_EQ(columnLetters(701), "ZZ");
    EXPECT_EQ(columnLetters(702), "AAA");
    EXPECT_EQ(columnLetters(16383), "XFD");
    // 97 shares no factor with 26, so the steps pass through all final letters.
    for (int column = 0; column < kMaxSheetColumns; column += 97)
        EXPECT_EQ(parseCellReference(QString(columnLetters(column) + "1"))->column, column);
}
