// The data module's direct reads against the real database, and the all-members cache.
#include "DataModuleTestBase.h"
#include "LoginState.h"

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;

namespace
{

// The suite adds its own rows once and then reads through the data module without signing in, so
// the church code is set by hand instead of coming from a login.
class DataModuleDirectReadTest : public orvela::membership::testing::DataModuleTestBase
{
protected:
    static void SetUpTestSuite()
    {
        startService("membership_data_direct");
        // The base SetUp checks for a ready fixture before each test, but this function runs
        // earlier and needs its own check before it touches the database.
        if (fixture->ready()) {
            QSqlQuery insert(fixture->database().connection());
            // The doubled quotes are SQL escapes, so the stored name is O'Brien Sean. The names
            // carry a quote, a percent sign and an underscore to show that a search takes them
            // literally. Number 901 exists in both churches, and 902 is in a state that gbcode 1
            // leaves out.
            insert.exec("INSERT INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES "
                        "('demo_7351', 901, 'O''Brien Sean', '교인'), ('demo_7351', 902, 'O''Brien Kate', '이사'), "
                        "('demo_7351', 903, '100%_교인', '교인'), ('test_0001', 901, 'O''Neil Tom', '교인')");
        }
    }
    static void TearDownTestSuite() { stopService(); }
    void SetUp() override
    {
        DataModuleTestBase::SetUp();
        // The base SetUp clears the church code, so this must come after it.
        glbChurchCode = "demo_7351";
    }
    // The condition is appended as it stands to the WHERE clause, so it must begin with " AND".
    // Counting at the time of the call keeps expectations right when tests add or delete members.
    int demoMembers(const QString &condition = {})
    {
        return adminValue("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'" + condition).toInt();
    }
};

struct NameCase {
    const char *name;
    int gbcode;
    int expected; // -1: every member of the church the gbcode admits
};

class NameSearchTest : public DataModuleDirectReadTest, public ::testing::WithParamInterface<NameCase>
{
};

// Runs one search three times: with nothing cached, with every member cached and with only the
// active members cached. The result must not depend on which of these is in place.
TEST_P(NameSearchTest, FindsTheSameFromTheDatabaseAndFromTheCache)
{
    const NameCase c = GetParam();
    // A case of -1 gets its count from the database here: with gbcode 1 only rows whose STATE is
    // 교인 count, with gbcode 0 every row of the church.
    const int expected = c.expected >= 0 ? c.expected : demoMembers(c.gbcode == 1 ? " AND STATE = '교인'" : "");
    ClientDataset &cds = *dm->cdPerson;

    // With rows already in QueryAll the next search could be answered from the cache, and the
    // first comparison would not test the database.
    ASSERT_EQ(dm->QueryAll.recordCount(), 0);
    EXPECT_EQ(dm->db_mysql_getPersonInfobyName(c.name, c.gbcode, cds), expected) << "from the database";

    ASSERT_EQ(dm->db_mysql_getPersonInfoAll(0, dm->cdPersonAll), demoMembers());
    EXPECT_EQ(dm->db_mysql_getPersonInfobyName(c.name, c.gbcode, cds), expected) << "from the cache";
    for (cds.first(); !cds.eof(); cds.next())
        EXPECT_TRUE(cds.text("NAME").startsWith(QString::fromUtf8(c.name))) << cds.text("NAME").toStdString();

    // The main window caches the active members only: a look-up over all members still finds the
    // removed ones.
    ASSERT_EQ(dm->db_mysql_getPersonInfoAll(1, dm->cdPersonAll), demoMembers(" AND STATE = '교인'"));
    EXPECT_EQ(dm->db_mysql_getPersonInfobyName(c.name, c.gbcode, cds), expected) << "with the active members cached";
    EXPECT_EQ(dm->QueryAll.recordCount(), demoMembers(" AND STATE = '교인'")) << "the cache stays as it was";
}

// "O'" finds Sean and Kate with gbcode 0 but only Sean with gbcode 1, as Kate's state is 이사;
// O'Neil belongs to the other church. "%" and "_" find nothing because no name begins with them,
// while "100%_" finds the one name that does.
INSTANTIATE_TEST_SUITE_P(Cases, NameSearchTest,
                         ::testing::Values(NameCase{"O'", 0, 2}, NameCase{"O'", 1, 1}, NameCase{"O'Brien K", 0, 1},
                                           NameCase{"%", 0, 0}, NameCase{"100%_", 0, 1}, NameCase{"_", 0, 0},
                                           NameCase{"김성호", 0, 1}, NameCase{"임재현", 0, 1}, NameCase{"임재현", 1, 0},
                                           NameCase{"", 0, -1}, NameCase{"", 1, -1}));

// Searches into the very dataset that holds the active members. One row (Sean) shows, yet the
// total still counts each active member, so the filter hides rows and does not remove them.
TEST_F(DataModuleDirectReadTest, TheCacheFilterIsLiteralAndStaysOnTheCopy)
{
    dm->db_mysql_getPersonInfoAll(1, dm->cdPersonAll);
    ClientDataset &cds = dm->cdPersonAll;
    EXPECT_EQ(dm->db_mysql_getPersonInfobyName("O'Brien", 1, cds), 1);
    EXPECT_TRUE(cds.isFiltered());
    EXPECT_EQ(cds.totalRecordCount(), demoMembers(" AND STATE = '교인'"));
}

// Collects the numbers in dataset order, so comparing two lists also compares the sorting. It
// leaves the cursor at the end.
QStringList memberNumbers(ClientDataset &cds)
{
    QStringList numbers;
    for (cds.first(); !cds.eof(); cds.next())
        numbers << cds.text("PER_NUM");
    return numbers;
}

TEST_F(DataModuleDirectReadTest, APrefetchGivesWhatTheDirectReadGivesAndAnswersOnlyItsOwnReadOnce)
{
    ClientDataset direct;
    ASSERT_EQ(dm->db_mysql_getPersonInfoAll(1, direct), demoMembers(" AND STATE = '교인'"));

    // Read on a thread of its own: the same members in the same order, in the same columns.
    dm->prefetchAllMembers(1);
    ClientDataset prefetched;
    // This read takes the prefetched rows, so the read after the insert below has to go to the
    // database again.
    ASSERT_EQ(dm->db_mysql_getPersonInfoAll(1, prefetched), direct.recordCount());
    EXPECT_EQ(memberNumbers(prefetched), memberNumbers(direct));
    EXPECT_EQ(prefetched.fieldCount(), direct.fieldCount());

    // Used once: a member added afterwards is in the next read.
    adminExec("INSERT INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', 990, '미리읽기', '교인')");
    EXPECT_EQ(dm->db_mysql_getPersonInfoAll(1, prefetched), direct.recordCount() + 1);

    // The active members' rows answer neither a read of every member nor another church's read.
    dm->prefetchAllMembers(1);
    EXPECT_EQ(dm->db_mysql_getPersonInfoAll(0, prefetched), demoMembers());
    dm->prefetchAllMembers(1);
    glbChurchCode = "test_0001";
    // The other church must have active members; otherwise the zero expected next would prove
    // nothing.
    ASSERT_GT(adminValue("SELECT COUNT(*) FROM Person WHERE churchcode = 'test_0001' AND STATE = '교인'").toInt(), 0);
    EXPECT_EQ(dm->db_mysql_getPersonInfoAll(1, prefetched), 0)
        << "the prefetched rows do not answer it, and the other church's rows are out of this installation's reach";
    adminExec("DELETE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 990");
}

// Field 14 ignores the search value: "whatever" still gives every member.
TEST_F(DataModuleDirectReadTest, FieldSearchFourteenGivesEveryMemberByBirthday)
{
    ClientDataset &cds = dm->cdTmpPerson;
    ASSERT_EQ(dm->db_mysql_getPersonInfobyField(14, "whatever", cds), demoMembers());
    QDate previous;
    for (cds.first(); !cds.eof(); cds.next()) {
        const QDate birthday = cds.value("BIRTHDAY").toDate();
        if (birthday.isValid() && previous.isValid())
            EXPECT_LE(previous, birthday);
        // Only valid dates move previous forward. Once one has been seen, a row without a birthday
        // fails the test, which pins the empty ones to the front.
        if (birthday.isValid())
            previous = birthday;
        else
            EXPECT_FALSE(previous.isValid()) << "members without a birthday come first";
    }
}

// Field 9 compares the whole family code, while field 5 matches the beginning of the phone number.
// Field 0 finds both O'Brien rows, so it does not leave out the one in state 이사.
TEST_F(DataModuleDirectReadTest, FieldSearchMatchesItsCriterion)
{
    ClientDataset &cds = dm->cdTmpPerson;
    EXPECT_EQ(dm->db_mysql_getPersonInfobyField(9, "4", cds), demoMembers(" AND FAMILY_CODE = '4'"));
    EXPECT_EQ(dm->db_mysql_getPersonInfobyField(5, "213-555-01", cds),
              demoMembers(" AND HAND_PHONE LIKE '213-555-01%'"));
    EXPECT_EQ(dm->db_mysql_getPersonInfobyField(0, "O'", cds), 2);
}

// A direct read replaces the dataset's structure: 49 fields become the 47 of the statement.
// PER_CODE and long are gone and lon stands at index 41, so code that uses field positions must
// know which kind of read filled the dataset.
TEST_F(DataModuleDirectReadTest, ADirectReadGivesTheDatasetTheStatementsColumns)
{
    ClientDataset &cds = dm->cdFamily;
    ASSERT_EQ(cds.fieldCount(), 49);
    ASSERT_EQ(dm->db_mysql_getPersonInfobyID("6", cds), 1);
    ASSERT_EQ(cds.fieldCount(), 47);
    EXPECT_EQ(cds.field(0).name, "NAME");
    EXPECT_EQ(cds.field(17).name, "PER_NUM");
    EXPECT_EQ(cds.field(18).name, "STATE");
    EXPECT_EQ(cds.field(41).name, "lon");
    EXPECT_EQ(cds.field(46).name, "Studay");
    EXPECT_EQ(cds.findField("PER_CODE"), -1);
    EXPECT_EQ(cds.findField("long"), -1);
    EXPECT_EQ(cds.field(8).type, FieldType::Date);
    EXPECT_EQ(cds.text("NAME"), "김준영") << "member 6 of demo_7351, not of test_0001";
}

// O'Neil was added to test_0001 only, so finding nobody by that name shows that the church limits
// the search.
TEST_F(DataModuleDirectReadTest, ReadsStayInsideTheSignedInChurch)
{
    ClientDataset &cds = dm->cdRecordPerson;
    EXPECT_EQ(dm->db_mysql_getPersonbyGroup("찬양팀", cds), 0) << "a group of test_0001";
    EXPECT_EQ(dm->db_mysql_getPersonInfobyName("O'Neil", 0, cds), 0);
    dm->db_mysql_getPersonRecordbyID("4", cds);
    for (cds.first(); !cds.eof(); cds.next())
        EXPECT_NE(cds.text("JikbunChurch"), "페더럴웨이 소망교회");
    EXPECT_EQ(dm->db_mysql_getSimbanglistbyID("4", cds),
              adminValue("SELECT COUNT(*) FROM simbang WHERE churchcode = 'demo_7351' AND sb_code = '4'").toInt());
    EXPECT_EQ(dm->db_mysql_getPersonRefresh(0, cds), demoMembers());
}

TEST_F(DataModuleDirectReadTest, HistoryRowsComeNewestFirst)
{
    // The later row has no day. MySQL puts NULL last in a descending sort, so expecting "second"
    // first rules out an order by newest day.
    adminExec("INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, TermRecord, JikbunDay) VALUES "
              "('demo_7351', 777, 0, 'first', '2020-01-01 10:00:00'), ('demo_7351', 777, 1, 'second', NULL)");
    ClientDataset &cds = dm->cdTmp;
    ASSERT_EQ(dm->db_mysql_getPersonRecordbyID("777", cds), 2);
    cds.first();
    EXPECT_EQ(cds.text("TermRecord"), "second");
    cds.next();
    // The row was stored with the time 10:00:00, but the field's text gives the date alone.
    EXPECT_EQ(cds.text("JikbunDay"), "2020-01-01");
}

} // namespace
