// Sign-in over real HTTPS against the demo church: the answer, the session it opens, the
// throttle, and the refusals every later script relies on.
#include "ServiceTestSupport.h"

using namespace orvela::service::testing;

namespace
{

class LoginTest : public ServiceSuite<LoginTest>
{
public:
    static constexpr const char *kDatabase = "service_login";
};

TEST_F(LoginTest, GoodPasswordAnswersOneRowWithTheSessionToken)
{
    const Reply r = fixture->get("loginRfull.php", "id1=kyogu1&passwd1=orvela7351");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(tag(r.body, "churchcode"), "demo_7351");
    EXPECT_EQ(tag(r.body, "codeLevel"), "2");
    EXPECT_NE(tag(r.body, "CodeCharged"), "");
    EXPECT_EQ(tag(r.body, "token").size(), 43);
    EXPECT_TRUE(r.body.startsWith("<?xml version='1.0' encoding='euc-kr'?><result><row><CodeUserName>"));
}

TEST_F(LoginTest, WrongPasswordOrUnknownUserGivesTheExactEmptyDocument)
{
    for (const char *query : {"id1=demo1&passwd1=wrong", "id1=nobody&passwd1=orvela7351", "id1=&passwd1=",
                              "id1=fin1&passwd1=orvela7351" /* a finance account is no membership account */}) {
        const Reply r = fixture->get("loginRfull.php", query);
        EXPECT_EQ(r.body, "<?xml version='1.0' encoding='euc-kr'?><result></result>") << query;
    }
}

TEST_F(LoginTest, UnknownScriptIsNotFound)
{
    EXPECT_EQ(fixture->get("NoSuchScript.php", "churchcode=demo_7351").status, 404);
}

TEST_F(LoginTest, RepeatedFailuresForOneIdAreThrottledEvenWithTheRightPassword)
{
    for (int i = 0; i < 5; ++i)
        fixture->get("loginRfull.php", "id1=guest3&passwd1=nope");
    EXPECT_EQ(fixture->login("guest3"), "");
    fixture->server().throttle().clear("login-id:guest3");
    fixture->server().throttle().clear("login-addr:127.0.0.1");
    EXPECT_NE(fixture->login("guest3"), "");
}

TEST_F(LoginTest, LegacyTextPasswordIsAcceptedOnceAndReplacedByItsHash)
{
    QSqlQuery q(fixture->database().connection());
    ASSERT_TRUE(q.exec("INSERT INTO CodeList (churchcode, CodeID, CodeFValue, CodeSValue, CodeLevel) "
                       "VALUES ('test_0001', 0, 'legacy1', 'plain-pw', 1)"));
    EXPECT_NE(fixture->login("legacy1", "plain-pw"), "");
    ASSERT_TRUE(q.exec("SELECT CodeSValue FROM CodeList WHERE CodeFValue = 'legacy1'"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith("$argon2id$"));
    EXPECT_NE(fixture->login("legacy1", "plain-pw"), "");
}

} // namespace
