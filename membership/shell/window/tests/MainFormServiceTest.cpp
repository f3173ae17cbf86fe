// The main window's church information, captions, right rows and member numbers against the
// real service.
#include "ShellTestBase.h"

#include "LoginState.h"

#include <future>

namespace orvela::membership::testing
{
namespace
{

// Checks the church information, captions, right rows, member numbers and lunar dates that a
// connected main form handles. Most tests sign in, change something through the form and look at
// the result through the form's own code list and, with adminValue, in the table. List and table
// may differ until GetCodeListFromServer reloads the list, so the place of that call in a test
// matters. The tests that write do so in the second church, test_0001, as user test1.
class MainFormServiceTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_mainform")); }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        ShellTestBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        makeConnectedMainForm();
    }

    void signIn(const QString &user)
    {
        loginThroughDialog(user);
        ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted) << user.toStdString();
    }

    // Leaves exactly these member numbers to the second church.
    void setMemberNumbers(const QList<int> &numbers)
    {
        // The old members go first, so an empty list leaves the church without any, as two cases
        // of NextMemberNumberInBothModes need.
        adminExec(QStringLiteral("DELETE FROM Person WHERE churchcode = 'test_0001'"));
        for (int number : numbers)
            adminExec(QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME) VALUES ('test_0001', ?, ?)"),
                      {number, QStringLiteral("번호%1").arg(number)});
    }
};

TEST_F(MainFormServiceTest, SmallGroupWordIsTheChurchsOwnOrTheDefault)
{
    const std::vector<std::pair<QString, QString>> churches = {
        {QStringLiteral("test1"), QStringLiteral("속회")},
        {QStringLiteral("demo1"), QStringLiteral("구역")},
    };
    for (const auto &[user, word] : churches) {
        makeMainForm();
        // The code list is emptied before the next sign-in, so the word found cannot be the
        // previous church's.
        glbCodeList.clear();
        signIn(user);
        EXPECT_EQ(form->GetItemCode(115), word) << user.toStdString();
        EXPECT_EQ(form->GetItemCode(116), QStringLiteral("교구")) << user.toStdString();
    }
}

TEST_F(MainFormServiceTest, SetChurchInfoIsReadBackBeforeAndAfterTheReload)
{
    signIn(QStringLiteral("test1"));
    ASSERT_EQ(form->GetChurchInfo(113), QString());

    // The space, & and = have a meaning of their own in URL-encoded data, so the value comes back
    // whole only if it is escaped on the way.
    form->SetChurchInfo(113, QStringLiteral("차량 & 번호=1"));
    EXPECT_EQ(form->GetChurchInfo(113), QStringLiteral("차량 & 번호=1"));
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 113"))
            .toInt(),
        1);

    form->GetCodeListFromServer();
    EXPECT_EQ(form->GetChurchInfo(113), QStringLiteral("차량 & 번호=1"));
    EXPECT_EQ(form->GetItemCode(113), QStringLiteral("차량 & 번호=1"));

    // A stored item is changed in place.
    form->SetChurchInfo(113, QStringLiteral("차번호"));
    form->GetCodeListFromServer();
    EXPECT_EQ(form->GetChurchInfo(113), QStringLiteral("차번호"));
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 113"))
            .toInt(),
        1);
}

TEST_F(MainFormServiceTest, CheckItemCodeUpdatesAStoredCaptionAndInsertsANewOne)
{
    signIn(QStringLiteral("test1"));
    // The result tells whether the caption was stored before: false while it is new and gets
    // inserted, true once it is there and gets updated. Either way the new text shows after the
    // reload.
    EXPECT_FALSE(form->CheckItemCode(112, QStringLiteral("전공분야")));
    form->GetCodeListFromServer();
    EXPECT_EQ(form->GetItemCode(112), QStringLiteral("전공분야"));
    EXPECT_TRUE(form->CheckItemCode(112, QStringLiteral("전공학과")));
    form->GetCodeListFromServer();
    EXPECT_EQ(form->GetItemCode(112), QStringLiteral("전공학과"));
}

TEST_F(MainFormServiceTest, UpdateRoleCodeInsertsAMissingRightRowAndUpdatesAStoredOne)
{
    signIn(QStringLiteral("test1"));
    const QString countSql = QStringLiteral(
        "SELECT COUNT(*) FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 242 AND CodeSValue = 'newuser'");
    ASSERT_EQ(adminValue(countSql).toInt(), 0);
    EXPECT_FALSE(form->GetRoleCode(QStringLiteral("newuser"), 242));

    EXPECT_TRUE(form->UpdateRoleCode(QStringLiteral("newuser"), 242, 1));
    EXPECT_EQ(adminValue(countSql).toInt(), 1);
    EXPECT_FALSE(form->GetRoleCode(QStringLiteral("newuser"), 242)) << "the list changes only at a reload";
    form->GetCodeListFromServer();
    EXPECT_TRUE(form->GetRoleCode(QStringLiteral("newuser"), 242));

    // Passing 0 takes the right away but keeps the row: GetRoleCode answers false after the reload
    // while the count stays 1.
    EXPECT_TRUE(form->UpdateRoleCode(QStringLiteral("newuser"), 242, 0));
    form->GetCodeListFromServer();
    EXPECT_FALSE(form->GetRoleCode(QStringLiteral("newuser"), 242));
    EXPECT_EQ(adminValue(countSql).toInt(), 1);
}

TEST_F(MainFormServiceTest, NextMemberNumberInBothModes)
{
    signIn(QStringLiteral("test1"));
    struct Case {
        QList<int> numbers;
        int mode;
        int expected;
    };
    // Mode 1 gives the highest number plus one: 7 leads to 8. Mode 0 gives the first free number
    // after the lowest one: 1, 2, 3, 7 leads to 4, and 5, 6, 7 to 8, so the gap below 5 is not
    // offered. Without members mode 0 answers 0 and mode 1 answers 1.
    const std::vector<Case> cases = {
        {{1, 2, 3, 7}, 1, 8}, {{1, 2, 3, 7}, 0, 4}, {{5, 6, 7}, 0, 8}, {{}, 0, 0}, {{}, 1, 1},
    };
    for (const Case &c : cases) {
        setMemberNumbers(c.numbers);
        EXPECT_EQ(form->GetNextPerNum(c.mode), c.expected) << "mode " << c.mode << " on " << c.numbers.size();
    }
}

TEST_F(MainFormServiceTest, NextMemberNumberFromAWorkerThread)
{
    signIn(QStringLiteral("test1"));
    setMemberNumbers({1, 2, 3, 7});
    const TMainForm *window = form.get();
    auto fromWorker = std::async(std::launch::async, [window] { return window->GetNextPerNum(0); });
    // get() blocks the main thread until the worker is done, so GetNextPerNum has to finish
    // without help from the main event loop.
    EXPECT_EQ(fromWorker.get(), 4);
}

TEST_F(MainFormServiceTest, NextMemberNumberIsZeroWhenTheReadFails)
{
    signIn(QStringLiteral("test1"));
    setMemberNumbers({1, 2});
    // Without a session the service refuses the read.
    DM->setServiceAddress(common::ServiceAddress::forHost(QStringLiteral("127.0.0.1:1")));
    // A read that worked would give 3 here, and 1 for a church without members, so in mode 1 a 0
    // stands for the failed read.
    EXPECT_EQ(form->GetNextPerNum(1), 0);
}

TEST_F(MainFormServiceTest, LunarDatesKeepBothPairs)
{
    form->GetLunarDate1(QStringLiteral("2024-01-15"));
    form->GetLunarDate2(QStringLiteral("2024-02-10"));
    // Before the lunar new year the day belongs to the previous lunar year.
    EXPECT_EQ(form->_SolarDate1, QStringLiteral("2024-01-15"));
    // The first pair is checked after both calls, which shows that GetLunarDate2 left it alone.
    EXPECT_EQ(form->_LunarDate1, QStringLiteral("2023-12-05"));
    EXPECT_EQ(form->_SolarDate2, QStringLiteral("2024-02-10"));
    EXPECT_EQ(form->_LunarDate2, QStringLiteral("2024-01-01"));

    // A date the calendar does not cover is explained and leaves the last lunar date as it was.
    form->GetLunarDate1(QStringLiteral("1800-01-01"));
    // The solar field takes the new date even though the conversion fails, so after such a call
    // the two fields no longer belong together.
    EXPECT_EQ(form->_SolarDate1, QStringLiteral("1800-01-01"));
    EXPECT_EQ(form->_LunarDate1, QStringLiteral("2023-12-05"));
    ASSERT_EQ(recorded.calls().size(), 1);
    EXPECT_FALSE(recorded.lastText().isEmpty());
}

} // namespace
} // namespace orvela::membership::testing
