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

} // namespace
