/*
 * Checks that ReportTotals adds a field over a range of rows in exact decimals, first through
 * sum() itself and then through a sum element whose mask is applied to the result.
 */
#include "ReportTotals.h"
#include "ReportElement.h"
#include "RowSource.h"
#include "ValueFormat.h"

#include <gtest/gtest.h>

using orvela::ListRowSource;
using orvela::ReportElement;
using orvela::ReportTotals;

namespace
{

// Sums add the amounts as written, to the cent: ten times 0.1 is 1, not 0.9999999999999999.
TEST(ReportTotals, SumsAreExactDecimals)
{
    // The sum keeps as many decimals as the most precise amount: ten times 0.1 gives "1.0", and
    // -0.10 + 0.30 - 5 gives "-4.80". Comparing text rather than numbers makes those digits count.
    struct Case {
        const char *what;
        QVariantList values;
        const char *sum;
    } cases[] = {
        {"database decimal texts", {"0.10", "0.20", "342.18"}, "342.48"},
        {"doubles as written", QVariantList(10, 0.1), "1.0"},
        {"mixed kinds, non-numbers count 0", {7, "0.05", 0.2, QVariant(), "abc", ""}, "7.25"},
        {"negative amounts", {"-0.10", "0.30", -5}, "-4.80"},
        {"large totals keep their cents", {"999999999999.99", "999999999999.99", "0.03"}, "2000000000000.01"},
        {"whole numbers", {1000, 2000}, "3000"},
        {"no rows", {}, "0"},
    };
    for (const Case &c : cases) {
        ListRowSource rows({"Cash"});
        for (const QVariant &value : c.values)
            rows.append({value});
        const ReportTotals totals(rows, 0, rows.rowCount());
        // The field is "Cash" in the rows and "cash" here, as field names ignore case.
        EXPECT_EQ(totals.sum("cash").toStdString(), c.sum) << c.what;
    }
}

TEST(ReportTotals, SumElementPrintsTheExactTotalUnderItsMask)
{
    ListRowSource rows({"Cash"});
    for (int i = 0; i < 1000; ++i)
        rows.append({0.01});
    rows.append({"0.005"});
    const ReportTotals totals(rows, 0, rows.rowCount());
    const ReportElement sum = ReportElement::sum("Cash", {0, 0, 10, 5}, "###,###.##");
    // The expression returns the bare total, and the mask is applied separately by formatValue.
    const QVariant value = sum.expression(totals);
    EXPECT_EQ(value.toString(), "10.005");
    // 1000 x 0.01 + 0.005 is exactly 10.005, and the two-decimal mask rounds the half cent away
    // from zero to 10.01.
    EXPECT_EQ(orvela::formatValue(value, sum.mask), "10.01");
}

} // namespace
