#pragma once

#include "DataModule.h"
#include "ServiceFixture.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace orvela::membership::testing
{

// A data module against the real web service (over HTTPS with its own certificate) and the real
// test database of the demo churches, with the login state cleared before each test.
class DataModuleTestBase : public ::testing::Test
{
protected:
    static void startService(const QString &suite);
    static void stopService();

    void SetUp() override;
    void TearDown() override;

    // Signs in through the service as that user; fails the test when the service refuses.
    void login(const QString &user);
    // The first value the administrative connection reads with these bound values.
    QVariant adminValue(const QString &sql, const QVariantList &values = {});
    void adminExec(const QString &sql, const QVariantList &values = {});

    static orvela::service::testing::ServiceFixture *fixture;
    std::unique_ptr<TDM> dm;
};

} // namespace orvela::membership::testing
