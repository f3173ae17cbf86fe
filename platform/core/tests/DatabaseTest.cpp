/*
 * Checks which way openDatabase connects, by asking the server where it sees the client coming
 * from. The parameterized suite changes socket and host in the settings of one shared test
 * database and opens a fresh connection for each case. A separate test names a socket that does
 * not exist and expects an error instead of a quiet change to TCP.
 */
#include "Database.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using orvela::DatabaseError;
using orvela::DatabaseSettings;
using orvela::openDatabase;
using orvela::testing::TestDatabase;

namespace
{

// Made in SetUpTestSuite rather than as a static object, so nothing touches the server before the
// suite runs.
TestDatabase *database = nullptr;

struct ConnectionCase {
    const char *name;
    bool withSocket;
    QString host;
    // How the server sees the client: "localhost" over the socket, the address over TCP.
    QString seenFrom;
};

class DatabaseConnectionTest : public ::testing::TestWithParam<ConnectionCase>
{
protected:
    static void SetUpTestSuite() { database = new TestDatabase("database_connection"); }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    void SetUp() override { ORVELA_REQUIRE_READY(*database); }
};

TEST_P(DatabaseConnectionTest, TheNamedSocketIsUsedAndTcpOtherwise)
{
    DatabaseSettings settings = database->desktopSettings();
    if (settings.socket.isEmpty())
        GTEST_SKIP() << "the test stack names no socket";
    // An empty socket is what selects TCP, whatever the host says.
    if (!GetParam().withSocket)
        settings.socket.clear();
    settings.host = GetParam().host;
    const QString connection = QStringLiteral("socket-test-") + QString::fromLatin1(GetParam().name);
    {
        // The inner block ends the lives of db and q before removeDatabase, which needs the
        // connection to be out of use.
        QSqlDatabase db = openDatabase(settings, connection);
        QSqlQuery q(db);
        // USER() has the form name@host; the index -1 takes what follows the last "@".
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT SUBSTRING_INDEX(USER(), '@', -1)")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), GetParam().seenFrom);
    }
    QSqlDatabase::removeDatabase(connection);
}

// The host must not decide the route. "localhost" is the telling case, since MySQL client
// libraries by themselves take it to mean the local socket; without a socket it must still arrive
// from 127.0.0.1.
INSTANTIATE_TEST_SUITE_P(
    Hosts, DatabaseConnectionTest,
    ::testing::Values(
        ConnectionCase{"socket_with_address", true, QStringLiteral("127.0.0.1"), QStringLiteral("localhost")},
        ConnectionCase{"socket_with_localhost", true, QStringLiteral("localhost"), QStringLiteral("localhost")},
        ConnectionCase{"tcp_with_address", false, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1")},
        ConnectionCase{"tcp_with_localhost", false, QStringLiteral("localhost"), QStringLiteral("127.0.0.1")}),
    [](const ::testing::TestParamInfo<ConnectionCase> &info) { return std::string(info.param.name); });

TEST(DatabaseSocketTest, AMissingSocketIsReportedNotReplacedByTcp)
{
    TestDatabase db("database_missing_socket");
    ORVELA_REQUIRE_READY(db);
    DatabaseSettings settings = db.desktopSettings();
    settings.socket = QStringLiteral("/nonexistent/orvela-no-such.sock");
    try {
        openDatabase(settings, QStringLiteral("missing-socket"));
        FAIL() << "a connection was made although the named socket does not exist";
    } catch (const DatabaseError &error) {
        // The message has to name the socket path, so that a wrong setting can be found from the
        // error alone.
        EXPECT_TRUE(error.text().contains(settings.socket)) << error.text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("missing-socket"));
}

} // namespace
