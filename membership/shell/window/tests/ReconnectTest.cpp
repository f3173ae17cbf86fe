// A signed-in client whose database server restarts under it: the connection is made again, the
// user is told, and neither reads nor writes through the service go wrong.
//
// The suite runs its own MariaDB (made by scripts/stack.sh in a folder of its own), so restarting
// it disturbs no other suite of the test run.
#include "ShellTestBase.h"

#include "DatabaseErrors.h"
#include "LoginState.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace orvela::membership::testing
{
namespace
{

const QString kReconnected = QStringLiteral("DATABASE와 통신이 끊어져서 재연결하였습니다.");

class ReconnectTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite()
    {
        s_stack = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvela-reconnect-XXXXXX"));
        s_stackReady = stack(QStringLiteral("start"));
        // The suite's database and service are made on this server, not on the run's shared one.
        qputenv("ORVELA_STACK_DIR", s_stack->path().toUtf8());
        startService(QStringLiteral("shell_reconnect"));
    }
    static void TearDownTestSuite()
    {
        stopService();
        stack(QStringLiteral("stop"));
        s_stack.reset();
    }

    // Runs scripts/stack.sh on the suite's own server (database only); true when it succeeded.
    static bool stack(const QString &command) { return orvela::testing::runOwnStack(s_stack->path(), command); }

    void SetUp() override
    {
        ASSERT_TRUE(s_stackReady) << "the suite's own MariaDB could not be made";
        ShellTestBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        makeMainForm();
        startWithLogin(QStringLiteral("demo1"));
        ASSERT_EQ(glbChurchCode, QStringLiteral("demo_7351"));
        QCoreApplication::processEvents();
        recorded.clear();
    }

    // Counted through the command-line client: the test's own admin connection drops too.
    int logRows(const QString &detail)
    {
        const QString out = fixture->database().runSql(
            QStringLiteral("SELECT COUNT(*) FROM Log WHERE churchcode = 'demo_7351' AND logdetail = '%1';")
                .arg(detail));
        return out.trimmed().split(QLatin1Char('\n')).last().toInt();
    }

    int memberRead() { return DM->db_mysql_getPersonInfobyID(QStringLiteral("1"), *DM->cdPerson); }

    QStringList shownAfterEvents()
    {
        QCoreApplication::processEvents();
        return recorded.texts();
    }

    static std::unique_ptr<QTemporaryDir> s_stack;
    static bool s_stackReady;
};

std::unique_ptr<QTemporaryDir> ReconnectTest::s_stack;
bool ReconnectTest::s_stackReady = false;

TEST_F(ReconnectTest, RestartedServerIsReconnectedTheUserToldAndNoWriteLostOrDoubled)
{
    ASSERT_EQ(memberRead(), 1);
    form->SetLog(QStringLiteral("재연결"), QStringLiteral("before-restart"));

    ASSERT_TRUE(stack(QStringLiteral("stop")));
    // While the server is down nothing is claimed to be reconnected.
    EXPECT_THROW(memberRead(), DatabaseError);
    EXPECT_FALSE(shownAfterEvents().contains(kReconnected));
    ASSERT_TRUE(stack(QStringLiteral("start")));

    // A write first: the service makes its own connection again and stores it once.
    form->SetLog(QStringLiteral("재연결"), QStringLiteral("after-restart"));
    EXPECT_EQ(logRows(QStringLiteral("before-restart")), 1);
    EXPECT_EQ(logRows(QStringLiteral("after-restart")), 1);

    // The client's own connection: the read answers, and the user hears of it once.
    recorded.clear();
    EXPECT_EQ(memberRead(), 1);
    EXPECT_EQ(DM->cdPerson->value(QStringLiteral("PER_NUM")).toString(), QStringLiteral("1"));
    EXPECT_EQ(shownAfterEvents(), QStringList{kReconnected});
    EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Error);

    recorded.clear();
    EXPECT_EQ(memberRead(), 1);
    EXPECT_GT(DM->db_mysql_getPersonInfobyField(0, QString(), *DM->cdPerson), 1);
    EXPECT_TRUE(shownAfterEvents().isEmpty()) << "told again without a new drop";
    EXPECT_EQ(logRows(QStringLiteral("after-restart")), 1);
}

TEST_F(ReconnectTest, AFailedStatementIsNotTakenForALostConnection)
{
    QSqlQuery broken(DM->FDConnection1());
    EXPECT_FALSE(broken.exec(QStringLiteral("SELECT no_such_column FROM Person")));
    EXPECT_FALSE(connectionLost(broken.lastError()));

    ASSERT_TRUE(stack(QStringLiteral("stop")));
    QSqlQuery dropped(DM->FDConnection1());
    EXPECT_FALSE(dropped.exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(connectionLost(dropped.lastError())) << dropped.lastError().text().toStdString();
    ASSERT_TRUE(stack(QStringLiteral("start")));
}

} // namespace
} // namespace orvela::membership::testing
