/*
 * Checks that copying a database query into a dataset brings over its fields, types and rows, or
 * changes nothing when it cannot. One test database is filled once for the whole suite, and the
 * tests only read from it, each into a dataset of its own. Their member rows come from
 * membersOf(), which runs the shared member SELECT for one church. Without a usable database every
 * test is skipped.
 */
#include "ClientDataset.h"
#include "DatasetError.h"
#include "TestDatabase.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace orvela;
using orvela::testing::TestDatabase;

namespace
{

// The member columns in the order every member read selects them; the two dates as their date part.
const QStringList kMemberColumns =
    QString("NAME NAME2 KYOGU GUYUK HOME_TEL HAND_PHONE EMAIL REGISTDAY BIRTHDAY SEX SINGUB JIKBUN PART_CODE JOB "
            "OFFICE_TEL OFFICE_NAME ADDRESS PER_NUM STATE FAMILY_CODE faceimagepath FAMILYIMAGEPATH RecID "
            "support_part Leader major lunar_sun wedding post_num relation leader_tel appointday youa_day baptday "
            "school youa_man lastschool church carnum prechurch etc lon lat IsKyoguLeader IsGuyukLeader Marday Studay")
        .split(' ');

// Builds the SELECT from the column list, so the expected field names and the query cannot drift
// apart. The order by PER_NUM fixes which row comes first, and the tests depend on that.
QString memberSelect()
{
    QStringList columns;
    for (const QString &column : kMemberColumns)
        columns << (column == "REGISTDAY" || column == "BIRTHDAY" ? QString("DATE(%1) AS %1").arg(column) : column);
    return "SELECT " + columns.join(", ") + " FROM Person WHERE churchcode = :church ORDER BY PER_NUM";
}

class CopyFromQuery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase("dataset_copy");
        // Leaves the tables unfilled; SetUp then skips each test.
        if (!db->ready())
            return;
        QSqlQuery q(db->connection());
        // A doubled quote in an SQL literal stands for one quote, so the stored text is O'Brien 씨
        // 소개.
        ASSERT_TRUE(q.exec("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, REGISTDAY, BIRTHDAY, ADDRESS, "
                           "faceimagepath, etc, IsKyoguLeader, lon) VALUES "
                           "('c_0001', 101, '김철수', '1교구', '2020-01-05', '1975-07-21', "
                           "'123 Main St, Fort Lee, NJ', 'http://x/p/101.jpg', 'O''Brien 씨 소개', 1, '-73.97')"))
            << q.lastError().text().toStdString();
        // Only the name is given, so this row supplies the empty values.
        ASSERT_TRUE(q.exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('c_0001', 102, 'O''Neil')"));
        // Has the same PER_NUM in another church, so a query that ignored the church would return
        // three rows instead of two.
        ASSERT_TRUE(q.exec("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('c_0002', 101, '다른교회')"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        if (!db->ready())
            GTEST_SKIP() << db->unavailableReason().toStdString();
    }
    static QSqlQuery membersOf(const QString &church, bool forwardOnly = false)
    {
        QSqlQuery q(db->connection());
        // Has to be set before the query is prepared and run to take effect.
        q.setForwardOnly(forwardOnly);
        q.prepare(memberSelect());
        q.bindValue(":church", church);
        // ADD_FAILURE records the error and carries on; an ASSERT would not compile here, because
        // it returns without a value.
        if (!q.exec())
            ADD_FAILURE() << q.lastError().text().toStdString();
        return q;
    }
    static TestDatabase *db;
};
TestDatabase *CopyFromQuery::db = nullptr;

TEST_F(CopyFromQuery, TheMemberColumnsReplaceTheFieldsWithTheirNamesAndTypes)
{
    ClientDataset ds;
    // Field names that do not occur in the query, so a field left over from before the copy would
    // show up in the count or the names.
    QList<DatasetField> layout; // the 49-field member layout a dataset starts with
    for (int i = 0; i < 49; ++i)
        layout << textField(QString("F%1").arg(i), 25);
    ds.setFields(layout);

    QSqlQuery q = membersOf("c_0001");
    EXPECT_EQ(ds.copyFrom(q), 2);

    // Stops the test on a wrong count, so the loop below does not ask for fields that are not
    // there.
    ASSERT_EQ(ds.fieldCount(), 47);
    for (int i = 0; i < 47; ++i)
        EXPECT_EQ(ds.field(i).name, kMemberColumns[i]) << i;
    struct Expected {
        const char *field;
        FieldType type;
    };
    // The types follow the database columns and not the contents: lon holds a number but is a text
    // column, and IsKyoguLeader is an integer and not a flag.
    for (const Expected &e : {Expected{"NAME", FieldType::Text},
                              {"REGISTDAY", FieldType::Date},
                              {"BIRTHDAY", FieldType::Date},
                              {"PER_NUM", FieldType::Integer},
                              {"RecID", FieldType::Integer},
                              {"etc", FieldType::Text},
                              {"IsKyoguLeader", FieldType::Integer},
                              {"lon", FieldType::Text}})
        EXPECT_EQ(ds.field(ds.fieldPosition(e.field)).type, e.type) << e.field;
    // Widths come out in characters, not in the driver's utf8mb4 bytes.
    EXPECT_EQ(ds.field(ds.fieldPosition("NAME")).size, 100);
    // In utf8mb4 a character can take four bytes, so counted in bytes this width would be 100.
    EXPECT_EQ(ds.field(ds.fieldPosition("lon")).size, 25);
}

TEST_F(CopyFromQuery, RowsArriveWithTypedValuesAndNullsAsEmpty)
{
    ClientDataset ds;
    QSqlQuery q = membersOf("c_0001");
    ds.copyFrom(q);
    ASSERT_EQ(ds.recordCount(), 2);

    // A copy leaves the dataset on its first record.
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.text("name"), "김철수");
    EXPECT_EQ(ds.value("REGISTDAY"), QVariant(QDate(2020, 1, 5)));
    EXPECT_EQ(ds.text("BIRTHDAY"), "1975-07-21");
    EXPECT_EQ(ds.value("per_num").toLongLong(), 101);
    EXPECT_EQ(ds.text("etc"), "O'Brien 씨 소개");
    EXPECT_EQ(ds.value("IsKyoguLeader").toLongLong(), 1);
    EXPECT_EQ(ds.text("lon"), "-73.97");

    ds.next();
    EXPECT_EQ(ds.text("NAME"), "O'Neil");
    // Covers date and text fields alike: a database null arrives as the empty value in both.
    for (const char *empty : {"BIRTHDAY", "REGISTDAY", "KYOGU", "ADDRESS", "faceimagepath", "lon"}) {
        EXPECT_TRUE(ds.isNull(empty)) << empty;
        EXPECT_EQ(ds.text(empty), "") << empty;
    }
    // The INSERT gives no STATE, so the database supplies this text and the copy must carry it
    // over.
    EXPECT_EQ(ds.text("STATE"), "교인");
}

TEST_F(CopyFromQuery, ACopyKeepsTheFilterOfTheLastSearch)
{
    ClientDataset ds;
    // Set before the dataset has any field; the name is looked up only once there are records to
    // test.
    ds.setPrefixFilter("NAME", "O'");
    QSqlQuery q = membersOf("c_0001", true);
    // copyFrom() returns the number of rows copied, while recordCount() counts those the filter
    // keeps.
    EXPECT_EQ(ds.copyFrom(q), 2);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text("NAME"), "O'Neil");
    ds.clearFilter();
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(CopyFromQuery, AQueryThatCannotBeCopiedWholeLeavesTheDatasetAsItWas)
{
    ClientDataset ds;
    QSqlQuery first = membersOf("c_0001");
    ds.copyFrom(first);

    QSqlQuery partlyRead = membersOf("c_0002", true);
    // A forward-only query cannot go back, so once this row has been read the result can no longer
    // be copied from its start.
    ASSERT_TRUE(partlyRead.next());
    EXPECT_THROW(ds.copyFrom(partlyRead), DatasetError);
    QSqlQuery failed(db->connection());
    EXPECT_FALSE(failed.exec("SELECT no_such_column FROM Person"));
    EXPECT_THROW(ds.copyFrom(failed), DatasetError);

    // Neither refused copy has touched the fields, the records or the current position.
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldCount(), 47);
    EXPECT_EQ(ds.text("NAME"), "김철수");
}

TEST_F(CopyFromQuery, AScrollableQueryIsCopiedFromItsFirstRowWhereverItStands)
{
    ClientDataset ds;
    QSqlQuery q = membersOf("c_0001");
    // Puts the query on its last row; copying on from there would miss the first member.
    ASSERT_TRUE(q.last());
    EXPECT_EQ(ds.copyFrom(q), 2);
    EXPECT_EQ(ds.text("NAME"), "김철수");
}

} // namespace
