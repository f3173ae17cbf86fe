// Two service instances on one database: a session made by one serves on the other, and its end,
// like a change of its user's rights or district, reaches the other once that instance's memory
// of it runs out.
#include "PasswordHash.h"
#include "ServiceTestSupport.h"

#include <QThread>
#include <httplib.h>

using namespace orvela::service;
using namespace orvela::service::testing;

namespace
{

class TwoInstancesTest : public ServiceSuite<TwoInstancesTest>
{
public:
    static constexpr const char *kDatabase = "service_two_instances";

protected:
    // A second instance with the first one's settings on a port of its own, remembering sessions
    // for one second.
    static std::unique_ptr<ServiceServer> secondInstance()
    {
        ServiceSettings settings = fixture->server().settings();
        settings.port = 0;
        settings.sessions.cached = std::chrono::seconds(1);
        auto server = std::make_unique<ServiceServer>(settings, allScripts());
        QString error;
        EXPECT_TRUE(server->start(&error)) << error.toStdString();
        return server;
    }
    static Reply getFrom(const ServiceServer &server, const QString &script, const QString &query, const QString &token)
    {
        httplib::SSLClient client("127.0.0.1", server.port());
        client.set_ca_cert_path(fixture->certificateFile().toStdString().c_str());
        client.enable_server_certificate_verification(true);
        const auto result = client.Get(encodeWholeAddress("/orvelacloudus/" + script + "?" + query).toStdString(),
                                       httplib::Headers{{"Authorization", "Bearer " + token.toStdString()}});
        Reply r;
        if (result) {
            r.status = result->status;
            r.body = QString::fromStdString(result->body);
        }
        return r;
    }
};

TEST_F(TwoInstancesTest, OneSessionServesOnBothAndItsEndReachesBoth)
{
    const auto second = secondInstance();
    ASSERT_NE(second->port(), fixture->server().port());
    // An account of its own outside the demo church, whose passwords stay as shipped.
    adminQuery("INSERT INTO CodeList (churchcode, CodeID, CodeFValue, CodeSValue, CodeLevel, CodeUserName) "
               "VALUES ('test_0001', 0, 'twoinst1', ?, 1, 'two instances')",
               {orvela::hashPassword("orvela7351")});
    const QString kept = fixture->login("twoinst1");
    const QString ended = fixture->login("twoinst1");
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_FALSE(ended.isEmpty());

    const QString read = QStringLiteral("churchcode=test_0001&codeid=4");
    const Reply first = fixture->get("getCodeList2.php", read, ended);
    const Reply other = getFrom(*second, "getCodeList2.php", read, ended);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(other.status, 200);
    EXPECT_EQ(other.body, first.body);
    EXPECT_FALSE(rowTexts(other.body).isEmpty());

    // The password change on the first instance ends the other session there at once and on the
    // second instance within its memory of one second.
    EXPECT_EQ(fixture
                  ->get("PassUpdater.php",
                        "churchcode=test_0001&userid=twoinst1&password=다른암호 1&oldpassword=orvela7351", kept)
                  .body,
              "OK");
    EXPECT_EQ(fixture->get("getCodeList2.php", read, ended).status, 401);
    QThread::msleep(1100);
    EXPECT_EQ(getFrom(*second, "getCodeList2.php", read, ended).status, 401);
    EXPECT_EQ(getFrom(*second, "getCodeList2.php", read, kept).status, 200);
}

TEST_F(TwoInstancesTest, ChangedRightsAndDistrictReachOpenSessionsWithinTheMemoryTime)
{
    const auto second = secondInstance();
    // An account of its own in the second church with its administrator's rights and no district,
    // and a member inside and one outside the district it will be bound to.
    adminQuery("INSERT INTO CodeList (churchcode, CodeID, CodeFValue, CodeSValue, CodeLevel, CodeUserName) "
               "VALUES ('test_0001', 0, 'rightsuser1', ?, 1, 'rights')",
               {orvela::hashPassword("orvela7351")});
    exec("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) "
         "SELECT churchcode, CodeID, '0', '', 'rightsuser1', 1 FROM CodeList "
         "WHERE churchcode = 'test_0001' AND CodeSValue = 'test1' AND CodeID BETWEEN 201 AND 243");
    addMember("test_0001", 9801, "1교구");
    addMember("test_0001", 9802, "2교구");
    const QString token = fixture->login("rightsuser1");
    ASSERT_FALSE(token.isEmpty());
    const QString admin = fixture->login("test1");
    const auto readMember = [&](int number) {
        return getFrom(*second, "SearchPersonNumber.php",
                       QStringLiteral("churchcode=test_0001&personcode=%1").arg(number), token);
    };
    ASSERT_EQ(rowTexts(readMember(9802).body).size(), 1);

    // The user is bound to a district: members outside it are no longer read.
    EXPECT_EQ(
        fixture
            ->get("UserUpdate.php",
                  "churchcode=test_0001&userid=rightsuser1&password=&username=rights&charged=1교구&charged2=", admin)
            .body,
        "OK 1");
    QThread::msleep(1100);
    EXPECT_TRUE(rowTexts(readMember(9802).body).isEmpty());
    EXPECT_EQ(rowTexts(readMember(9801).body).size(), 1);

    // The member rights are set to 0 one by one, as the rights editor saves them.
    QSqlQuery rights = adminQuery("SELECT REC_ID FROM CodeList WHERE churchcode = 'test_0001'"
                                  " AND CodeSValue = 'rightsuser1' AND CodeID BETWEEN 201 AND 204");
    int changed = 0;
    while (rights.next()) {
        EXPECT_EQ(fixture
                      ->get("CodelistUpdate.php",
                            "churchcode=test_0001&recid=" + rights.value(0).toString() + "&codelevel=0", admin)
                      .body,
                  "OK 1");
        ++changed;
    }
    ASSERT_EQ(changed, 4);
    QThread::msleep(1100);
    const Reply refused = readMember(9801);
    EXPECT_NE(refused.status, 200);
    EXPECT_TRUE(rowTexts(refused.body).isEmpty());
}

} // namespace
