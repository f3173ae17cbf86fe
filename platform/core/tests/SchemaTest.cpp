#include "Database.h"
#include "TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using orvela::testing::TestDatabase;

namespace
{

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
        QSqlQuery(db->connection()).exec("DELETE FROM CodeList");
    }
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
    for (const char *spelling : {"CodeList", "Codelist", "codelist", "CODELIST"}) {
        QSqlQuery q(db->connection());
        ASSERT_TRUE(q.exec(QString("SELECT COUNT(*) FROM %1 WHERE churchcode = 'c_0001'").arg(spelling)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3) << spelling;
    }
    ASSERT_TRUE(exec("INSERT INTO Log (churchcode, logwork) VALUES ('c_0001', '로그인')"));
    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec("SELECT logwork FROM log WHERE churchcode = 'c_0001'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "로그인");
}

TEST_F(SchemaTest, AnAccountIdIsUniqueOverAllChurchesPerAccountKind)
{
    ASSERT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('a_0001', 0, 'pastor1')"));
    QString error;
    // The same membership ID in another church, also in other letter case, is refused...
    EXPECT_FALSE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 0, 'pastor1')", &error));
    EXPECT_TRUE(error.contains("Duplicate")) << error.toStdString();
    EXPECT_FALSE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 0, 'PASTOR1')"));
    // ...while a finance account may carry it, and list rows repeat freely.
    EXPECT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 1, 'pastor1')"));
    EXPECT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('a_0001', 8, 'pastor1')"));
    EXPECT_TRUE(exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue) VALUES ('b_0002', 8, 'pastor1')"));
}

TEST_F(SchemaTest, MemberNumbersAreUniqueWithinAChurchOnly)
{
    ASSERT_TRUE(exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('a_0001', 7, '김철수')"));
    EXPECT_FALSE(exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('a_0001', 7, '이영희')"));
    EXPECT_TRUE(exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('b_0002', 7, '이영희')"));
}

TEST(DemoData, LoadsWithoutWarningsAndHoldsTheDemoChurches)
{
    TestDatabase db("demo", {"schema.sql"});
    ORVELA_REQUIRE_READY(db);
    EXPECT_EQ(db.loadFile("common.sql").trimmed(), "");
    EXPECT_EQ(db.loadFile("demo.sql").trimmed(), "");
    QSqlQuery q(db.connection());
    ASSERT_TRUE(q.exec("SELECT churchcode, COUNT(*) FROM Person GROUP BY churchcode ORDER BY churchcode"));
    QMap<QString, int> members;
    while (q.next())
        members[q.value(0).toString()] = q.value(1).toInt();
    EXPECT_GE(members.value("demo_7351"), 50);
    EXPECT_GE(members.value("test_0001"), 1);
    ASSERT_TRUE(q.exec("SELECT CodeFValue, CodeLevel FROM CodeList WHERE CodeID IN (0, 1) AND churchcode = 'demo_7351' "
                       "ORDER BY CodeFValue"));
    QStringList users;
    while (q.next())
        users << q.value(0).toString();
    EXPECT_EQ(users, QStringList({"demo1", "fin1", "guest3", "kyogu1"}));
}

TEST(DesktopAccount, ReachesItsTablesButNotTheServiceTables)
{
    TestDatabase db("desktop_account");
    ORVELA_REQUIRE_READY(db);
    QSqlDatabase desktop = orvela::openDatabase(db.desktopSettings(), "desktop-account-test");
    {
        QSqlQuery q(desktop);
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM Person"));
        EXPECT_TRUE(q.exec("INSERT INTO Log (churchcode, logwork) VALUES ('x_0001', 'test')"));
        EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM ServiceSession"));
        EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM Church"));
        EXPECT_FALSE(q.exec("DROP TABLE Person"));
    }
    desktop.close();
}

} // namespace
