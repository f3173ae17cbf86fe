// Group members over real HTTPS: the group form's save (clear the group, then add each listed
// member), duplicates in the list, and groups of the same name in another church.
#include "ServiceTestSupport.h"

using namespace orvela::service::testing;

namespace
{

const QString kDemo = QStringLiteral("demo_7351");

class GroupTest : public ServiceSuite<GroupTest>
{
public:
    static constexpr const char *kDatabase = "service_group";

protected:
    static QStringList members(const QString &church, const QString &group)
    {
        QSqlQuery q =
            adminQuery("SELECT per_num FROM GroupMembers WHERE churchcode = ? AND groupname = ? ORDER BY per_num",
                       {church, group});
        QStringList numbers;
        while (q.next())
            numbers << q.value(0).toString();
        return numbers;
    }
};

TEST_F(GroupTest, EveryScriptRefusesARequestWithoutSession)
{
    for (const char *script : {"GroupMemberInsert.php", "GroupMemberDelete.php"}) {
        const Reply r = fixture->get(script, "per_num=2&groupname=찬양팀&churchcode=test_0001");
        EXPECT_EQ(r.status, 401) << script;
    }
    EXPECT_EQ(members("test_0001", "찬양팀"), QStringList({"2", "6"}));
}

TEST_F(GroupTest, SavingAGroupReplacesItsMembersAndStoresADoubleOnce)
{
    for (int member : {9401, 9402, 9403})
        addMember(kDemo, member, "1교구");
    const QString add = QStringLiteral("per_num=%1&groupname=성가대 A&churchcode=demo_7351");
    EXPECT_EQ(getAs("demo1", "GroupMemberInsert.php", add.arg(9401)).body, "OK 1");
    EXPECT_EQ(getAs("demo1", "GroupMemberInsert.php", add.arg(9402)).body, "OK 1");

    // the next save: clear, then the new list, in which 9403 appears twice
    EXPECT_EQ(getAs("guest3", "GroupMemberDelete.php", "groupname=성가대 A&churchcode=demo_7351").body, "OK 2");
    EXPECT_EQ(getAs("guest3", "GroupMemberInsert.php", add.arg(9403)).body, "OK 1");
    EXPECT_EQ(getAs("guest3", "GroupMemberInsert.php", add.arg(9403)).body, "OK 0");
    EXPECT_EQ(getAs("guest3", "GroupMemberInsert.php", add.arg(9401)).body, "OK 1");
    EXPECT_EQ(members(kDemo, "성가대 A"), QStringList({"9401", "9403"}));
}

TEST_F(GroupTest, RequestsWithoutAGroupOrAMemberOfTheChurchChangeNothing)
{
    // member 6 belongs to test_0001's group 찬양팀; demo_7351 has no member 9419
    const struct {
        const char *script;
        const char *query;
        const char *answer;
    } cases[] = {
        {"GroupMemberDelete.php", "groupname=&churchcode=demo_7351", "ERROR BAD_VALUE"},
        {"GroupMemberInsert.php", "per_num=9419&groupname=찬양팀&churchcode=demo_7351", "ERROR NOT_FOUND"},
        {"GroupMemberInsert.php", "per_num=abc&groupname=찬양팀&churchcode=demo_7351", "ERROR BAD_VALUE"},
        {"GroupMemberInsert.php", "per_num=1&groupname=&churchcode=demo_7351", "ERROR BAD_VALUE"},
        {"GroupMemberDelete.php", "groupname=찬양팀&churchcode=demo_7351", "OK 0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getAs("demo1", c.script, c.query).body, c.answer) << c.query;
    EXPECT_EQ(members("test_0001", "찬양팀"), QStringList({"2", "6"}));
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM GroupMembers WHERE churchcode = 'demo_7351' AND groupname = '찬양팀'"),
              0);
}

} // namespace
