/*
 * Runs the schema, the demo data and the migrations against a real database and checks the outcome
 * by queries. The SchemaTest cases share one database, while the other tests create a TestDatabase
 * of their own. The migration tests first bring the data or tables to an older state, then load
 * the migration file twice and compare after each run. ORVELA_REQUIRE_READY comes before the first
 * use of a connection in each of them.
 */
#include "Database.h"
#include "TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using orvela::testing::TestDatabase;

namespace
{

// One database serves all tests of this class, so what a test writes is still there for the next
// one unless SetUp removes it.
class SchemaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { db = new TestDatabase("schema"); }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ORVELA_REQUIRE_READY(*db);
        // Only CodeList is emptied, because several tests use it and depend on its row counts and
        // on account IDs that are still free. Person and Log keep their rows, so a new test that
        // writes there needs a churchcode or number of its own.
        QSqlQuery(db->connection()).exec("DELETE FROM CodeList");
    }
    // Reports success instead of asserting it, because several tests expect the server to refuse a
    // statement. The error text is optional and serves to tell one refusal from another.
    static bool exec(const QString &sql, QString *error = nullptr)
    {
        QSqlQuery q(db->connection());
        const bool ok = q.exec(sql);
        if (error)
            *error = q.lastError().text();
        return ok;
    }
    static TestDatabase *db;
};
TestDatabase *SchemaTest::db = nullptr;

TEST_F(SchemaTest, EverySpellingOfTheCodeAndLogTablesReachesOneTable)
{
    ASSERT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeSValue) VALUES ('c_0001', 8, '장로')"));
    ASSERT_TRUE(exec("INSERT INTO Codelist (churchcode, CodeID, CodeSValue) VALUES ('c_0001', 8, '권사')"));
    ASSERT_TRUE(exec("INSERT INTO codelist (churchcode, CodeID, CodeSValue) VALUES ('c_0001', 8, '집사')"));
    // CODELIST was used by none of the inserts. If the server took the spellings for separate
    // tables, a query would fail or count one row instead of three.
    for (const char *spelling : {"CodeList", "Codelist", "codelist", "CODELIST"}) {
        QSqlQuery q(db->connection());
        ASSERT_TRUE(q.exec(QString("SELECT COUNT(*) FROM %1 WHERE churchcode = 'c_0001'").arg(spelling)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3) << spelling;
    }
    // The same check for the log table: written as Log, read back as log.
    ASSERT_TRUE(exec("INSERT INTO Log (churchcode, logwork) VALUES ('c_0001', '로그인')"));
    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec("SELECT logwork FROM log WHERE churchcode = 'c_0001'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "로그인");
}

TEST_F(SchemaTest, AnAccountIdIsUniqueOverAllChurchesPerAccountKind)
{
    // CodeID tells the kinds apart here: 0 is a membership account, 1 a finance account and 8 a
    // list row.
    ASSERT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('a_0001', 0, 'pastor1')"));
    QString error;
    // The same membership ID in another church, also in other letter case, is refused...
    EXPECT_FALSE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 0, 'pastor1')", &error));
    // The text is checked too, so that a mistake in the statement, such as a wrong column name,
    // cannot pass for the unique key at work.
    EXPECT_TRUE(error.contains("Duplicate")) << error.toStdString();
    EXPECT_FALSE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 0, 'PASTOR1')"));
    // ...while a finance account may carry it, and list rows repeat freely.
    EXPECT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 1, 'pastor1')"));
    // Church a_0001 already has 'pastor1' as an account, and the next statement repeats it as a
    // list row of another church: neither may hit the account key.
    EXPECT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('a_0001', 8, 'pastor1')"));
    EXPECT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 8, 'pastor1')"));
}

TEST_F(SchemaTest, MemberNumbersAreUniqueWithinAChurchOnly)
{
    // Number 7 is taken in a_0001 but free in b_0002, so the key has to span churchcode and
    // PER_NUM. The second name differs, which rules out the name as the cause of the refusal.
    ASSERT_TRUE(exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('a_0001', 7, '김철수')"));
    EXPECT_FALSE(exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('a_0001', 7, '이영희')"));
    EXPECT_TRUE(exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('b_0002', 7, '이영희')"));
}

TEST(DemoData, LoadsWithoutWarningsAndHoldsTheDemoChurches)
{
    // Only the schema is named here, so that the two data files can be loaded below with their
    // output checked.
    TestDatabase db("demo", {"schema.sql"});
    ORVELA_REQUIRE_READY(db);
    // The returned text has to be blank: a message that stops nothing still fails the test.
    EXPECT_EQ(db.loadFile("common.sql").trimmed(), "");
    EXPECT_EQ(db.loadFile("demo.sql").trimmed(), "");
    QSqlQuery q(db.connection());
    ASSERT_TRUE(q.exec("SELECT churchcode, COUNT(*) FROM Person GROUP BY churchcode ORDER BY churchcode"));
    QMap<QString, int> members;
    while (q.next())
        members[q.value(0).toString()] = q.value(1).toInt();
    // Lower bounds let the demo data grow without a change here. A church without rows reads as 0
    // from the map and fails the comparison.
    EXPECT_GE(members.value("demo_7351"), 50);
    EXPECT_GE(members.value("test_0001"), 1);
    ASSERT_TRUE(q.exec("SELECT CodeFValue, CodeLevel FROM CodeList WHERE CodeID IN (0, 1) AND churchcode = 'demo_7351' "
                       "ORDER BY CodeFValue"));
    QStringList users;
    while (q.next())
        users << q.value(0).toString();
    // Unlike the member counts this list is exact: an account added to or removed from the demo
    // church has to be changed here as well.
    EXPECT_EQ(users, QStringList({"demo1", "fin1", "guest3", "kyogu1"}));
}

TEST(DesktopAccount, ReachesItsTablesButNotTheServiceTables)
{
    TestDatabase db("desktop_account");
    ORVELA_REQUIRE_READY(db);
    // The rights under test belong to the account in desktopSettings, so it gets a connection of
    // its own beside db.connection().
    QSqlDatabase desktop = orvela::openDatabase(db.desktopSettings(), "desktop-account-test");
    {
        // The enclosing block destroys the query before the connection it uses is closed.
        QSqlQuery q(desktop);
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM Person"));
        EXPECT_TRUE(q.exec("INSERT INTO Log (churchcode, logwork) VALUES ('demo_7351', 'test')"));
        EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM ServiceSession"));
        EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM Church"));
        // Reading and adding rows is allowed, changing the structure is not. This comes last, so a
        // drop that did succeed could not disturb the checks above.
        EXPECT_FALSE(q.exec("DROP TABLE Person"));
    }
    desktop.close();
}

} // namespace

namespace
{

// A database made before money was exact: DOUBLE money columns and whole-unit budgets only.
TEST(MoneyMigration, BringsDoubleColumnsToExactDecimalsWithoutLosingARowOrACent)
{
    TestDatabase db("money_migration");
    ORVELA_REQUIRE_READY(db);
    // Takes the fresh schema back: the money columns become DOUBLE and CodeAmount goes away, so
    // the migration has to convert columns and also add one.
    db.runSql("ALTER TABLE CONTRIBUTION MODIFY Cash DOUBLE NULL;"
              "ALTER TABLE INOUT_ MODIFY amount DOUBLE NULL;"
              "ALTER TABLE InOutAccount MODIFY AmountTransfer DOUBLE NULL;"
              "ALTER TABLE BudgetTable MODIFY AmountMoney DOUBLE NULL;"
              "ALTER TABLE CodeList DROP COLUMN CodeAmount;");
    // 0.1 and 0.2 have no exact binary form, 999999999.99 needs many digits at once, and NULL has
    // to stay NULL instead of turning into 0.
    db.exec("INSERT INTO CONTRIBUTION (churchcode, Cash) VALUES ('m_0001', 0.1), ('m_0001', 0.2), ('m_0001', 342.18),"
            " ('m_0001', 999999999.99), ('m_0001', NULL)");
    db.exec("INSERT INTO INOUT_ (churchcode, amount) VALUES ('m_0001', 46.5), ('m_0001', 355.02), ('m_0001', 12.45)");
    db.exec("INSERT INTO InOutAccount (churchcode, Alias, AmountTransfer) VALUES ('m_0001', '1001', 148.9)");
    db.exec("INSERT INTO BudgetTable (churchcode, CodeID, AmountMoney) VALUES ('m_0001', 1, 72000.01)");
    // The row with CodeID 14 holds a budget in CodeLevel, and its 4800 is expected in CodeAmount
    // as 4800.00. In the row with CodeID 8 the 3 is no money, so CodeAmount stays NULL.
    db.exec("INSERT INTO CodeList (churchcode, CodeID, CodeSValue, CodeLevel) VALUES ('m_0001', 14, '십일조', 4800),"
            " ('m_0001', 8, '장로', 3)");

    // Gives one string per table. GROUP_CONCAT leaves NULL out and CONCAT turns NULL as a whole
    // when one part is, so IFNULL spells it as a word; without that a lost row could go unseen.
    // The ORDER BY keeps the values comparable between runs.
    const auto money = [&] {
        QStringList values;
        for (const char *sql : {"SELECT GROUP_CONCAT(IFNULL(Cash, 'NULL') ORDER BY REC_ID) FROM CONTRIBUTION",
                                "SELECT GROUP_CONCAT(amount ORDER BY PKID) FROM INOUT_",
                                "SELECT GROUP_CONCAT(AmountTransfer) FROM InOutAccount",
                                "SELECT GROUP_CONCAT(AmountMoney) FROM BudgetTable",
                                "SELECT GROUP_CONCAT(CONCAT(CodeID, ':', IFNULL(CodeAmount, 'NULL')) ORDER BY REC_ID)"
                                " FROM CodeList"})
            values << db.scalar(sql).toString();
        return values;
    };
    // DECIMAL(14,2) prints two places, so 46.5 comes back as 46.50.
    const QStringList expected = {"0.10,0.20,342.18,999999999.99,NULL", "46.50,355.02,12.45", "148.90", "72000.01",
                                  "14:4800.00,8:NULL"};
    // Run twice: the stack runs it at every start.
    for (int run = 0; run < 2; ++run) {
        // The second run meets columns that are already converted and has to stay silent and
        // change nothing.
        EXPECT_EQ(db.loadFile("migrations/001-money-decimal.sql").trimmed(), "") << run;
        QSqlQuery q(db.connection());
        ASSERT_TRUE(q.exec(QString("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS"
                                   " WHERE TABLE_SCHEMA = '%1' AND COLUMN_NAME IN ('Cash', 'amount', 'AmountTransfer',"
                                   " 'AmountMoney', 'CodeAmount') ORDER BY TABLE_NAME")
                               .arg(db.name())));
        QStringList columns;
        // Table names are lowered because the letter case in which a server reports them depends
        // on its configuration.
        while (q.next())
            columns << q.value(0).toString().toLower() + "." + q.value(1).toString() + " " + q.value(2).toString();
        EXPECT_EQ(columns.join(" | ").toStdString(),
                  "budgettable.AmountMoney decimal(14,2) | codelist.CodeAmount decimal(14,2) | contribution.Cash "
                  "decimal(14,2) | inoutaccount.AmountTransfer decimal(14,2) | inout_.amount decimal(14,2)");
        EXPECT_EQ(money().join(" | ").toStdString(), expected.join(" | ").toStdString()) << run;
        // 0.10 + 0.20 + 342.18 + 999999999.99 is exactly 1000000342.47; SUM passes over the NULL.
        EXPECT_EQ(db.scalar("SELECT SUM(Cash) FROM CONTRIBUTION").toString(), "1000000342.47");
    }
}

// Churches made before they had a currency row get dollars, once.
TEST(CurrencyMigration, GivesEveryChurchWithoutACurrencyDollarsOnce)
{
    TestDatabase db("currency_migration");
    ORVELA_REQUIRE_READY(db);
    // Three cases: a_0001 has no row with CodeID 30 and gets dollars, b_0002 keeps its KRW, and
    // 'common' must not receive a currency although it has a row with CodeID 5.
    db.exec("INSERT INTO CodeList (churchcode, CodeID, CodeSValue) VALUES ('a_0001', 5, '가교회'),"
            " ('b_0002', 5, '나교회'), ('b_0002', 30, 'KRW'), ('common', 5, '')");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(db.loadFile("migrations/002-church-currency.sql").trimmed(), "") << run;
        // A second insert for the same church would show up here as a_0001=USD appearing twice.
        EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(CONCAT(churchcode, '=', CodeSValue) ORDER BY churchcode)"
                            " FROM CodeList WHERE CodeID = 30")
                      .toString()
                      .toStdString(),
                  "a_0001=USD,b_0002=KRW");
    }
}

// A log of texts made before charges were reserved gains the reservation column and keeps its rows.
TEST(TextChargeMigration, AddsTheReservationColumnOnceAndKeepsTheLog)
{
    TestDatabase db("text_charge_migration");
    ORVELA_REQUIRE_READY(db);
    // Removes the column the migration has to bring back.
    db.runSql("ALTER TABLE smslog DROP COLUMN reserved_by;");
    db.exec("INSERT INTO smslog (churchcode, hand_phone, status) VALUES ('m_0001', '+12135550100', 'sent'),"
            " ('m_0001', '+12135550101', 'failed')");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(db.loadFile("migrations/003-text-charge-reservation.sql").trimmed(), "") << run;
        // The type is compared as text, so the sign and the display width count as well as the
        // base type.
        EXPECT_EQ(db.scalar(QString("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1'"
                                    " AND TABLE_NAME = 'smslog' AND COLUMN_NAME = 'reserved_by'")
                                .arg(db.name()))
                      .toString(),
                  "bigint(20) unsigned")
            << run;
        EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(status ORDER BY hand_phone) FROM smslog").toString(), "sent,failed");
    }
}

// A database made before the day-sum index gets it once, in place of the plain day index.
TEST(ContributionDaySumMigration, ReplacesTheDayIndexOnce)
{
    TestDatabase db("contribution_day_sum_migration");
    ORVELA_REQUIRE_READY(db);
    db.runSql("ALTER TABLE CONTRIBUTION DROP KEY ix_contri_day_sum, ADD KEY ix_contri_day (churchcode, ContriDay);");
    // STATISTICS has a row for each column of an index, hence DISTINCT. QString::arg leaves the
    // doubled percent sign as it is, and LIKE reads it like a single one.
    const QString indexes = QString("SELECT GROUP_CONCAT(DISTINCT INDEX_NAME ORDER BY INDEX_NAME) FROM "
                                    "information_schema.STATISTICS WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = "
                                    "'contribution' AND INDEX_NAME LIKE 'ix_contri_day%%'")
                                .arg(db.name());
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(db.loadFile("migrations/011-contribution-day-sums.sql").trimmed(), "") << run;
        // One name proves both halves of the change: with the old index still there the result
        // would be "ix_contri_day,ix_contri_day_sum".
        EXPECT_EQ(db.scalar(indexes).toString(), "ix_contri_day_sum") << run;
    }
}

// The schema a new database is made from keeps no money in binary fractions.
TEST(MoneyColumns, NoColumnOfTheSchemaIsFloatingPoint)
{
    TestDatabase db("money_columns");
    ORVELA_REQUIRE_READY(db);
    // Counts over all tables of this database, so a floating-point column added for some other
    // purpose fails the test too.
    const QVariant count = db.scalar(QString("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1'"
                                             " AND DATA_TYPE IN ('double', 'float', 'real')")
                                         .arg(db.name()));
    EXPECT_EQ(count.toInt(), 0);
}

} // namespace
