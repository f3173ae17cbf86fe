/*
 * Runs the client from start to exit code: settings first, then the main form, data module and
 * long-lived forms, then the message loop. The globals MainForm, DM and FrmMainLoginDlg point to
 * objects owned here or made for the main form, so they are set as these appear and cleared at the
 * end.
 */
#include "ProgramBlock.h"

#include "AppException.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "InstallationSettings.h"
#include "QtTranslations.h"
#include "ScreenRegistry.h"
#include "ServiceAddress.h"
#include "ShellFormats.h"
#include "TFrmMainLoginDlg.h"
#include "TMainForm.h"
#include "TSplashForm.h"

#include <QIcon>
#include <memory>
#include <optional>

namespace orvela::membership
{

void createLongLivedForms(TMainForm &mainForm, TSplashForm &splash)
{
    splash.setProgress(10);
    FrmMainLoginDlg = new TFrmMainLoginDlg(&mainForm);
    splash.setProgress(20);
    splash.setProgress(30);
    // The result is ignored on purpose: a program without that form starts all the same, and the
    // bar moves on.
    makeStartupForm(QStringLiteral("FormPersonalView"), mainForm);
    for (const int progress : {40, 50, 70})
        splash.setProgress(progress);
    makeStartupForm(QStringLiteral("FormFamilyAdd"), mainForm);
    for (const int progress : {80, 90})
        splash.setProgress(progress);
    makeStartupForm(QStringLiteral("AboutBox"), mainForm);
    splash.setProgress(100);
}

int RunMembershipClient(int argc, char **argv)
{
    // Comes first because Qt needs its application object before any widget, including the error
    // box for failed settings.
    ShellApplication app(argc, argv);
    installQtKoreanTranslations();
    useKoreanLocale();
    QCoreApplication::setApplicationName(kApplicationTitle);

    // Without its settings the client could reach neither the database nor the service.
    std::optional<InstallationSettings> settings;
    common::ServiceAddress service;
    try {
        settings = InstallationSettings::load();
        service = common::ServiceAddress::from(*settings);
    } catch (const SettingsError &error) {
        dialogs().error(error.text());
        return 1;
    }

    auto mainForm = std::make_unique<TMainForm>(*settings);
    MainForm = mainForm.get();
    TDM dataModule;
    DM = &dataModule;
    dataModule.setServiceAddress(service);

    {
        // The inner block destroys the splash window before the message loop starts.
        TSplashForm splash;
        splash.show();
        createLongLivedForms(*mainForm, splash);
        splash.hide();
    }

    // The first showing runs the start-up (FormShow) inside the message loop. A refused start-up
    // ends the program even though the window was never on the screen to be closed.
    QObject::connect(mainForm.get(), &TMainForm::startupRefusedNow, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Queued, so the window is shown only once exec() is handling events.
    QMetaObject::invokeMethod(mainForm.get(), &QWidget::show, Qt::QueuedConnection);
    const int result = app.exec();
    FrmMainLoginDlg = nullptr;
    MainForm = nullptr;
    // Destroyed by hand because the data module, declared later, would otherwise go first and
    // leave the main form closing without it.
    mainForm.reset();
    DM = nullptr;
    return result;
}

} // namespace orvela::membership
