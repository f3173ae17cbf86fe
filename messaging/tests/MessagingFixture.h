#pragma once

#include "MessagingClient.h"
#include "SmsDataModule.h"
#include "SmsStandin.h"
#include "TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace orvela::messaging::testing
{

inline const QString kChurch = QStringLiteral("demo_7351");
inline const QString kDemoSid = QStringLiteral("ACdemo00000000000000000000000000");
inline const QString kDemoToken = QStringLiteral("demo-token-not-a-real-secret");
inline const QString kDemoNumber = QStringLiteral("+12135550100");

// The demo church in a fresh database (desktop account), the stand-in on a free port that knows
// the demo church's messaging account, and a documents folder of its own for Tamrisk.INI.
class MessagingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static orvela::testing::TestDatabase &database() { return *s_db; }
    SmsStandin &standin() { return *m_standin; }
    MessagingEndpoint endpoint() const;
    MessageAccount demoAccount() const { return {kDemoSid, kDemoToken, kDemoNumber}; }
    std::unique_ptr<MessagingClient> demoClient() const;
    // A data module on the desktop account.
    std::unique_ptr<TDM> openDataModule() const;

    // Read and set through the administrative account.
    void setBalance(int balance);
    int balance();
    int logRows(const QString &status);

private:
    static std::unique_ptr<orvela::testing::TestDatabase> s_db;
    std::unique_ptr<SmsStandin> m_standin;
    std::unique_ptr<QTemporaryDir> m_documents;
};

} // namespace orvela::messaging::testing
