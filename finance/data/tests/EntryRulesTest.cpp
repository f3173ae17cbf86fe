// The entry's rules without a window: barcodes, amounts and the settings file's Booleans.
#include "EntryRules.h"
#include "FinanceSettings.h"
#include "FinanceState.h"
#include "Money.h"

#include <gtest/gtest.h>

namespace orvela::finance
{
namespace
{

// In the TypeAndMemberNumber layout the first digit picks the offering type and the closing letter
// is left out, so 1123X gives type 1 and number 123. MemberNumber drops the leading letter. A
// digit with no type, such as 9, still yields its number.
TEST(BarcodeTest, LayoutsReadNumberAndType)
{
    struct Case {
        const char *text;
        bool barcode;
        BarcodeLayout layout;
        const char *number;
        const char *type;
    } cases[] = {
        {"1123X", true, BarcodeLayout::TypeAndMemberNumber, "123", "십일조"},
        {"6123X", true, BarcodeLayout::TypeAndMemberNumber, "123", "구제헌금"},
        {"9123X", true, BarcodeLayout::TypeAndMemberNumber, "123", ""},
        {"X123", true, BarcodeLayout::MemberNumber, "123", ""},
        // A number typed by hand without barcode entry keeps its first digit.
        {"123", false, BarcodeLayout::MemberNumber, "123", ""},
        {"1123X", false, BarcodeLayout::TypeAndMemberNumber, "1123X", ""},
        {"1", true, BarcodeLayout::TypeAndMemberNumber, "", "십일조"},
        {"", true, BarcodeLayout::TypeAndMemberNumber, "", ""},
    };
    for (const Case &c : cases) {
        const MemberNumberEntry entry = memberNumberFromBarcode(QString::fromUtf8(c.text), c.barcode, c.layout);
        EXPECT_EQ(entry.numberText, QString::fromUtf8(c.number)) << c.text;
        EXPECT_EQ(entry.offeringType, QString::fromUtf8(c.type)) << c.text;
    }
    // Empty text and text with a letter give no value, not 0.
    EXPECT_EQ(memberNumberValue(QStringLiteral("123")), 123);
    EXPECT_FALSE(memberNumberValue(QString()).has_value());
    EXPECT_FALSE(memberNumberValue(QStringLiteral("12X")).has_value());
}

TEST(MoneyTest, ParsesAndFormatsExactly)
{
    struct Case {
        const char *text;
        bool dollar;
        std::optional<Cents> cents;
    } cases[] = {
        {"1,000", false, 100000},      {"₩12,345", false, 1234500}, {"1000.5", false, std::nullopt},
        {"$1,234.56", true, 123456},   {"0.1", true, 10},           {"10.", true, 1000},
        {"1.234", true, std::nullopt}, {"", true, std::nullopt},    {"abc", false, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.text), c.dollar), c.cents) << c.text;

    EXPECT_EQ(formatAmount(123456700, false), "1,234,567");
    EXPECT_EQ(formatAmount(123456, true), "1,234.56");
    // Under the dollar option every amount shows its two cents.
    EXPECT_EQ(formatAmount(100000, true), "1,000.00");
    EXPECT_EQ(formatAmount(1250050, true), "12,500.50");
    EXPECT_EQ(formatAmount(50, true), "0.50");
    // Zero shows as an empty text, not as 0.00.
    EXPECT_EQ(formatAmount(0, true), "");
    EXPECT_EQ(formatAmountBox(200000, false), "₩2,000");
    EXPECT_EQ(formatAmountBox(200, true), "$2.00");

    // Ten thousand dimes add up to exactly one thousand dollars.
    Cents total = 0;
    // Each dime is 10 cents, so 10,000 of them make 100000. A sum of 0.10 in doubles would drift.
    for (int i = 0; i < 10000; ++i)
        total += *parseAmount(QStringLiteral("0.10"), true);
    EXPECT_EQ(centsToDecimalText(total), "1000.00");
    EXPECT_EQ(centsFromStored(QStringLiteral("19.99")), 1999);
    EXPECT_EQ(centsFromStored(QStringLiteral("-0.05")), -5);
    EXPECT_EQ(centsFromStored(QStringLiteral("30")), 3000);
}

// Stored amounts in every form the database or an older reader may give them.
TEST(MoneyTest, StoredAmountsReadAsExactCents)
{
    // The third decimal rounds half up and may carry, as -0.999 becomes -100. An exponent moves
    // the point: 1.5e2 is 150, or 15000 cents. Text without a number reads as 0.
    const struct {
        const char *stored;
        Cents cents;
    } cases[] = {
        {" 12.345 ", 1235},
        {"12.344", 1234},
        {"0.5", 50},
        {".5", 50},
        {"-12.3", -1230},
        {"-0.999", -100},
        {"7.", 700},
        {"1e3", 100000},
        {"1.5e2", 15000},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"123456789012.34", 12345678901234},
    };
    for (const auto &c : cases)
        EXPECT_EQ(centsFromStored(QString::fromLatin1(c.stored)), c.cents) << c.stored;
}

TEST(MoneyTest, ThousandsAndPercentagesAreRoundedOnceHalfUp)
{
    // 149949500 cents are 1,499,495 won, or 1499.495 thousand, which rounds to 1,499. Rounding in
    // two steps would pass through 1499.5 and end at 1,500. Negative halves move away from zero.
    struct Thousands {
        Cents cents;
        const char *shown; // formatAmount of the month in thousands, in won
    } thousands[] = {
        {149949400, "1,499"}, {149949500, "1,499"}, {149949999, "1,499"},   {149950000, "1,500"},
        {150000, "2"},        {149900, "1"},        {-149950000, "-1,500"},
    };
    for (const Thousands &c : thousands)
        EXPECT_EQ(formatAmount(inThousands(c.cents), false), QString::fromUtf8(c.shown)) << c.cents;

    // 37550 of 100000 is 37.55 percent, shown as 37.6 with one decimal. -5 of 1000 is -0.5 and
    // becomes -1. A whole of 0 gives an empty text instead of a division.
    struct Percent {
        Cents part;
        Cents whole;
        int decimals;
        const char *text;
    } percents[] = {
        {37550, 100000, 1, "37.6"},    {37549, 100000, 1, "37.5"}, {150000000, 200000000, 0, "75"},
        {150000, 100000, 0, "150"},    {1, 3, 2, "33.33"},         {2, 3, 2, "66.67"},
        {181000, 1000000, 2, "18.10"}, {-5, 1000, 0, "-1"},        {5, 0, 1, ""},
    };
    for (const Percent &c : percents)
        EXPECT_EQ(percentNumber(c.part, c.whole, c.decimals), QString::fromUtf8(c.text)) << c.part << "/" << c.whole;
}

// Shortcut 0 is worth 1,000 won or one dollar, so twice its value must equal the typed amount.
// Shortcut 4 is 10,000 won.
TEST(MoneyTest, ShortcutsAddTheirUnits)
{
    EXPECT_EQ(shortcutAmount(0, false) * 2, *parseAmount(QStringLiteral("2,000"), false));
    EXPECT_EQ(shortcutAmount(0, true) * 2, *parseAmount(QStringLiteral("$2.00"), true));
    EXPECT_EQ(shortcutAmount(4, false), 1'000'000);
    EXPECT_EQ(shortcutCaption(4, true), "$10");
}

// A number other than 0 is true, -1 included. Text that is neither word nor number gives nullopt,
// so it is not mistaken for false.
TEST(SettingsFileTest, BooleansInBothForms)
{
    struct Case {
        const char *text;
        std::optional<bool> value;
    } cases[] = {{"TRUE", true},    {"false", false}, {"-1", true},
                 {"0", false},      {"7", true},      {" 아이디 저장", std::nullopt},
                 {"", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(iniBoolean(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(AccountListTest, ChurchAccountComesBeforeSharedOne)
{
    // The fourth value is what a successful lookup copies into glbAccountInOutType. The lookup's
    // second argument picks the group name (0) or the item name (1).
    glbAccountList = {{"교회그룹", "교회항목", "1101", 1, 0},
                      {"공통그룹", "공통항목", "1101", 0, 0},
                      {"공통그룹", "다른항목", "2201", 0, 0}};
    // No entry holds 7, or the 5 used below, so the checks show whether the lookup wrote the
    // global.
    glbAccountInOutType = 7;
    EXPECT_EQ(GetNamebyOutCode(QStringLiteral("1101"), 0), "교회그룹");
    EXPECT_EQ(glbAccountInOutType, 1);
    EXPECT_EQ(GetNamebyOutCode(QStringLiteral("2201"), 1), "다른항목");
    EXPECT_EQ(glbAccountInOutType, 0);
    EXPECT_EQ(GetNamebyOutCode(QStringLiteral("2201"), 2), "");
    glbAccountInOutType = 5;
    EXPECT_EQ(GetNamebyOutCode(QStringLiteral("9999"), 0), "");
    EXPECT_EQ(glbAccountInOutType, 5);
    // The account list and the type are globals that outlive this test.
    resetFinanceState();
}

} // namespace
} // namespace orvela::finance
