#pragma once

#include "DataModule.h"
#include "RecordingDialogs.h"
#include "Report.h"
#include "ServiceFixture.h"
#include "TFrmMainLoginDlg.h"
#include "TMainForm.h"

#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace orvela::membership::testing
{

// A main window and its login dialog against the real web service and the demo churches'
// database, with the executable folder, documents folder, desktop and machine settings in a
// temporary folder of the test, and every message box recorded.
class ShellTestBase : public ::testing::Test
{
protected:
    static void startService(const QString &suite,
                             const QStringList &sqlFiles = {"schema.sql", "common.sql", "demo.sql"});
    static void stopService();

    void SetUp() override;
    void TearDown() override;

    // A fresh main window (and login dialog) as the program block makes them.
    void makeMainForm();
    // The same, with the database connection open as the start-up opens it before the login.
    void makeConnectedMainForm();
    // Runs FormShow; when the login dialog shows, `atLogin` runs (if given) and then the user
    // signs in with these credentials.
    void startWithLogin(const QString &user, const QString &password = QStringLiteral("orvela7351"),
                        std::function<void()> atLogin = {});
    // Signs in through the login dialog's own handler, without running FormShow.
    void loginThroughDialog(const QString &user);

    QString exeFolder() const { return m_temp.filePath(QStringLiteral("bin")) + QLatin1Char('/'); }
    QString machineSettingsPath() const { return m_temp.filePath(QStringLiteral("machine.ini")); }
    QString desktopFolder() const { return m_temp.filePath(QStringLiteral("Desktop")); }
    // Puts an executable script named `name` into the executable folder.
    void writeScript(const QString &name, const QByteArray &body);

    // A print's text as pdftotext lays it out, from a PDF written into the test's folder; the print is
    // checked to fit both Letter and A4 on the way.
    QString pdfText(const Report &report);

    QVariant adminValue(const QString &sql, const QVariantList &values = {});
    void adminExec(const QString &sql, const QVariantList &values = {});

    static orvela::service::testing::ServiceFixture *fixture;
    QTemporaryDir m_temp;
    RecordingDialogs recorded;
    std::unique_ptr<ScopedDialogs> scopedDialogs;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TMainForm> form;
    std::optional<InstallationSettings> settings;
};

} // namespace orvela::membership::testing
