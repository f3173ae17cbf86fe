// The public scripts over real HTTPS: a church's sign-up in one piece or not at all, the
// availability checks, their rate limits, and the update lookup that serves one shared row only.
#include "Database.h"
#include "ServiceTestSupport.h"

#include <QDate>
#include <QDir>

using namespace orvela::service::testing;

namespace
{

// The multi-argument arg() puts both values in at once, so a percent sign inside an ID is not read
// as another placeholder. The church code that results is the ID and the code joined by an
// underscore: newadm1 and 4821 give newadm1_4821. InvalidRequestsAreRefusedAndCreateNothing
// replaces exact pieces of this text, so a changed sample value has to be changed there too.
QString signupQuery(const QString &adminId, const QString &cryptCode)
{
    return QStringLiteral(
               "userid=%1&userpassword=secret-pw&cryptcode=%2&name=김담당&email=office@new.example"
               "&phone=1-2135550123&churchname=새소망교회&churchtel=213-555-0123&pastor=이목사&category=대한예수교")
        .arg(adminId, cryptCode);
}

class SignupTest : public ServiceSuite<SignupTest>
{
public:
    // It must be public because the base class reads it as Suite::kDatabase when it creates the
    // service.
    static constexpr const char *kDatabase = "service_signup";

protected:
    // All requests come from this one address and the server lives for the whole suite, so the
    // checks of earlier tests would otherwise still be counted. The rate limit test needs to start
    // from zero to reach the limit exactly.
    void setUpReadyTest() override { fixture->server().throttle().clear("check-addr:127.0.0.1"); }
    // Each test signs up more churches than one address may in a day.
    static Reply signUp(const QString &query)
    {
        // Clearing comes before the request, so a sign-up through this helper starts with a full
        // allowance. The rate limit test calls the script directly instead, to let the count build
        // up.
        fixture->server().throttle().clear("signup-addr:127.0.0.1");
        return fixture->get("signPCFull.php", query);
    }
    // Adds up the rows of three tables that a sign-up writes to, over all churches. Tests take the
    // number before and after a refused request: an equal number shows that nothing was left
    // behind half done.
    static int allRows()
    {
        return scalar("SELECT (SELECT COUNT(*) FROM CodeList) + (SELECT COUNT(*) FROM Church) + "
                      "(SELECT COUNT(*) FROM Log)")
            .toInt();
    }
};

TEST_F(SignupTest, SignUpCreatesTheChurchItsAdministratorAndStartingLists)
{
    // "NO" means the ID is still free and "OK" that it is taken. The two parameter names ask about
    // different accounts, userid the membership one and userfid the finance one, so both are tried
    // before and after the sign-up.
    EXPECT_EQ(fixture->get("checkid.php", "userid=newadm1").body, "NO");
    EXPECT_EQ(fixture->get("checkid.php", "userfid=newadm1").body, "NO");
    EXPECT_EQ(fixture->get("checkcrypt.php", "userid=newadm1_4821").body, "NO");

    // The sign-up has to succeed before anything below makes sense, so a refusal ends the test
    // here.
    ASSERT_EQ(signUp(signupQuery("newadm1", "4821")).body, "OK");

    EXPECT_EQ(fixture->get("checkid.php", "userid=newadm1").body, "OK");
    // Asked in capitals, the ID still counts as taken, because IDs compare without regard to case.
    EXPECT_EQ(fixture->get("checkid.php", "userfid=NEWADM1").body, "OK");
    EXPECT_EQ(fixture->get("checkcrypt.php", "userid=newadm1_4821").body, "OK");

    // CONCAT_WS skips NULL values, so a column left unset makes the text one part shorter and the
    // comparison fails.
    EXPECT_EQ(
        scalar("SELECT CONCAT_WS('|', admin_id, church_name, contact_name, contact_email, contact_phone, church_tel, "
               "pastor, category, status) FROM Church WHERE churchcode = 'newadm1_4821'")
            .toString(),
        "newadm1|새소망교회|김담당|office@new.example|1-2135550123|213-555-0123|이목사|대한예수교|active");

    // rows per category: the two admin accounts, 19 rights, church items and the starting lists
    const QMap<int, int> expected = {{-1, 1}, {0, 1},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},
                                     {6, 1},  {8, 7},  {9, 5},  {10, 4}, {11, 4}, {12, 1}, {13, 6},
                                     {14, 6}, {19, 4}, {20, 1}, {23, 1}, {28, 1}, {30, 1}};
    QMap<int, int> counted;
    QSqlQuery q(fixture->database().connection());
    // Categories from 200 up are the rights and are counted separately below. Comparing whole maps
    // makes a missing category, an extra one and a wrong count all fail.
    ASSERT_TRUE(q.exec(
        "SELECT CodeID, COUNT(*) FROM CodeList WHERE churchcode = 'newadm1_4821' AND CodeID < 200 GROUP BY CodeID"));
    while (q.next())
        counted.insert(q.value(0).toInt(), q.value(1).toInt());
    EXPECT_EQ(counted, expected);
    // This count and the next work together. Here 19 different categories belong to the new
    // administrator at level 1; the next finds 19 rows in total from 200 up, so no right is
    // doubled, given to someone else or outside the range.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT CodeID) FROM CodeList WHERE churchcode = 'newadm1_4821' AND CodeID BETWEEN "
                     "201 AND 243 "
                     "AND CodeSValue = 'newadm1' AND CodeLevel = 1")
                  .toInt(),
              19);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'newadm1_4821' AND CodeID >= 200").toInt(), 19);
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', CodeLevel, CodeCharged, CodeUserName) FROM CodeList "
                     "WHERE churchcode = 'newadm1_4821' AND CodeID = 1")
                  .toString(),
              "1|재정추가|김담당");
    // The fiscal period follows the current year, so the expected text is built at run time: in
    // 2030 it reads "2030-01 ~ 2030-12".
    const int year = QDate::currentDate().year();
    EXPECT_EQ(scalar("SELECT CodeSValue FROM CodeList WHERE churchcode = 'newadm1_4821' AND CodeID = 20").toString(),
              QStringLiteral("%1-01 ~ %1-12").arg(year));
    // A new church shows its amounts in dollars in the finance program.
    EXPECT_EQ(scalar("SELECT CodeSValue FROM CodeList WHERE churchcode = 'newadm1_4821' AND CodeID = 30").toString(),
              "USD");
    EXPECT_EQ(scalar("SELECT CONCAT(CodeParent, '|', CodeFValue) FROM CodeList WHERE churchcode = 'newadm1_4821' AND "
                     "CodeID = -1")
                  .toString(),
              "-1|00.전체성도");
    // Ordering by REC_ID gives the names in the order they were inserted. All six rows counted for
    // category 14 above must pass this filter, or a name would be absent from the list.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CodeSValue ORDER BY REC_ID) FROM CodeList WHERE churchcode = 'newadm1_4821' "
                     "AND CodeID = 14 AND CodeParent = '16702' AND CodeCharged = '0'")
                  .toString(),
              "십일조,감사헌금,주정헌금,건축헌금,선교헌금,구제헌금");
    EXPECT_EQ(scalar("SELECT CONCAT(loguser, '|', logwork, '|', logdetail) FROM Log WHERE churchcode = 'newadm1_4821'")
                  .toString(),
              "newadm1|사용신청|newadm1_4821");
    // Besides its rows, a sign-up makes the church a photo folder named after its code.
    EXPECT_TRUE(QDir(fixture->server().settings().photoRoot).exists("newadm1_4821"));

    // the password is stored hashed and opens both accounts
    EXPECT_TRUE(scalar("SELECT CodeSValue FROM CodeList WHERE churchcode = 'newadm1_4821' AND CodeID = 0")
                    .toString()
                    .startsWith("$argon2id$"));
    // The password is given explicitly because this account has the one from signupQuery. The
    // token is needed for the code list request below, hence the assertion on it.
    const QString token = fixture->login("newadm1", "secret-pw");
    ASSERT_FALSE(token.isEmpty());
    EXPECT_TRUE(fixture->get("loginFin.php", "id1=newadm1&passwd1=secret-pw").body.contains("<token>"));
    EXPECT_TRUE(fixture->get("getCodeList.php", "churchcode=newadm1_4821", token)
                    .body.contains("<CodeSValue>새소망교회</CodeSValue>"));
}

// A church made by sign-up has its own database account at once, which reaches its rows and no
// other church's, so its installations need nothing made by hand in the database.
TEST_F(SignupTest, SignUpMakesTheChurchItsOwnDatabaseAccount)
{
    ASSERT_EQ(signUp(signupQuery("acctadm1", "6061")).body, "OK");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ChurchAccount WHERE churchcode = 'acctadm1_6061'").toInt(), 1);
    // A second connection under the church's own account. The administrative one used elsewhere in
    // the suite would not show what this account is kept from seeing.
    QSqlDatabase own = orvela::openDatabase(fixture->database().desktopSettings("acctadm1_6061"), "signed-up-church");
    {
        // The block ends the query's life before the connection is closed, so no query is still
        // using it.
        QSqlQuery q(own);
        // There is no condition on the church, so the result has one row for each church the
        // account can see. A new church has exactly one row in category 5, and a second result row
        // would belong to somebody else.
        ASSERT_TRUE(q.exec("SELECT churchcode, COUNT(*) FROM CodeList WHERE CodeID = 5 GROUP BY churchcode"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "acctadm1_6061");
        EXPECT_FALSE(q.next()) << "no other church's rows";
        // The query must run, which shows the account may read the table, and must count nothing,
        // as a new church has no members yet.
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Person"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    own.close();
}

TEST_F(SignupTest, TakenCodeOrIdIsRefusedWithoutPartialRows)
{
    ASSERT_EQ(signUp(signupQuery("dupadm1", "1111")).body, "OK");
    // Taken after the first, successful sign-up, so that church is part of the baseline. Refused
    // requests add nothing, and the same number therefore holds for every case below.
    const int before = allRows();
    const struct {
        QString adminId;
        QString code;
    } cases[] = {
        {"dupadm1", "1111"}, // the same church again
        {"dupadm1", "2222"}, // the same admin ID with another code
        {"DUPADM1", "3333"}, // IDs compare without regard to case, as the login does
        {"fin1", "4444"},    // taken as a finance account of another church
        {"test1", "5555"},   // taken as a membership account
        {"demo", "7351"},    // the demo church's code is reserved
    };
    for (const auto &c : cases) {
        EXPECT_EQ(signUp(signupQuery(c.adminId, c.code)).body, "ERROR DUP") << c.adminId.toStdString();
        EXPECT_EQ(allRows(), before) << c.adminId.toStdString();
    }
    // checkcrypt.php takes the whole church code in userid, not just the digits. "OK" again means
    // that it cannot be had.
    EXPECT_EQ(fixture->get("checkcrypt.php", "userid=demo_7351").body, "OK");
    EXPECT_EQ(fixture->get("checkcrypt.php", "userid=common").body, "OK");
    EXPECT_EQ(fixture->get("checkcrypt.php", "userid=test_0001").body, "OK");
    // fin1 exists as a finance account only, so it is taken under userfid and free under userid. A
    // sign-up is refused all the same, since it would create both accounts.
    EXPECT_EQ(fixture->get("checkid.php", "userfid=fin1").body, "OK");
    EXPECT_EQ(fixture->get("checkid.php", "userid=fin1").body, "NO");
}

TEST_F(SignupTest, InvalidRequestsAreRefusedAndCreateNothing)
{
    // Each case spoils a single field of this otherwise valid request, so a refusal can only come
    // from that field.
    const QString good = signupQuery("okadmin9", "9090");
    const struct {
        QString from;
        QString to;
    } cases[] = {
        {"userid=okadmin9", "userid=a/b_x"},
        {"userid=okadmin9", "userid=../x"},
        {"userid=okadmin9", "userid=ab"},
        {"userid=okadmin9", "userid=abc d"},
        {"userid=okadmin9", "userid=abc_d"},
        {"userid=okadmin9", "userid="},
        {"userid=okadmin9", "userid=adm.in9"},
        {"userid=okadmin9", "userid=관리자아이디"},
        {"userid=okadmin9", "userid=okadmin9\n"},
        {"cryptcode=9090", "cryptcode=90a0"},
        {"cryptcode=9090", "cryptcode=909"},
        {"cryptcode=9090", "cryptcode=../1"},
        {"userpassword=secret-pw", "userpassword=abc"},
        {"email=office@new.example", "email=office.new.example"},
        {"email=office@new.example", "email=office@new"},
        {"name=김담당", "name= "},
        {"churchname=새소망교회", "churchname="},
        {"pastor=이목사", "pastor="},
        {"phone=1-2135550123", "phone="},
    };
    const int before = allRows();
    for (const auto &c : cases) {
        QString query = good;
        // The text to replace includes the old value, so "name=김담당" cannot hit the end of
        // "churchname=".
        query.replace(c.from, c.to);
        // If the replacement found nothing, the request would still be valid and would create a
        // church, so that is caught before it is sent.
        ASSERT_NE(query, good);
        // the code old readers take, then the key, then (for the IDs and numbers) the rule in Korean
        const QString key = c.to.section('=', 0, 0);
        const QString body = signUp(query).body;
        // The answer must name the field at fault: "userid=a/b_x" has the key userid and must give
        // "ERROR BAD_VALUE userid" first.
        EXPECT_TRUE(body.startsWith("ERROR BAD_VALUE " + key)) << c.to.toStdString() << " -> " << body.toStdString();
        if (key == "userid")
            EXPECT_TRUE(body.endsWith("밑줄(_), 마침표(.), 한글과 빈칸은 쓸 수 없습니다.")) << body.toStdString();
    }
    EXPECT_EQ(allRows(), before);
    const QStringList folders =
        QDir(fixture->server().settings().photoRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_FALSE(folders.contains("x"));
}

TEST_F(SignupTest, PublicScriptsAreRateLimitedPerAddress)
{
    const int checks = fixture->server().settings().checksPerAddressPerHour;
    // Alternating between the two scripts shows that they draw on one shared count. Together they
    // use exactly the allowed number, so the next check is the first one over.
    for (int i = 0; i < checks; ++i)
        ASSERT_EQ(fixture->get(i % 2 ? "checkid.php" : "checkcrypt.php", "userid=probe1").body, "NO");
    const Reply limited = fixture->get("checkid.php", "userid=demo1");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body, "ERROR LIMIT"); // never "OK": the client would read that as taken

    fixture->server().throttle().clear("signup-addr:127.0.0.1");
    const int signups = fixture->server().settings().signupsPerAddressPerDay;
    // "ab" is too short for an ID, so no church is created, yet each refused request still uses up
    // the allowance.
    for (int i = 0; i < signups; ++i)
        fixture->get("signPCFull.php", signupQuery("ab", "1234"));
    const int before = allRows();
    // This request is valid in itself, so only the limit can refuse it.
    EXPECT_EQ(fixture->get("signPCFull.php", signupQuery("limited1", "1234")).body, "ERROR LIMIT");
    EXPECT_EQ(allRows(), before);
    fixture->server().throttle().clear("signup-addr:127.0.0.1");
}

TEST_F(SignupTest, NotificationAnswersOkAndNeedsNoSession)
{
    // A number that belongs to nobody and an empty one get the same answer, and no token is sent.
    for (const char *query : {"phone=1-2135550123", "phone=1-9999999999", "phone="})
        EXPECT_EQ(fixture->get("alimtalk.php", query).body, "OK") << query;
}

TEST_F(SignupTest, UpdateLookupServesOnlyTheSharedStoreAddress)
{
    // The first two cases differ only in the order of their parameters. In the others the church
    // or the category is wrong or absent, or has extra text after the number, which must not be
    // taken as 502.
    const struct {
        const char *query;
        const char *answer;
    } cases[] = {
        {"churchcode=common&codeid=502", "https://127.0.0.1:1/store/"},
        {"codeid=502&churchcode=common", "https://127.0.0.1:1/store/"},
        {"churchcode=demo_7351&codeid=22", ""}, // no reader of a church's secrets
        {"churchcode=demo_7351&codeid=0", ""},
        {"churchcode=common&codeid=200", ""},
        {"churchcode=common&codeid=502 OR 1=1", ""},
        {"codeid=502", ""},
        {"churchcode=common", ""},
    };
    for (const auto &c : cases) {
        const Reply r = fixture->get("getupdateserver.php", c.query);
        // A refused lookup is not an error to the client: it has status 200 and an empty body.
        EXPECT_EQ(r.status, 200) << c.query;
        EXPECT_EQ(r.body, c.answer) << c.query;
    }
}

} // namespace
