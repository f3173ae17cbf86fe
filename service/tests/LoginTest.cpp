// Sign-in over real HTTPS against the demo church: the answer, the session it opens, the
// throttle, and the refusals every later script relies on.
#include "PasswordHash.h"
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

// The account look-up's collation matches these to kyogu1; only the stored spelling signs in, and
// every spelling counts against the one account.
TEST_F(LoginTest, EquivalentSpellingsOfAnIdNeverSignInAndShareItsLockout)
{
    const QString variants[] = {
        QStringLiteral("ｋｙｏｇｕ１"), // full-width
        QStringLiteral("kyogu¹"),       // superscript one
        QStringLiteral("ky\u200Bogu1"), // zero-width space
        QStringLiteral("kyogu1\u00AD"), // soft hyphen
        QStringLiteral("ｋyogu1"),      // one full-width letter
    };
    for (const QString &id : variants) {
        EXPECT_EQ(fixture->get("loginRfull.php", "id1=" + id + "&passwd1=orvela7351").body, kEmptyDocument)
            << id.toStdString();
    }
    EXPECT_EQ(fixture->get("loginFin.php", QStringLiteral("id1=ｆｉｎ１&passwd1=orvela7351")).body, kEmptyDocument);
    // each of those five counted against the account itself, which is now locked
    EXPECT_EQ(fixture->login("kyogu1"), "");
    fixture->server().throttle().clear("login-id:kyogu1");

    // the letters' case is no other spelling: IDs were always compared without regard to it
    EXPECT_NE(fixture->login("KYOGU1"), "");
    // wrong guesses under other spellings lock the stored spelling, and the other spellings too
    for (int i = 0; i < 5; ++i)
        fixture->get("loginRfull.php", "id1=" + variants[i] + "&passwd1=guess" + QString::number(i));
    EXPECT_EQ(fixture->login("kyogu1"), "");
    for (const QString &id : variants)
        EXPECT_EQ(fixture->get("loginRfull.php", "id1=" + id + "&passwd1=orvela7351").body, kEmptyDocument);
    fixture->server().throttle().clear("login-id:kyogu1");
    EXPECT_NE(fixture->login("kyogu1"), "");
}

// An unknown ID costs the same hash verification as a wrong password, so the answer time does not
// tell which IDs exist.
TEST_F(LoginTest, UnknownIdRunsTheSameHashVerificationAsAWrongPassword)
{
    const struct {
        const char *script;
        const char *query;
    } cases[] = {
        {"loginRfull.php", "id1=nobody77&passwd1=orvela7351"},
        {"loginRfull.php", "id1=demo1&passwd1=wrong"},
        {"loginFin.php", "id1=nofin77&passwd1=orvela7351"},
        {"loginFin.php", "id1=fin1&passwd1=wrong"},
    };
    for (const auto &c : cases) {
        const auto before = orvela::passwordVerificationCount();
        EXPECT_EQ(fixture->get(c.script, c.query).body, kEmptyDocument) << c.query;
        EXPECT_EQ(orvela::passwordVerificationCount() - before, 1u) << c.query;
    }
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
