/*
 * Gives the data module tests one service and database per suite and a fresh module per test. The
 * fixture is a static pointer that SetUp dereferences, so a suite must start the service before
 * its first test and stop it after the last. SetUp clears the global login state before it
 * connects the new module.
 */
#include "DataModuleTestBase.h"

#include "LoginState.h"
#include "ServiceSession.h"

#include <QSqlError>
#include <QSslCertificate>

namespace orvela::membership::testing
{

orvela::service::testing::ServiceFixture *DataModuleTestBase::fixture = nullptr;

void DataModuleTestBase::startService(const QString &suite)
{
    fixture = new orvela::service::testing::ServiceFixture(suite);
}

void DataModuleTestBase::stopService()
{
    delete fixture;
    fixture = nullptr;
}

void DataModuleTestBase::SetUp()
{
    ORVELA_REQUIRE_READY(*fixture);
    glbChurchCode.clear();
    glbUserInfo = TUserInfo{};
    glbCodeList.clear();
    common::ServiceSession::clear();
    dm = std::make_unique<TDM>();
    dm->setServiceAddress(common::ServiceAddress::forHost(QStringLiteral("127.0.0.1:%1").arg(fixture->server().port()),
                                                          QSslCertificate::fromPath(fixture->certificateFile())));
    dm->openConnection(fixture->database().desktopSettings());
}

void DataModuleTestBase::TearDown()
{
    dm.reset();
    common::ServiceSession::clear();
}

void DataModuleTestBase::login(const QString &user)
{
    // ASSERT_EQ needs a void function and leaves only this helper, so the calling test runs on
    // after a refused login.
    ASSERT_EQ(dm->db_checkLoginID(user, QStringLiteral("orvela7351")), 1) << user.toStdString();
}

QVariant DataModuleTestBase::adminValue(const QString &sql, const QVariantList &values)
{
    return fixture->database().scalar(sql, values);
}

void DataModuleTestBase::adminExec(const QString &sql, const QVariantList &values)
{
    fixture->database().exec(sql, values);
}

} // namespace orvela::membership::testing
