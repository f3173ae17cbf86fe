// Group members over real HTTPS: the group form's save (clear the group, then add each listed
// member), duplicates in the list, and groups of the same name in another church.
#include "ServiceTestSupport.h"

using namespace orvela::service::testing;

namespace
{

const QString kDemo = QStringLiteral("demo_7351");

// Requests go in over HTTPS through getAs or fixture->get, and the tables are then read through
// the admin connection, so an answer is checked against what was really stored. The tests that add
// members use numbers and group names of their own, so rows left behind by one do not enter the
// member lists another compares.
class GroupTest : public ServiceSuite<GroupTest>
{
public:
    static constexpr const char *kDatabase = "service_group";

protected:
    // Reads the table directly and not through a script. The order is by number, so a list saved
    // as 9403, 9401 still compares as 9401, 9403; there is no DISTINCT, so a member stored twice
    // would show twice and fail the comparison.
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
    // The group and member 2 exist in test_0001. A delete that ran without a session would
    // therefore show in the member list below; an insert of member 2, who is already in the group,
    // would not, so there the status decides.
    for (const char *script : {"GroupMemberInsert.php", "GroupMemberDelete.php", "GroupMemberReplace.php"}) {
        const Reply r = fixture->get(script, "per_num=2&groupname=찬양팀&churchcode=test_0001");
        EXPECT_EQ(r.status, 401) << script;
    }
    EXPECT_EQ(members("test_0001", "찬양팀"), QStringList({"2", "6"}));
}

TEST_F(GroupTest, SavingAGroupReplacesItsMembersAndStoresADoubleOnce)
{
    // The members must exist first: an insert for a number the church does not have answers ERROR
    // NOT_FOUND.
    for (int member : {9401, 9402, 9403})
        addMember(kDemo, member, "1교구");
    const QString add = QStringLiteral("per_num=%1&groupname=성가대 A&churchcode=demo_7351");
    EXPECT_EQ(getAs("demo1", "GroupMemberInsert.php", add.arg(9401)).body, "OK 1");
    EXPECT_EQ(getAs("demo1", "GroupMemberInsert.php", add.arg(9402)).body, "OK 1");

    // the next save: clear, then the new list, in which 9403 appears twice
    EXPECT_EQ(getAs("kyogu1", "GroupMemberDelete.php", "groupname=성가대 A&churchcode=demo_7351").body, "OK 2");
    // The number after OK counts the rows changed. The clear took 9401 and 9402 (2), the first
    // 9403 adds a row (1), and its double adds none (0) but is still a success, so a form sending
    // a list with doubles meets no error.
    EXPECT_EQ(getAs("kyogu1", "GroupMemberInsert.php", add.arg(9403)).body, "OK 1");
    EXPECT_EQ(getAs("kyogu1", "GroupMemberInsert.php", add.arg(9403)).body, "OK 0");
    EXPECT_EQ(getAs("kyogu1", "GroupMemberInsert.php", add.arg(9401)).body, "OK 1");
    // 9402 was in the first save but not in the second, so it is gone; 9401 was cleared and added
    // again.
    EXPECT_EQ(members(kDemo, "성가대 A"), QStringList({"9401", "9403"}));
}

// The form's save sends the whole list at once: the group holds exactly that list afterwards, and
// a list the service cannot take leaves the group as it was.
TEST_F(GroupTest, ReplacingAGroupsMembersIsAllOrNothing)
{
    for (int member : {9451, 9452, 9453})
        addMember(kDemo, member, "1교구");
    // The second row puts a group of the same name in test_0001. It is the control: a replace that
    // matched by group name alone would remove it.
    exec("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', '교체그룹', 9451),"
         " ('test_0001', '교체그룹', 2)");
    // The cases run in order on one group and each starts from what the one before left. 9451
    // gives way to 9452 and 9453, the two refused lists must leave that pair, and the empty list
    // clears it. Moving a case changes what membersAfter has to be.
    const struct {
        const char *numbers;
        const char *answer;
        // In the first case three numbers with one double give OK 2, and the empty list gives OK 0
        // although it removes two rows: the answer counts the members stored, not the rows
        // removed. Both refused lists start with the valid 9451, so a replace that stopped halfway
        // would leave 9451 in the group.
        QStringList membersAfter;
    } cases[] = {
        {"9452,9453,9452", "OK 2", {"9452", "9453"}},
        // 9419 is no member of this church, "x" is no number: nothing changes
        {"9451,9419", "ERROR NOT_FOUND", {"9452", "9453"}},
        {"9451,x", "ERROR BAD_VALUE", {"9452", "9453"}},
        {"", "OK 0", {}},
    };
    for (const auto &c : cases) {
        const Reply r = getAs("kyogu1", "GroupMemberReplace.php",
                              QStringLiteral("groupname=교체그룹&per_nums=%1&churchcode=demo_7351").arg(c.numbers));
        EXPECT_EQ(r.body, c.answer) << c.numbers;
        EXPECT_EQ(members(kDemo, "교체그룹"), c.membersAfter) << c.numbers;
    }
    EXPECT_EQ(members("test_0001", "교체그룹"), QStringList{"2"});
    // The list is one that a user with rights could save, since 9451 is a member of the church, so
    // the refusal comes from the user and not from the values.
    EXPECT_EQ(getAs("guest3", "GroupMemberReplace.php", "groupname=교체그룹&per_nums=9451&churchcode=demo_7351").body,
              "ERROR DENIED");
}

// The form lists only active members: their rows are replaced, a removed member's row stays (also
// when he is listed again), and a row whose member no longer exists goes.
TEST_F(GroupTest, ReplacingKeepsTheRowsOfRemovedMembers)
{
    for (int member : {9471, 9472, 9473})
        addMember(kDemo, member, "1교구");
    // 9471 keeps the state addMember gave it and stands for the active members.
    exec("UPDATE Person SET STATE = '사망' WHERE churchcode = 'demo_7351' AND PER_NUM = 9472");
    // An empty state counts as removed too, not as active: the row of 9473 has to survive like
    // that of 9472.
    exec("UPDATE Person SET STATE = '' WHERE churchcode = 'demo_7351' AND PER_NUM = 9473");
    // One row of each kind: 9471 active, 9472 and 9473 removed, and 9479 without a row in Person.
    exec("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', '보존그룹', 9471),"
         " ('demo_7351', '보존그룹', 9472), ('demo_7351', '보존그룹', 9473), ('demo_7351', '보존그룹', 9479)");
    // The empty list takes out 9471 (active, not listed) and 9479 (no such member) and leaves 9472
    // and 9473. The second list starts from there: 9471 comes back, and 9472, whose row was never
    // taken out, must not be stored a second time.
    const struct {
        const char *numbers;
        QStringList membersAfter;
    } cases[] = {
        {"", {"9472", "9473"}},
        {"9471,9472", {"9471", "9472", "9473"}},
    };
    for (const auto &c : cases) {
        const Reply r = getAs("kyogu1", "GroupMemberReplace.php",
                              QStringLiteral("groupname=보존그룹&per_nums=%1&churchcode=demo_7351").arg(c.numbers));
        EXPECT_TRUE(r.body.startsWith("OK")) << c.numbers << " " << r.body.toStdString();
        EXPECT_EQ(members(kDemo, "보존그룹"), c.membersAfter) << c.numbers;
    }
}

TEST_F(GroupTest, AGroupWithGroupsUnderItIsNotDeleted)
{
    // CodeID is -1 for both groups, so it cannot link them. The child's CodeParent holds the key
    // adminInsert returned for the parent row, the same key CodelistDelete takes as recid; a group
    // at the top has '-1' there.
    const int parent = adminInsert("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue)"
                                   " VALUES ('demo_7351', -1, '-1', '상위그룹', '')");
    const int child =
        adminInsert(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue)"
                                   " VALUES ('demo_7351', -1, '%1', '하위그룹', '')")
                        .arg(parent));
    addMember(kDemo, 9461, "1교구");
    exec("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', '상위그룹', 9461),"
         " ('demo_7351', '하위그룹', 9461)");
    // The refusal must come before anything is removed, so the parent's member row is still there
    // on the next line.
    EXPECT_EQ(getAs("demo1", "CodelistDelete.php", QStringLiteral("recid=%1").arg(parent)).body, "ERROR HAS_CHILDREN");
    EXPECT_EQ(members(kDemo, "상위그룹"), QStringList{"9461"});
    // Deleting a group also removes its rows in GroupMembers, which are tied to it by name, not by
    // key.
    EXPECT_EQ(getAs("demo1", "CodelistDelete.php", QStringLiteral("recid=%1").arg(child)).body, "OK 1");
    EXPECT_TRUE(members(kDemo, "하위그룹").isEmpty());
    // The same request as the refused one, now accepted because no group is left under the parent.
    EXPECT_EQ(getAs("demo1", "CodelistDelete.php", QStringLiteral("recid=%1").arg(parent)).body, "OK 1");
    EXPECT_TRUE(members(kDemo, "상위그룹").isEmpty());
}

// The groups form checks no right, but a level above 2 holds none at all, and a finance sign-in
// writes no membership data.
TEST_F(GroupTest, GroupAndLogWritesNeedAMembershipUserOfALevelWithRights)
{
    addMember(kDemo, 9431, "1교구");
    exec("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', '지킬그룹', 9431)");
    const int group = adminInsert("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue)"
                                  " VALUES ('demo_7351', -1, '-1', '지킬그룹', '')");
    // One sum over the three tables the requests write to, so a row added to or removed from one
    // of them moves it. It is taken before and after the whole loop.
    const auto rows = [] {
        return adminCount("SELECT (SELECT COUNT(*) FROM GroupMembers WHERE churchcode = 'demo_7351')"
                          " + (SELECT COUNT(*) FROM CodeList WHERE churchcode = 'demo_7351')"
                          " + (SELECT COUNT(*) FROM Log WHERE churchcode = 'demo_7351')");
    };
    // The group, its code row and member 9431 exist, so a request that got past the check on the
    // user would find something to work on.
    const QString requests[][2] = {
        {"GroupMemberDelete.php", "groupname=지킬그룹&churchcode=demo_7351"},
        {"GroupMemberInsert.php", "per_num=9431&groupname=새그룹&churchcode=demo_7351"},
        {"CodelistDelete.php", QStringLiteral("recid=%1").arg(group)},
        {"CodelistUpdate.php", QStringLiteral("recid=%1&codefvalue=바뀐그룹").arg(group)},
        {"CodelistInsert.php",
         "codeid=-1&codeparent=-1&codelevel=0&codefvalue=새그룹&codesvalue=&churchcode=demo_7351"},
        {"LogInsert.php", "logdate=2024-01-01 10:00:00&loguser=guest3&logwork=로그인&logdetail=x&churchcode=demo_7351"},
    };
    const int before = rows();
    for (const auto &[script, query] : requests) {
        for (const QString &token : {tokenOf("guest3"), financeTokenOf("fin1")}) {
            // An empty token would be answered as a missing session with 401, and the checks for
            // 403 below would fail for the wrong reason.
            ASSERT_FALSE(token.isEmpty());
            const Reply r = fixture->get(script, query, token);
            EXPECT_EQ(r.body, "ERROR DENIED") << script.toStdString();
            EXPECT_EQ(r.status, 403) << script.toStdString();
        }
    }
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(members(kDemo, "지킬그룹"), QStringList{"9431"});
}

// A log row says that its work was done: only a user who may do that work writes it.
TEST_F(GroupTest, LogRowsNeedTheRightOfTheirWork)
{
    // a level-2 user without any right row
    exec("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeUserName)"
         " SELECT 'demo_7351', 0, '0', 'norights2', CodeSValue, 2, '권한없음' FROM CodeList"
         " WHERE CodeID = 0 AND CodeFValue = 'kyogu1'");
    // Signing in (로그인) needs no right, so norights2 may log it although the user has no right row;
    // registering a newcomer (새신자등록) and deleting a visit (심방삭제) are work that needs one. The
    // accepted cases show that the refusals depend on user and work together, not on the script
    // being closed.
    const struct {
        const char *user;
        const char *work;
        const char *answer;
    } cases[] = {
        {"kyogu1", "로그인", "OK"},
        {"kyogu1", "정보조회", "OK"},
        {"test1", "성도삭제", "OK"},
        {"norights2", "로그인", "OK"},
        {"norights2", "새신자등록", "ERROR DENIED"},
        {"norights2", "심방삭제", "ERROR DENIED"},
    };
    for (const auto &c : cases) {
        // test1 belongs to test_0001 and the other users to demo_7351, so each request names the
        // church of its own user.
        const QString church = QString(c.user) == "test1" ? "test_0001" : "demo_7351";
        const Reply r = getAs(c.user, "LogInsert.php",
                              QStringLiteral("logdate=2024-01-01 10:00:00&logwork=%1&logdetail=x&churchcode=%2")
                                  .arg(QString::fromUtf8(c.work), church));
        EXPECT_EQ(r.body, c.answer) << c.user << " " << c.work;
    }
}

TEST_F(GroupTest, RequestsWithoutAGroupOrAMemberOfTheChurchChangeNothing)
{
    // member 6 belongs to test_0001's group 찬양팀; demo_7351 has no member 9419
    const struct {
        // An empty group name is refused, so a delete without a name cannot be taken for one that
        // matches nothing or everything. A well-formed name that the church does not use is no
        // error: demo_7351 has no group 찬양팀, so that delete answers OK 0.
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
    // The delete in the last case named 찬양팀 as well, but for demo_7351, so the group in test_0001
    // keeps both members.
    EXPECT_EQ(members("test_0001", "찬양팀"), QStringList({"2", "6"}));
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM GroupMembers WHERE churchcode = 'demo_7351' AND groupname = '찬양팀'"),
              0);
}

} // namespace
