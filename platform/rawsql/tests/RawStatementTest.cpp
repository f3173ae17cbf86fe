// The benchmarks' raw statement against the real database: rows handed on as they are fetched keep
// every value whole while the row is taken, long ones and nulls included, and count as run() does.
#include "RawStatement.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orvela::rawsql
{
namespace
{

using orvela::testing::TestDatabase;
using Row = std::vector<std::optional<std::string>>;

TEST(RawStatementTest, RowsHandedOnKeepEveryValueWhole)
{
    TestDatabase database(QStringLiteral("rawsql_statement"));
    ORVELA_REQUIRE_READY(database);
    RawConnection connection(database.adminSettings());
    // Two values longer than a column's buffer in one row: each must still be whole when the row is taken.
    RawStatement statement(connection, "SELECT ? AS first, NULL AS nothing, REPEAT('a', 5000) AS longA, "
                                       "REPEAT('나', 3000) AS longKorean, ? AS last "
                                       "UNION ALL SELECT 'x', 'y', 'z', '', '교회'");
    EXPECT_EQ(statement.columnNames(), (std::vector<std::string>{"first", "nothing", "longA", "longKorean", "last"}));

    std::vector<Row> rows;
    const long long count =
        statement.run({"김철수", "끝"}, [&](const std::vector<std::optional<std::string_view>> &row) {
            Row copy;
            for (const auto &value : row)
                copy.push_back(value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
            rows.push_back(copy);
        });
    const unsigned long long bytesHandedOn = statement.bytesRead();

    std::string korean;
    for (int i = 0; i < 3000; ++i)
        korean += "나";
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[0], (Row{"김철수", std::nullopt, std::string(5000, 'a'), korean, "끝"}));
    EXPECT_EQ(rows[1], (Row{"x", "y", "z", "", "교회"}));
    // Without a taker the same rows are read and counted alike.
    EXPECT_EQ(statement.run({"김철수", "끝"}), 2);
    EXPECT_EQ(statement.bytesRead(), bytesHandedOn);
}

} // namespace
} // namespace orvela::rawsql
