// Password change, the activity log and the users editor's account scripts over real HTTPS:
// only one's own password, never in the demo church, old sessions ended with the old password.
#include "PasswordHash.h"
#include "ServiceTestSupport.h"

#include <QRegularExpression>

using namespace orvela::service::testing;

namespace
{

// Sends requests to the account scripts through the suite's shared fixture, then judges them by
// the answer, by the rows left in the CodeList and Log tables, and by whether passwords and
// session tokens still work. A typical test plants or picks an account, signs in for a token,
// calls a script with it, then signs in again or calls alive() to see what the change did to the
// old password and to open sessions. Failed sign-ins add up in the server's throttle, which
// outlives a single request, so tests that fail on purpose clear the keys they have used.
class AccountTest : public ServiceSuite<AccountTest>
{
public:
    // Differs from the code-list suite's database name, so rows planted by one suite don't turn up
    // in the other's counts.
    static constexpr const char *kDatabase = "service_accounts";

protected:
    void setUpReadyTest() override { clearLoginThrottle(); }
    // Tests here sign in with passwords that no longer hold on purpose.
    static void clearLoginThrottle() { fixture->server().throttle().clear("login-addr:127.0.0.1"); }
    // A membership account of test_0001 for one test, with the demo password.
    static void addAccount(const QString &userId)
    {
        // Accounts live in CodeList: CodeID 0 marks the row as an account, CodeFValue holds the
        // user ID and CodeSValue the password hash.
        QSqlQuery q(fixture->database().connection());
        q.prepare("INSERT INTO CodeList (churchcode, CodeID, CodeFValue, CodeSValue, CodeLevel, CodeUserName) "
                  "VALUES ('test_0001', 0, ?, ?, 1, 'account test')");
        q.addBindValue(userId);
        // The one-argument fixture->login() signs in to these accounts, so this has to stay the
        // password which that helper sends.
        q.addBindValue(orvela::hashPassword("orvela7351"));
        // A failed ASSERT leaves only this helper, and the calling test runs on. That is why the
        // tests check that the token from the next login isn't empty.
        ASSERT_TRUE(q.exec());
    }
    // Whether a token still opens a session.
    static bool alive(const QString &token)
    {
        // Anything but 200 counts as ended, so the script asked here must be one that the token's
        // user may read.
        return fixture->get("getCodeList2.php", "codeid=4", token).status == 200;
    }
};

TEST_F(AccountTest, EveryScriptRefusesARequestWithoutSession)
{
    for (const char *script :
         {"PassUpdater.php", "LogInsert.php", "LogList.php", "UserInsert.php", "UserUpdate.php", "UserDelete.php"}) {
        // One query carries values for several scripts at once, so the refusal comes from the
        // absent session and not from an absent parameter.
        const Reply r = fixture->get(script, "churchcode=test_0001&userid=test1&password=x&logwork=x");
        EXPECT_EQ(r.status, 401) << script;
        EXPECT_EQ(r.body, "ERROR AUTH") << script;
    }
    // LogInsert.php must refuse before it writes. The count covers the whole table, so it holds
    // only while no earlier test has written a row with this logwork.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Log WHERE logwork = 'x'").toInt(), 0);
}

TEST_F(AccountTest, PasswordChangeEndsTheOldPasswordAndTheOtherSessions)
{
    addAccount("pwuser1");
    // Two sessions of one account: the first makes the change, the second stands for a sign-in on
    // another device.
    const QString current = fixture->login("pwuser1");
    const QString elsewhere = fixture->login("pwuser1");
    ASSERT_FALSE(current.isEmpty());
    ASSERT_TRUE(alive(elsewhere));

    // The new password has Korean letters, a space and a plus sign, which are easily altered in a
    // query string. The later sign-in with the same text shows that it was stored as typed.
    const Reply r = fixture->get(
        "PassUpdater.php", "churchcode=test_0001&userid=pwuser1&password=새암호 2024+&oldpassword=orvela7351", current);
    EXPECT_EQ(r.body, "OK");
    EXPECT_TRUE(
        scalar("SELECT CodeSValue FROM CodeList WHERE CodeFValue = 'pwuser1'").toString().startsWith("$argon2id$"));
    EXPECT_EQ(fixture->login("pwuser1"), "");
    EXPECT_NE(fixture->login("pwuser1", "새암호 2024+"), "");
    // The session that made the change goes on, while the account's other session ends with the
    // old password.
    EXPECT_TRUE(alive(current));
    EXPECT_FALSE(alive(elsewhere));
    // The refused sign-in with the old password was counted under this user's own key, which the
    // address reset in setUpReadyTest() doesn't touch.
    fixture->server().throttle().clear("login-id:pwuser1");
}

TEST_F(AccountTest, PasswordChangeNeedsTheCurrentPassword)
{
    addAccount("pwuser3");
    const QString token = fixture->login("pwuser3");
    ASSERT_FALSE(token.isEmpty());
    // Keeping the whole hash text lets the check after the refusals notice any rewrite of the
    // column, even one that still accepts the old password.
    const QString stored = scalar("SELECT CodeSValue FROM CodeList WHERE CodeFValue = 'pwuser3'").toString();
    // The extra text is appended to a fixed query, so an empty one sends no oldpassword parameter
    // at all. An absent or empty password is a bad value (400), a wrong one is a denial (403), and
    // the upper-case row shows that case counts.
    const struct {
        QString extra;
        int status;
        QString answer;
    } refused[] = {
        {"", 400, "ERROR BAD_VALUE oldpassword"}, // a client that sends no current password
        {"&oldpassword=", 400, "ERROR BAD_VALUE oldpassword"},
        {"&oldpassword=wrong-one", 403, "ERROR DENIED"},
        {"&oldpassword=ORVELA7351", 403, "ERROR DENIED"},
    };
    for (const auto &c : refused) {
        const Reply r =
            fixture->get("PassUpdater.php", "churchcode=test_0001&userid=pwuser3&password=taken3" + c.extra, token);
        EXPECT_EQ(r.status, c.status) << c.extra.toStdString();
        EXPECT_EQ(r.body, c.answer) << c.extra.toStdString();
    }
    EXPECT_EQ(scalar("SELECT CodeSValue FROM CodeList WHERE CodeFValue = 'pwuser3'").toString(), stored);
    // The same request passes once the current password is right, so the refusals above were due
    // to oldpassword alone. The two wrong guesses made so far don't yet block the change.
    EXPECT_EQ(fixture
                  ->get("PassUpdater.php", "churchcode=test_0001&userid=pwuser3&password=taken3&oldpassword=orvela7351",
                        token)
                  .body,
              "OK");
    EXPECT_NE(fixture->login("pwuser3", "taken3"), "");

    // Guessing the current password through an open session stops like guessing at sign-in.
    for (int i = 0; i < 5; ++i)
        fixture->get("PassUpdater.php", "churchcode=test_0001&userid=pwuser3&password=x&oldpassword=guess", token);
    // This sixth request carries the right current password, taken3, and is still denied. So it is
    // the count of the five guesses before it that refuses, not the password comparison.
    EXPECT_EQ(
        fixture->get("PassUpdater.php", "churchcode=test_0001&userid=pwuser3&password=x&oldpassword=taken3", token)
            .body,
        "ERROR DENIED");
    // Password changes are counted under a key of church and user, apart from the login-id and
    // login-addr keys.
    fixture->server().throttle().clear("password-change:test_0001:pwuser3");
}

TEST_F(AccountTest, PasswordChangeIsForOnesOwnAccountOutsideTheDemoChurch)
{
    addAccount("pwuser2");
    const QString token = fixture->login("pwuser2");
    const QString financeAnswer = fixture->get("loginFin.php", "id1=testfin1&passwd1=orvela7351").body;
    // captured(1) is empty when the answer holds no token, so a failed finance sign-in stops the
    // test at the assertion below instead of passing as a denial.
    const QString finance = QRegularExpression("<token>([^<]+)</token>").match(financeAnswer).captured(1);
    ASSERT_FALSE(finance.isEmpty());
    struct Case {
        QString token;
        QString query;
        QString answer;
    };
    // No query here sends oldpassword, yet none of the answers names it: account, church and new
    // password are judged before the current password is asked for. An empty user ID doesn't fall
    // back to the session's own.
    const Case cases[] = {
        {token, "churchcode=test_0001&userid=test1&password=taken1", "ERROR DENIED"}, // another user
        {token, "churchcode=test_0001&userid=&password=taken1", "ERROR DENIED"},
        {token, "churchcode=test_0001&userid=pwuser2&password=", "ERROR BAD_VALUE"},
        {token, "churchcode=demo_7351&userid=pwuser2&password=taken1", "ERROR CHURCH_MISMATCH"},
        {fixture->login("demo1"), "churchcode=demo_7351&userid=demo1&password=taken1", "ERROR DENIED"}, // demo church
        {fixture->login("kyogu1"), "churchcode=demo_7351&userid=kyogu1&password=taken1", "ERROR DENIED"},
        // a finance session is no membership account, even where both share the ID
        {finance, "churchcode=test_0001&userid=testfin1&password=taken1", "ERROR DENIED"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fixture->get("PassUpdater.php", c.query, c.token).body, c.answer) << c.query.toStdString();
    // These accounts still open with the demo password, so no refused request changed a hash on
    // its way to the refusal.
    for (const char *user : {"test1", "demo1", "kyogu1", "pwuser2"})
        EXPECT_NE(fixture->login(user), "") << user;
}

TEST_F(AccountTest, LogRowsNameTheSignedInUserAndStayWithTheirChurch)
{
    const QString kyogu = fixture->login("kyogu1");
    // The query claims demo1 while the token belongs to kyogu1, so the stored row shows which of
    // the two the script believes.
    EXPECT_EQ(
        fixture
            ->get(
                "LogInsert.php",
                "churchcode=demo_7351&logdate=2024-05-06 10:11:12&loguser=demo1&logwork=정보조회&logdetail=log-test;1",
                kyogu)
            .body,
        "OK");
    QSqlQuery q(fixture->database().connection());
    ASSERT_TRUE(q.exec("SELECT churchcode, logdate, loguser, logwork FROM Log WHERE logdetail = 'log-test;1'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "demo_7351");
    EXPECT_EQ(q.value(1).toString(), "2024-05-06 10:11:12");
    EXPECT_EQ(q.value(2).toString(), "kyogu1");
    EXPECT_EQ(q.value(3).toString(), "정보조회");

    // the log view: system right only, newest first, this church only
    EXPECT_EQ(fixture->get("LogList.php", "churchcode=demo_7351", kyogu).body, "ERROR DENIED");
    const QString test1 = fixture->login("test1");
    // No loguser is sent with these two rows. The name test1 expected in the list below can
    // therefore only come from the session.
    fixture->get("LogInsert.php",
                 "churchcode=test_0001&logdate=2024-05-07 08:00:00&logwork=로그인&logdetail=log-test;2", test1);
    fixture->get("LogInsert.php",
                 "churchcode=test_0001&logdate=2024-05-07 09:00:00&logwork=로그인&logdetail=log-test;3", test1);
    const QString body = fixture->get("LogList.php", "churchcode=test_0001", test1).body;
    EXPECT_TRUE(body.startsWith("<?xml version='1.0' encoding='euc-kr'?><result><row><logdate>")) << body.toStdString();
    EXPECT_LT(body.indexOf("log-test;3"), body.indexOf("log-test;2"));
    EXPECT_FALSE(body.contains("log-test;1"));
    EXPECT_TRUE(body.contains("<LogUser>test1</LogUser><LogWork>로그인</LogWork>"));
}

TEST_F(AccountTest, UsersEditorScriptsNeedTheSystemRightOutsideTheDemoChurch)
{
    struct Case {
        const char *user;
        const char *script;
        const char *query;
    };
    // kyogu1 and guest3 fail for want of the right, demo1 because of its church. The update and
    // delete rows aim at existing accounts, so a request let through would do visible harm.
    const Case cases[] = {
        {"kyogu1", "UserInsert.php", "userid=ed-new1&password=pw12&username=x&charged=&charged2="},
        {"guest3", "UserInsert.php", "userid=ed-new1&password=pw12&username=x&charged=&charged2="},
        {"demo1", "UserInsert.php", "userid=ed-new1&password=pw12&username=x&charged=&charged2="}, // demo church
        {"demo1", "UserUpdate.php", "userid=kyogu1&password=pw12&username=x&charged=&charged2="},
        {"demo1", "UserDelete.php", "userid=guest3"},
        {"kyogu1", "UserDelete.php", "userid=guest3"},
    };
    for (const Case &c : cases) {
        const Reply r = fixture->get(c.script, c.query, fixture->login(c.user));
        EXPECT_EQ(r.body, "ERROR DENIED") << c.user << " " << c.script;
        EXPECT_EQ(r.status, 403);
    }
    EXPECT_FALSE(scalar("SELECT 1 FROM CodeList WHERE CodeFValue = 'ed-new1'").isValid());
    // kyogu1 was the target of an update and guest3 of two deletes. Both still sign in with their
    // old password.
    EXPECT_NE(fixture->login("kyogu1"), "");
    EXPECT_NE(fixture->login("guest3"), "");
}

TEST_F(AccountTest, UsersEditorAddsChangesAndDeletesAccountsWithHashedPasswords)
{
    const QString admin = fixture->login("test1");
    EXPECT_TRUE(fixture
                    ->get("UserInsert.php",
                          "userid=ed-user2&password=first-pw&username=편집자&charged=전체성도&charged2=전체구역&"
                          "churchcode=test_0001",
                          admin)
                    .body.startsWith("OK "));
    // The expected text reads as church, level 0, two empty charges and the name: the choices 전체성도
    // and 전체구역 are stored as empty text. CONCAT gives NULL if any part is NULL, so the columns
    // must be empty and not NULL.
    EXPECT_EQ(
        scalar("SELECT CONCAT(churchcode, '|', CodeLevel, '|', CodeCharged, '|', CodeCharged2, '|', CodeUserName) "
               "FROM CodeList WHERE CodeID = 0 AND CodeFValue = 'ed-user2'")
            .toString(),
        "test_0001|0|||편집자");
    EXPECT_TRUE(
        scalar("SELECT CodeSValue FROM CodeList WHERE CodeFValue = 'ed-user2'").toString().startsWith("$argon2id$"));
    const QString userSession = fixture->login("ed-user2", "first-pw");
    ASSERT_FALSE(userSession.isEmpty());

    // IDs are unique over all churches, as the login looks them up
    for (const char *taken : {"ed-user2", "demo1", "DEMO1"})
        EXPECT_EQ(
            fixture->get("UserInsert.php", QStringLiteral("userid=%1&password=pw&username=x").arg(taken), admin).body,
            "ERROR DUP")
            << taken;
    // A new account needs a password, whereas an empty one in an update means that the old one
    // stays.
    EXPECT_EQ(fixture->get("UserInsert.php", "userid=ed-user3&password=&username=x", admin).body, "ERROR BAD_VALUE");

    // a change without a password keeps it; with one, sessions opened with the old one end
    EXPECT_EQ(
        fixture->get("UserUpdate.php", "userid=ed-user2&password=&username=새이름&charged=1교구&charged2=", admin).body,
        "OK 1");
    EXPECT_NE(fixture->login("ed-user2", "first-pw"), "");
    EXPECT_TRUE(alive(userSession));
    EXPECT_EQ(
        fixture
            ->get("UserUpdate.php", "userid=ed-user2&password=second-pw&username=새이름&charged=1교구&charged2=", admin)
            .body,
        "OK 1");
    EXPECT_FALSE(alive(userSession));
    EXPECT_EQ(fixture->login("ed-user2", "first-pw"), "");
    EXPECT_TRUE(alive(admin));
    const QString second = fixture->login("ed-user2", "second-pw");
    EXPECT_NE(second, "");
    // demo1 exists, but in another church, and the answer is the same as for an ID that doesn't
    // exist.
    EXPECT_EQ(fixture->get("UserUpdate.php", "userid=demo1&password=x&username=x", admin).body, "ERROR NOT_FOUND");

    // delete: the account, its right rows and its sessions
    QSqlQuery q(fixture->database().connection());
    // Right rows carry the user ID in CodeSValue and not in CodeFValue as the account row does, so
    // the delete has to match on both columns. The count below looks at both as well.
    ASSERT_TRUE(q.exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue, CodeSValue, CodeLevel) VALUES "
                       "('test_0001', 201, '', 'ed-user2', 1), ('test_0001', 243, '', 'ed-user2', 0)"));
    EXPECT_EQ(fixture->get("UserDelete.php", "userid=ed-user2&churchcode=test_0001", admin).body, "OK 1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CodeList WHERE CodeFValue = 'ed-user2' OR CodeSValue = 'ed-user2'").toInt(),
              0);
    EXPECT_FALSE(alive(second));
    EXPECT_EQ(fixture->get("UserDelete.php", "userid=demo1", admin).body, "ERROR NOT_FOUND");
    EXPECT_NE(fixture->login("demo1"), "");
    fixture->server().throttle().clear("login-id:ed-user2");
}

TEST_F(AccountTest, LogListShowsTheNewestWrittenRowsFirstAndOnlyAsManyAsAsked)
{
    // The date texts sort the other way round: the order is when the rows were written.
    QSqlQuery q(fixture->database().connection());
    // Creation times one and two days ahead put these rows before those other tests wrote. As
    // text, 2099-12-31 sorts above 01/02/2100, so ordering by logdate would swap the two.
    ASSERT_TRUE(q.exec("INSERT INTO Log (churchcode, logdate, loguser, logwork, logdetail, created_at) VALUES "
                       "('test_0001', '2099-12-31 23:00:00', 'test1', 'x', 'order;older', NOW() + INTERVAL 1 DAY),"
                       "('test_0001', '01/02/2100 08:00:00', 'test1', 'x', 'order;newest', NOW() + INTERVAL 2 DAY)"));
    const QString test1 = fixture->login("test1");
    const QString all = fixture->get("LogList.php", "churchcode=test_0001", test1).body;
    EXPECT_LT(all.indexOf("order;newest"), all.indexOf("order;older"));
    // indexOf() gives -1 for text that isn't there, which would pass the less-than check above, so
    // the newest row must also be found.
    EXPECT_GE(all.indexOf("order;newest"), 0);
    for (const auto &[query, rows] : std::vector<std::pair<const char *, int>>{{"churchcode=test_0001&limit=1", 1},
                                                                               {"churchcode=test_0001&limit=2", 2}}) {
        const QString body = fixture->get("LogList.php", query, test1).body;
        EXPECT_EQ(body.count("<row>"), rows) << query;
        EXPECT_TRUE(body.contains("order;newest")) << query;
    }
    // A limit that is no number counts as no limit: the answer equals the full list.
    EXPECT_EQ(fixture->get("LogList.php", "churchcode=test_0001&limit=abc", test1).body, all);
}

TEST_F(AccountTest, TheSignedInAdministratorCannotDeleteHisOwnAccount)
{
    const QString test1 = fixture->login("test1");
    // The ID is sent in capitals, so the test also covers a comparison with the session's user
    // that ignores case.
    const Reply r = fixture->get("UserDelete.php", "userid=TEST1&churchcode=test_0001", test1);
    EXPECT_EQ(r.body, "ERROR DENIED");
    // The two rows are the account itself and its system right (CodeID 243). A refusal that came
    // after the right was removed would leave one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'test_0001' AND "
                     "(CodeID = 0 AND CodeFValue = 'test1' OR CodeID = 243 AND CodeSValue = 'test1')")
                  .toInt(),
              2);
    EXPECT_TRUE(alive(test1));
}

} // namespace
