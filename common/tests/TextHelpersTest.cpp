/*
 * Runs one table of inputs through the blank-cutting and digit routines, so each input shows how
 * the routines differ on the same text. Blanks are the characters up to code 32, control
 * characters included, and digits are only the ASCII ones.
 */
#include "TextHelpers.h"

#include <gtest/gtest.h>

using namespace orvela;

namespace
{
// One input with the result expected from each routine. digitsOnly is true for empty text, since
// nothing in it is not a digit.
struct TextCase {
    QString input;
    QString cutLeft;
    QString cutRight;
    QString cut;
    QString digits;
    bool digitsOnly;
};
} // namespace

TEST(TextHelpers, TrimmingAndDigitRoutines)
{
    // "0123 " shows the difference between the digit routines: its digits are "0123", but the
    // trailing blank makes digitsOnly false. Blanks inside a text, as in "a b", survive every cut.
    const TextCase cases[] = {
        {"", "", "", "", "", true},
        {" ", "", "", "", "", false},
        {" \t \t", "", "", "", "", false},
        {"\x01\x1f홍길동\n", "홍길동\n", "\x01\x1f홍길동", "홍길동", "", false},
        {"  a b  ", "a b  ", "  a b", "a b", "", false},
        {"0123", "0123", "0123", "0123", "0123", true},
        {"0123 ", "0123 ", "0123", "0123", "0123", false},
        {" 0123", "0123", " 0123", "0123", "0123", false},
        {"010-1234 5678", "010-1234 5678", "010-1234 5678", "010-1234 5678", "01012345678", false},
        {"(213) 555-0199", "(213) 555-0199", "(213) 555-0199", "(213) 555-0199", "2135550199", false},
        {"abc1", "abc1", "abc1", "abc1", "1", false},
        {QString::fromUtf8("１２３"), QString::fromUtf8("１２３"), QString::fromUtf8("１２３"),
         QString::fromUtf8("１２３"), "", false}, // full-width digits are not "0" to "9"
        {QString(QChar(0xA0)) + "7", QString(QChar(0xA0)) + "7", QString(QChar(0xA0)) + "7", QString(QChar(0xA0)) + "7",
         "7", false}, // a no-break space is above code 32
    };
    for (const TextCase &c : cases) {
        const std::string label = c.input.toStdString();
        EXPECT_EQ(CutLeftBlanks(c.input), c.cutLeft) << label;
        EXPECT_EQ(CutRightBlanks(c.input), c.cutRight) << label;
        EXPECT_EQ(CutBlanks(c.input), c.cut) << label;
        EXPECT_EQ(DigitsOf(c.input), c.digits) << label;
        // The count must agree with the length of what DigitsOf returns, so it needs no column of
        // its own.
        EXPECT_EQ(CountDigits(c.input), c.digits.size()) << label;
        EXPECT_EQ(IsDigitsOnly(c.input), c.digitsOnly) << label;
    }
}
