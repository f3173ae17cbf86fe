// The shared kept statement against the real database: every kind of value a caller binds reaches
// the server as that value (unsigned numbers above the signed range, days and times, bytes, Korean
// text), a value longer than its buffer is read whole, and a failure says what failed and whether
// the connection is gone.
#include "PreparedStatement.h"
#include "TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace orvela::mariadb
{
namespace
{

using orvela::testing::TestDatabase;

// The tests share one TestDatabase for the whole suite, while each test gets its own freshly
// opened connection in `db`, so a test may close or kill its connection without harming the next.
class PreparedStatementTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_db = new TestDatabase(QStringLiteral("mariadb_statement")); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        ORVELA_REQUIRE_READY(*s_db);
        db = openDatabase(s_db->adminSettings(), QStringLiteral("prepared_statement_test"));
    }
    void TearDown() override
    {
        // The member has to let go of the connection before removeDatabase; Qt otherwise warns
        // that the connection is still in use. Statements and queries local to a test body are
        // gone by then.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("prepared_statement_test"));
    }

    // The single column of every row as text, read through a buffer of `bufferBytes`; nullopt for NULL.
    static std::vector<std::optional<QByteArray>> textRows(PreparedStatement &statement, const QVariantList &values,
                                                           unsigned long bufferBytes = 256)
    {
        statement.execute(values);
        std::vector<char> buffer(bufferBytes);
        unsigned long length = 0;
        my_bool isNull = 0;
        MYSQL_BIND bind{};
        // Asking for a string makes the client library turn numbers into text, so a plain `SELECT
        // ?` bound to 7 can be compared with "7".
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = buffer.data();
        bind.buffer_length = bufferBytes;
        // Receives the full length of the value even when only part of it fitted the buffer; a
        // length above `bufferBytes` is therefore the sign of a cut value.
        bind.length = &length;
        bind.is_null = &isNull;
        // Each call binds anew, because the buffer, the length and the null flag are locals that
        // end with the call.
        statement.bindResult(&bind);
        std::vector<std::optional<QByteArray>> rows;
        while (statement.fetch()) {
            // NULL is tested first: the length and the buffer describe no value then. The empty
            // optional keeps NULL distinct from an empty string.
            if (isNull) {
                rows.emplace_back();
            } else if (length > bufferBytes) {
                QByteArray whole;
                statement.fetchWhole(0, MYSQL_TYPE_STRING, length, whole);
                rows.emplace_back(whole);
            } else {
                // The length is passed explicitly, since a value may contain zero bytes or fill
                // the buffer exactly, leaving no terminator.
                rows.emplace_back(QByteArray(buffer.data(), qsizetype(length)));
            }
        }
        return rows;
    }

    static TestDatabase *s_db;
    QSqlDatabase db;
};

TestDatabase *PreparedStatementTest::s_db = nullptr;

// One value to bind, paired with the text expected back; `name` only labels a failure.
struct BoundCase {
    const char *name;
    QVariant value;
    // How the server shows the bound value; nullopt for NULL.
    std::optional<QByteArray> shown;
};

// One statement runs all the cases in turn, so the bound type changes between runs and a type or
// null flag left over from the previous value would show as a wrong result.
TEST_F(PreparedStatementTest, EveryKindOfValueReachesTheServerAsItself)
{
    const std::vector<BoundCase> cases = {
        {"null", QVariant(), std::nullopt},
        {"typed null", QVariant(QMetaType(QMetaType::Int)), std::nullopt},
        {"bool", true, "1"},
        {"negative int", -5, "-5"},
        {"long long", Q_INT64_C(-9000000000), "-9000000000"},
        {"unsigned int above the signed range", 4000000000u, "4000000000"},
        {"unsigned 64-bit maximum", QVariant::fromValue(Q_UINT64_C(18446744073709551615)), "18446744073709551615"},
        {"double", 2.5, "2.5"},
        {"date", QDate(2024, 2, 29), "2024-02-29"},
        {"date and time", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7)), "2024-02-29 13:45:07"},
        {"Korean text", QStringLiteral("은혜교회 성도"), QStringLiteral("은혜교회 성도").toUtf8()},
    };
    // The cast makes the server itself write the text, so the comparison shows what the server
    // received and not how the client formats it.
    PreparedStatement statement(connectionOf(db), QStringLiteral("SELECT CAST(? AS CHAR)"));
    for (const BoundCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = textRows(statement, {c.value});
        // Fatal on purpose: `rows[0]` below needs a row to exist.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], c.shown);
    }
    // Bytes go as they are, a zero byte and bytes that are no UTF-8 included.
    PreparedStatement hex(connectionOf(db), QStringLiteral("SELECT HEX(?)"));
    // The literal is split because `\x00ab` would be read as a single hex escape, and the size 4
    // is given because the array would otherwise end at the zero byte. FF 00 'a' 'b' comes back as
    // FF006162.
    const auto rows = textRows(hex, {QByteArray("\xff\x00"
                                                "ab",
                                                4)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], QByteArray("FF006162"));
}

TEST_F(PreparedStatementTest, ReadsALongValueWholeAndServesTheNextStatementWhenLeftHalfRead)
{
    const QString longText = QString(3000, QChar(0xAC00)); // 9,000 bytes of UTF-8
    PreparedStatement statement(connectionOf(db), QStringLiteral("SELECT REPEAT(?, 3000)"));
    // Sixteen bytes hold only five of these three-byte characters, so the 9,000-byte value has to
    // take the fetchWhole branch of textRows.
    const auto rows = textRows(statement, {QStringLiteral("가")}, 16);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], longText.toUtf8());

    // MariaDB's sequence engine supplies these rows without a table having to be created.
    PreparedStatement many(connectionOf(db), QStringLiteral("SELECT seq FROM seq_1_to_100 WHERE seq > ?"));
    many.execute({0});
    std::vector<char> buffer(32);
    unsigned long length = 0;
    MYSQL_BIND bind{};
    bind.buffer_type = MYSQL_TYPE_STRING;
    bind.buffer = buffer.data();
    bind.buffer_length = buffer.size();
    bind.length = &length;
    many.bindResult(&bind);
    // Reads one of the 100 rows and leaves 99 pending, the state that release() has to clear.
    ASSERT_TRUE(many.fetch());
    many.release();
    // After the release a fetch reports the end of the rows instead of carrying on with the second
    // one.
    EXPECT_FALSE(many.fetch());
    // Runs on the same connection, where unread rows of `many` would make the client library
    // refuse another command.
    EXPECT_EQ(textRows(statement, {QStringLiteral("a")}, 16).at(0), QByteArray(3000, 'a'));
    // A released statement can be executed again: above 98 only 99 and 100 remain, hence two rows.
    EXPECT_EQ(textRows(many, {98}).size(), 2u);
}

// Only the start of the message is compared, so the detail that follows the prefix may vary.
struct FailureCase {
    const char *name;
    QString sql;
    QVariantList values;
    QString messageStart;
};

TEST_F(PreparedStatementTest, AFailedStatementSaysWhatFailedAndKeepsTheConnection)
{
    // The table must exist while the third case is prepared, so that its failure comes from
    // running the statement. It is created through `s_db`, not through the connection under test.
    s_db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS prepared_gone (id INT)"));
    const std::vector<FailureCase> cases = {
        {"not SQL", QStringLiteral("SELEC 1"), {}, QStringLiteral("cannot prepare a statement: ")},
        {"too few values",
         QStringLiteral("SELECT ? + ?"),
         {1},
         QStringLiteral("a statement was given 1 values for 2 places")},
        {"table dropped after preparing",
         QStringLiteral("SELECT id FROM prepared_gone WHERE id = ?"),
         {1},
         QStringLiteral("cannot run a statement: ")},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Construction and execution share one try block, so an error from either is held against
        // the expected message.
        try {
            PreparedStatement statement(connectionOf(db), c.sql);
            // The drop falls between preparing and executing, which is what separates "cannot run"
            // from "cannot prepare".
            if (c.sql.contains(QLatin1String("prepared_gone")))
                s_db->exec(QStringLiteral("DROP TABLE prepared_gone"));
            statement.execute(c.values);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const StatementError &error) {
            EXPECT_TRUE(error.text().startsWith(c.messageStart)) << error.text().toStdString();
            EXPECT_FALSE(error.connectionLost());
        }
    }
    // The connection still serves.
    PreparedStatement after(connectionOf(db), QStringLiteral("SELECT ?"));
    EXPECT_EQ(textRows(after, {7}).at(0), QByteArray("7"));
}

TEST_F(PreparedStatementTest, AConnectionKilledUnderAStatementIsToldAsLost)
{
    // Prepared while the connection is alive, so the kill is first noticed by execute().
    PreparedStatement statement(connectionOf(db), QStringLiteral("SELECT ?"));
    QSqlQuery id(db);
    // Asked over `db` itself, because the id must be that of the connection the statement uses;
    // the kill is then sent through `s_db`.
    ASSERT_TRUE(id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next());
    s_db->exec(QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong()));
    try {
        statement.execute({1});
        FAIL() << "a killed connection ran a statement";
    } catch (const StatementError &error) {
        EXPECT_TRUE(error.connectionLost()) << error.text().toStdString();
        EXPECT_TRUE(error.text().startsWith(QLatin1String("cannot run a statement: "))) << error.text().toStdString();
    }
}

TEST_F(PreparedStatementTest, OnlyAnOpenMariaDbConnectionHasAHandle)
{
    // Checked before closing, so the null afterwards is known to come from close(). The last check
    // covers a QSqlDatabase that never named a connection.
    EXPECT_NE(connectionOf(db), nullptr);
    db.close();
    EXPECT_EQ(connectionOf(db), nullptr);
    EXPECT_EQ(connectionOf(QSqlDatabase()), nullptr);
}

} // namespace
} // namespace orvela::mariadb
