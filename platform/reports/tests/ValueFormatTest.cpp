/*
 * Runs formatValue over a table of masks and values and compares the printed text. Each MaskCase
 * becomes a test of its own through googletest's value parameters, so a new rule needs only a new
 * row in the table.
 */
#include "ValueFormat.h"

#include <gtest/gtest.h>

using orvela::formatValue;

namespace
{

// The texts are UTF-8 literals and are converted with fromUtf8 in the test, as some contain
// Korean.
struct MaskCase {
    const char *mask;
    QVariant value;
    const char *expected;
};

// Has no members of its own; it only ties the MaskCase parameter type to the tests and the table
// below.
class MaskTest : public testing::TestWithParam<MaskCase>
{
};

} // namespace

TEST_P(MaskTest, PrintsTheValueAsTheMaskSays)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
        << "mask " << c.mask << " value " << c.value.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    testing::Values(
        // Whole amounts: zero prints as nothing, thousands get separators, halves round away from zero.
        MaskCase{"###,###", 0, ""}, MaskCase{"###,###", 1234567, "1,234,567"},
        MaskCase{"###,###", -1234567, "-1,234,567"}, MaskCase{"###,###", 999, "999"},
        MaskCase{"###,###", 1234.5, "1,235"}, MaskCase{"###,###", -1234.5, "-1,235"}, MaskCase{"###,###", 0.4, ""},
        MaskCase{"###,###", -0.4, ""}, MaskCase{"###,###", QString("50000"), "50,000"},
        MaskCase{"###,###", qlonglong(12345678901LL), "12,345,678,901"},
        // Dollar amounts: up to two decimals, without trailing zeros or a lone point.
        MaskCase{"###,###.##", 0, ""}, MaskCase{"###,###.##", 1234.5, "1,234.5"},
        MaskCase{"###,###.##", 1234567, "1,234,567"}, MaskCase{"###,###.##", 1234.567, "1,234.57"},
        MaskCase{"###,###.##", -1234.5, "-1,234.5"}, MaskCase{"###,###.##", 0.05, ".05"},
        MaskCase{"###,###.##", 0.001, ""},
        // Required digits.
        MaskCase{"0", 0, "0"}, MaskCase{"0", 45.6, "46"}, MaskCase{"#,##0.00", 1234.5, "1,234.50"},
        MaskCase{"#,##0.00", 0, "0.00"}, MaskCase{"0.0#", 2.5, "2.5"}, MaskCase{"0%", 12.3, "12%"},
        // Dates.
        MaskCase{"yyyy-mm-dd", QDate(2024, 3, 5), "2024-03-05"},
        MaskCase{"yyyy-mm-dd", QString("2024-12-25"), "2024-12-25"},
        MaskCase{"yyyy-mm-dd hh:nn", QDateTime(QDate(2024, 3, 5), QTime(14, 7)), "2024-03-05 14:07"},
        MaskCase{"yyyy년 m월 d일", QDate(2024, 3, 5), "2024년 3월 5일"},
        MaskCase{"yyyy-mm-dd", QString("미정"), "미정"},
        // No mask: the value's text; dates as yyyy-MM-dd.
        MaskCase{"", QString("홍길동"), "홍길동"}, MaskCase{"", 1234567, "1234567"},
        MaskCase{"", QDate(2024, 1, 2), "2024-01-02"}, MaskCase{"", QVariant(), ""},
        MaskCase{"###,###", QString("홍길동"), "홍길동"}));
