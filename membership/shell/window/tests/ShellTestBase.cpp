/*
 * Gives each shell test a client of its own in a temporary folder, talking to a database and
 * service that the whole suite shares. startService has to run before the first SetUp, which reads
 * the shared fixture, and stopService frees it after the last test. SetUp points folders, settings
 * and globals at the test's own copies, and TearDown undoes that. The form is built only on
 * request, and the login helpers need it because they reach its dialog through a global.
 */
#include "ShellTestBase.h"

#include "IniSettings.h"
#include "LoginState.h"
#include "PaperCheck.h"
#include "PdfText.h"
#include "ServiceSession.h"
#include "ShellPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QTimer>

namespace orvela::membership::testing
{

orvela::service::testing::ServiceFixture *ShellTestBase::fixture = nullptr;

void ShellTestBase::startService(const QString &suite, const QStringList &sqlFiles)
{
    fixture = new orvela::service::testing::ServiceFixture(suite, sqlFiles);
}

void ShellTestBase::stopService()
{
    delete fixture;
    fixture = nullptr;
}

void ShellTestBase::SetUp()
{
    // A failed ASSERT leaves only this function, so a derived SetUp must check for a failure or
    // skip before going on.
    ORVELA_REQUIRE_READY(*fixture);
    ASSERT_TRUE(m_temp.isValid());
    glbChurchCode.clear();
    glbUserInfo = TUserInfo{};
    glbCodeList.clear();
    common::ServiceSession::clear();
    scopedDialogs = std::make_unique<ScopedDialogs>(recorded);

    QDir().mkpath(exeFolder());
    QDir().mkpath(m_temp.filePath(QStringLiteral("Documents")));
    setExecutableFolder(exeFolder());
    setDocumentsFolder(m_temp.filePath(QStringLiteral("Documents")));
    qputenv("ORVELA_DESKTOP_FOLDER", desktopFolder().toUtf8());
    qputenv("ORVELA_MACHINE_SETTINGS", machineSettingsPath().toUtf8());

    const DatabaseSettings db = fixture->database().desktopSettings();
    const QString settingsPath = m_temp.filePath(QStringLiteral("orvela.ini"));
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The arg calls bind to the literal alone, so a percent sign in the database section is left
    // as it is.
    file.write((db.iniSection() + QStringLiteral("[service]\nhost=127.0.0.1:%1\nca=%2\n"
                                                 "[membership]\naccount_key=pine_ring_oval\n"
                                                 "product_site=https://product.example/\n")
                                      .arg(fixture->server().port())
                                      .arg(fixture->certificateFile()))
                   .toUtf8());
    // Closing flushes the buffered text, which loadFrom reads back by path on the next line.
    file.close();
    settings = InstallationSettings::loadFrom(settingsPath);

    dm = std::make_unique<TDM>();
    dm->setServiceAddress(common::ServiceAddress::from(*settings));
    DM = dm.get();
}

void ShellTestBase::TearDown()
{
    // The globals are bare pointers into objects owned by form and dm, so each is nulled before
    // its owner goes. The dialog recorder is released last and outlives both.
    FrmMainLoginDlg = nullptr;
    MainForm = nullptr;
    form.reset();
    DM = nullptr;
    dm.reset();
    common::ServiceSession::clear();
    setExecutableFolder(QString());
    setDocumentsFolder(QString());
    qunsetenv("ORVELA_DESKTOP_FOLDER");
    qunsetenv("ORVELA_MACHINE_SETTINGS");
    scopedDialogs.reset();
}

void ShellTestBase::makeMainForm()
{
    // Can be called again within a test: the old dialog pointer is dropped before its form, and
    // the church code of an earlier login is cleared.
    FrmMainLoginDlg = nullptr;
    form.reset();
    glbChurchCode.clear();
    form = std::make_unique<TMainForm>(*settings);
    MainForm = form.get();
    FrmMainLoginDlg = new TFrmMainLoginDlg(form.get());
}

void ShellTestBase::makeConnectedMainForm()
{
    makeMainForm();
    DM->openConnection(fixture->database().desktopSettings());
}

void ShellTestBase::startWithLogin(const QString &user, const QString &password, std::function<void()> atLogin)
{
    // The dialog is modal: act once it shows (the update program's wait may come first).
    auto *poll = new QTimer(form.get());
    // Ticks every 5 ms inside FormShow's wait. The poll stops before the click, so events run
    // during the login cannot enter this twice.
    QObject::connect(poll, &QTimer::timeout, [=] {
        TFrmMainLoginDlg *dialog = FrmMainLoginDlg;
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        if (atLogin)
            atLogin();
        dialog->findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(user);
        dialog->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(password);
        dialog->OKBtnClick();
        // A refused login leaves the dialog open; rejecting it lets FormShow return instead of
        // hanging the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start(5);
    form->FormShow();
    // Covers a FormShow that returned without ever showing the dialog.
    poll->stop();
}

void ShellTestBase::loginThroughDialog(const QString &user)
{
    FrmMainLoginDlg->findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(user);
    FrmMainLoginDlg->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("orvela7351"));
    FrmMainLoginDlg->OKBtnClick();
}

void ShellTestBase::writeScript(const QString &name, const QByteArray &body)
{
    QFile script(exeFolder() + name);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QVariant ShellTestBase::adminValue(const QString &sql, const QVariantList &values)
{
    return fixture->database().scalar(sql, values);
}

QString ShellTestBase::pdfText(const Report &report)
{
    const QString pdf = m_temp.filePath(QStringLiteral("printed.pdf"));
    // ASSERT cannot be used in a function that returns a value, so a failed write is recorded and
    // the extraction still runs.
    EXPECT_TRUE(report.writePdf(pdf));
    EXPECT_EQ(papercheck::misfits(report), QStringList()) << "the print fits Letter and A4";
    return pdftext::toolOutput(QStringLiteral("pdftotext"), pdf);
}

void ShellTestBase::adminExec(const QString &sql, const QVariantList &values)
{
    fixture->database().exec(sql, values);
}

} // namespace orvela::membership::testing
