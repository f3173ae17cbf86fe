// A whole church read through the client's transport: tens of megabytes of row document, sent
// compressed, arrive complete.
#include "DataModuleTestBase.h"
#include "MemberGenerator.h"

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;

namespace
{

constexpr int kMembers = 50000;

class WholeChurchReadTest : public orvela::membership::testing::DataModuleTestBase
{
protected:
    static void SetUpTestSuite()
    {
        startService("membership_data_whole_church");
        if (fixture->ready())
            generated = service::bench::addMembers(fixture->database().connection(), QStringLiteral("demo_7351"),
                                                   kMembers, 100000);
    }
    static void TearDownTestSuite() { stopService(); }
    static inline bool generated = false;
};

TEST_F(WholeChurchReadTest, FiftyThousandMembersReachTheDatasetComplete)
{
    ASSERT_TRUE(generated);
    login("demo1");
    const int members = adminValue("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'").toInt();
    ASSERT_GT(members, kMembers);
    ClientDataset &cds = dm->cdFamily;
    // An empty name prefix matches every member of the church.
    ASSERT_EQ(dm->db_getPersonInfobyName(QString(), 0, cds), members);
    const QString lastName =
        adminValue("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' ORDER BY NAME DESC, PER_NUM DESC LIMIT 1")
            .toString();
    cds.last();
    EXPECT_EQ(cds.text("NAME"), lastName);
    EXPECT_FALSE(cds.text("ADDRESS").isEmpty());
}

QStringList column(ClientDataset &cds, const QString &field)
{
    QStringList values;
    for (cds.first(); !cds.eof(); cds.next())
        values << cds.text(field);
    return values;
}

// A church this large is read at start-up in slices of its record numbers at once and joined in the
// name index's order: they are every member once, in name order, as one read gives them (a member with
// an empty name too).
TEST_F(WholeChurchReadTest, TheStartUpReadInSlicesGivesEveryMemberOnceInNameOrder)
{
    ASSERT_TRUE(generated);
    login("demo1");
    adminExec("INSERT INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', 99001, '', '교인')");
    for (const int gbcode : {0, 1}) {
        ClientDataset direct;
        const int count = dm->db_mysql_getPersonInfoAll(gbcode, direct);
        ASSERT_GT(count, kMembers / 2);
        dm->prefetchAllMembers(gbcode);
        ClientDataset sliced;
        ASSERT_EQ(dm->db_mysql_getPersonInfoAll(gbcode, sliced), count) << "gbcode " << gbcode;
        EXPECT_EQ(column(sliced, "NAME"), column(direct, "NAME")) << "gbcode " << gbcode;
        QStringList slicedNumbers = column(sliced, "PER_NUM"), directNumbers = column(direct, "PER_NUM");
        slicedNumbers.sort();
        directNumbers.sort();
        EXPECT_EQ(slicedNumbers, directNumbers) << "gbcode " << gbcode;
        EXPECT_TRUE(slicedNumbers.contains("99001"));
        // The slices' names were indexed where they were read and joined: the quick search over
        // them finds what a look through every name finds.
        const QStringList names = column(direct, "NAME");
        for (const QString &typed : {QString("김"), QString("이민"), QString("황"), QString("Z"), QString()}) {
            ClientDataset found;
            dm->db_mysql_getPersonInfobyName(typed, gbcode, found);
            QStringList expected;
            for (const QString &name : names)
                if (name.startsWith(typed, Qt::CaseInsensitive))
                    expected << name;
            EXPECT_EQ(column(found, "NAME"), expected) << "gbcode " << gbcode << " typed " << typed.toStdString();
        }
    }
    adminExec("DELETE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 99001");
}

} // namespace
