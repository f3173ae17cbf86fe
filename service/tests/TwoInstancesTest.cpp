// Two service instances on one database: a session made by one serves on the other, and its end
// reaches the other once that instance's memory of it runs out.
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
    EXPECT_EQ(fixture->get("PassUpdater.php", "churchcode=test_0001&userid=twoinst1&password=다른암호 1", kept).body,
              "OK");
    EXPECT_EQ(fixture->get("getCodeList2.php", read, ended).status, 401);
    QThread::msleep(1100);
    EXPECT_EQ(getFrom(*second, "getCodeList2.php", read, ended).status, 401);
    EXPECT_EQ(getFrom(*second, "getCodeList2.php", read, kept).status, 200);
}

} // namespace
