#pragma once

#include "FinanceDataModule.h"
#include "RecordingDialogs.h"
#include "ServiceFixture.h"
#include "TCash_Input.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace orvela::finance::testing
{

// The finance program against the real test database of the demo churches (and the real web
// service for the name search), with a fresh Tamrisk.INI folder and login state per test.
class FinanceTestBase : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    void SetUp() override;
    void TearDown() override;

    // The main window, its login dialog filled and confirmed as that user, then the working state.
    TCash_Input &signedInWindow(const QString &user, const QString &password = QStringLiteral("orvela7351"));
    // A finance account of the demo church with that level.
    void addFinanceAccount(const QString &user, const QString &password, int level, const QString &storedAs = {});

    QVariant adminValue(const QString &sql, const QVariantList &values = {});
    QList<QVariantList> adminRows(const QString &sql, const QVariantList &values = {});
    void adminExec(const QString &sql, const QVariantList &values = {});

    FinanceInstallation installation() const;

    template <typename T> T *child(const QString &name)
    {
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    static orvela::service::testing::ServiceFixture *fixture;
    RecordingDialogs dialogs;
    std::unique_ptr<ScopedDialogs> scopedDialogs;
    std::unique_ptr<QTemporaryDir> documents;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TCash_Input> window;
};

// Closes the next modal dialog as soon as it is shown: accepted (the member pick lists) or not.
void acceptNextModalDialog(bool accept = true);

} // namespace orvela::finance::testing
