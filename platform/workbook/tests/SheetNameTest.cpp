/*
 * Pins down how a wanted name becomes one a worksheet may carry, and how a name already taken gets
 * a number.
 */
#include "SheetName.h"

#include <gtest/gtest.h>

using orvela::cleanSheetName;
using orvela::uniqueSheetName;

TEST(SheetName, CleansToWhatAWorksheetMayBeCalled)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    // The limit is 31 UTF-16 units. 30 x plus the emoji makes 32, and the emoji goes whole rather
    // than leaving half a pair. 30 x, an apostrophe and y shows that an apostrophe left at the end
    // by the cut is trimmed too.
    const struct {
        QString wanted;
        QString expected;
    } cases[] = {
        {"제적교인 명단", "제적교인 명단"},
        {"2024/01/07", "20240107"},
        {"a[b]c:d*e?f/g\\h", "abcdefgh"},
        {"탭\t과\n줄", "탭과줄"},
        {"'인용'", "인용"},
        {"", "Sheet1"},
        {"/:*?", "Sheet1"},
        {QString(31, 'x'), QString(31, 'x')},
        {QString(32, 'x'), QString(31, 'x')},
        {QString(30, 'x') + emoji, QString(30, 'x')},
        {QString(29, 'x') + emoji + "y", QString(29, 'x') + emoji},
        {QString(30, 'x') + "'y", QString(30, 'x')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleanSheetName(c.wanted), c.expected) << qPrintable(c.wanted);
}

TEST(SheetName, UniqueNamesIgnoreCaseAndStayShort)
{
    EXPECT_EQ(uniqueSheetName("Data", {}), "Data");
    EXPECT_EQ(uniqueSheetName("data", {"DATA"}), "data (2)");
    EXPECT_EQ(uniqueSheetName("data", {"DATA", "data (2)"}), "data (3)");
    // The suffix takes 4 units, so the base is cut to 27 to stay within 31.
    EXPECT_EQ(uniqueSheetName(QString(31, 'x'), {QString(31, 'x')}), QString(27, 'x') + " (2)");
    EXPECT_EQ(uniqueSheetName("", {"a", "b"}), "Sheet3");
}
