/*
 * Pins down the sender's text rules on plain values, with no window, database or network: which
 * numbers count, how a number and a body are written for sending, how INI booleans read, and how
 * sheet rows become recipients.
 */
#include "SenderRules.h"

#include <gtest/gtest.h>

using namespace orvela::messaging;

TEST(SenderRules, NumberCountsOnlyAboveEightCharacters)
{
    // The limit lies between 8 and 9, separators included. The Korean word has 3 characters but 9
    // bytes in UTF-8, so counting bytes would wrongly accept it.
    const struct {
        const char *number;
        bool counts;
    } cases[] = {{"", false}, {"12345678", false}, {"123456789", true}, {"213-555-0110", true}, {"연락처", false}};
    for (const auto &c : cases)
        EXPECT_EQ(numberCounts(QString::fromUtf8(c.number)), c.counts) << c.number;
}

TEST(SenderRules, ServiceNumberIsPlusOneAndTheNumberWithoutSeparators)
{
    const struct {
        const char *typed;
        const char *sent;
    } cases[] = {{"213-373-4253", "+12133734253"},
                 {"(213) 373.4253", "+12133734253"},
                 {" 213 373 4253 ", "+12133734253"},
                 {"2133734253", "+12133734253"}};
    for (const auto &c : cases)
        EXPECT_EQ(serviceNumber(c.typed), QString(c.sent)) << c.typed;
}

TEST(SenderRules, LastFourMustConvertForEveryCountingNumber)
{
    // "short12a" has exactly 8 characters, so its unconvertible ending "t12a" must not raise an
    // error.
    EXPECT_TRUE(lastFourConversionError({{"a", "213-555-0110"}, {"b", "short12a"}}).isEmpty())
        << "a number that does not count is not read";
    // This number has 12 characters and counts, so its last four, "01x0", are read and must be
    // named in the error.
    const QString error = lastFourConversionError({{"a", "213-555-0110"}, {"b", "213-555-01x0"}});
    EXPECT_TRUE(error.contains("01x0")) << error.toStdString();
    EXPECT_EQ(countingNumbers({{"", ""}, {"a", "12345678"}, {"b", "123456789"}, {"c", "213-555-0110"}}), 2);
}

TEST(SenderRules, BodyEndsWithTheReplyNumberLine)
{
    // A text without a final newline gets one before the reply line; a text that already ends in
    // one must not gain a blank line.
    EXPECT_EQ(messageBody("주일 예배 안내", "213-555-0110"), QString("주일 예배 안내\n회신번호: 213-555-0110\n"));
    EXPECT_EQ(messageBody("첫 줄\n둘째 줄\n", "213"), QString("첫 줄\n둘째 줄\n회신번호: 213\n"));
}

TEST(SenderRules, IniBooleanAcceptsWordsAndNumbersOnly)
{
    // Unreadable or empty text gives nullopt, which a caller can tell apart from a stored false.
    const struct {
        const char *text;
        std::optional<bool> value;
    } cases[] = {{"TRUE", true},    {"false", false}, {"-1", true},
                 {"0", false},      {"1", true},      {" 아이디 저장", std::nullopt},
                 {"", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(iniBoolean(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(SenderRules, SheetRowsGiveNameAndNumberOfTheFirstTwoColumns)
{
    // The heading and the empty row stay in the list, so a recipient's index equals its sheet row.
    // A missing second column gives an empty number, and the third column is ignored.
    const QList<Recipient> recipients =
        recipientsOfSheet({{"이름", "전화번호"}, {}, {"김성호"}, {"", "213-555-0142", "x"}});
    ASSERT_EQ(recipients.size(), 4);
    EXPECT_EQ(recipients[2].name, QString("김성호"));
    EXPECT_TRUE(recipients[2].number.isEmpty());
    EXPECT_EQ(recipients[3].number, QString("213-555-0142"));
    EXPECT_EQ(countingNumbers(recipients), 1);
}
