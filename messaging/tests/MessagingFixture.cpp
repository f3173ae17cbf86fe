#include "MessagingFixture.h"

#include "IniSettings.h"
#include "PasswordHash.h"

#include <QSqlQuery>
#include <QVariant>

namespace orvela::messaging::testing
{

std::unique_ptr<orvela::testing::TestDatabase> MessagingTest::s_db;

void MessagingTest::SetUpTestSuite()
{
    s_db = std::make_unique<orvela::testing::TestDatabase>(QStringLiteral("messaging"),
                                                           QStringList{"schema.sql", "common.sql", "demo.sql"});
}

void MessagingTest::TearDownTestSuite()
{
    s_db.reset();
}

void MessagingTest::SetUp()
{
    ORVELA_REQUIRE_READY(*s_db);
    m_standin = std::make_unique<SmsStandin>();
    m_standin->addAccount(kDemoSid, kDemoToken);
    ASSERT_NE(m_standin->start(), 0);
    m_documents = std::make_unique<QTemporaryDir>();
    setDocumentsFolder(m_documents->path());
    setProgramIniFileName(QString::fromLatin1(kFinanceIniFileName));
    QSqlQuery clear(s_db->connection());
    // The database outlives the single test, so rows left here would be counted by logRows in the
    // next one.
    ASSERT_TRUE(clear.exec("DELETE FROM smslog"));
    ASSERT_TRUE(clear.exec("DELETE FROM LoginFailure"));
    setBalance(500);
}

void MessagingTest::TearDown()
{
    // Null when SetUp stopped before creating it: GoogleTest runs TearDown even after a fatal
    // failure there.
    if (m_standin)
        m_standin->stop();
    // m_documents deletes its directory when the fixture is destroyed, so the setting must not
    // keep pointing there.
    setDocumentsFolder({});
}

MessagingEndpoint MessagingTest::endpoint() const
{
    MessagingEndpoint endpoint;
    endpoint.baseUrl = QUrl(m_standin->baseUrl());
    return endpoint;
}

std::unique_ptr<MessagingClient> MessagingTest::demoClient() const
{
    return std::make_unique<MessagingClient>(endpoint(), kDemoSid, kDemoToken, kDemoNumber);
}

std::unique_ptr<TDM> MessagingTest::openDataModule() const
{
    auto dm = std::make_unique<TDM>();
    dm->open(s_db->desktopSettings());
    return dm;
}

void MessagingTest::setBalance(int balance)
{
    QSqlQuery q(s_db->connection());
    q.prepare("UPDATE CodeList SET CodeLevel = ? WHERE churchcode = ? AND CodeID = 3");
    q.addBindValue(balance);
    q.addBindValue(kChurch);
    ASSERT_TRUE(q.exec());
}

int MessagingTest::balance()
{
    QSqlQuery q(s_db->connection());
    q.prepare("SELECT CodeLevel FROM CodeList WHERE churchcode = ? AND CodeID = 3");
    q.addBindValue(kChurch);
    // ASSERT needs a void function, so a failed read is recorded here and the call still returns
    // 0, converted from an invalid QVariant.
    EXPECT_TRUE(q.exec() && q.next());
    return q.value(0).toInt();
}

int MessagingTest::logRows(const QString &status)
{
    QSqlQuery q(s_db->connection());
    q.prepare("SELECT COUNT(*) FROM smslog WHERE churchcode = ? AND status = ?");
    q.addBindValue(kChurch);
    q.addBindValue(status);
    EXPECT_TRUE(q.exec() && q.next());
    return q.value(0).toInt();
}

} // namespace orvela::messaging::testing
