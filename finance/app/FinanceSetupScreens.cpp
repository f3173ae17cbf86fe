/*
 * Opens the set-up screens and the expense voucher entry for main-window commands. Settings and
 * the password change are modal dialogs on the stack, while the user screen and the voucher entry
 * are modeless windows tracked by one pointer each. After the settings close, the main window
 * reloads the data that depends on them.
 */
#include "FinanceSetupScreens.h"

#include "FinanceState.h"
#include "TCash_Input.h"
#include "TFrmCash_Out.h"
#include "TFrmChangeCashPass.h"
#include "TFrmSetUser.h"
#include "TfrmSetEnv.h"

#include <QPointer>

namespace orvela::finance
{

namespace
{

// Owned screens: made on first use, freed when closed, so the next use builds them anew.
QPointer<TFrmSetUser> userScreen;
QPointer<TFrmCash_Out> voucherEntry;

// An open screen is only brought forward, so its contents stay as the user left them. The QPointer
// is passed by reference so that the new window is remembered for the next call.
template <typename Screen> void showOwned(QPointer<Screen> &screen, TCash_Input &mainWindow, TDM &dm)
{
    if (!screen) {
        screen = new Screen(dm, &mainWindow);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->setWindowFlag(Qt::Window);
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
}

// The reload below follows however the dialog was closed, since its result is not examined.
void openSettings(TCash_Input &mainWindow, TDM &dm, int page)
{
    TfrmSetEnv settings(dm, &mainWindow);
    settings.showPage(page);
    settings.exec();
    // Offering types and accounts may have changed: the entry and the account names follow them.
    mainWindow.LoadOfferingTypes();
    // Replaces the shared account list that is otherwise loaded only after login.
    mainWindow.GetCodeListFromServer();
}

} // namespace

bool openSetupScreen(const QString &handler, TCash_Input &mainWindow, TDM &dm)
{
    if (handler == QLatin1String("N5Click") || handler == QLatin1String("acSettingsEnvExecute"))
        openSettings(mainWindow, dm, TfrmSetEnv::PeriodPage);
    else if (handler == QLatin1String("acSettingOutAccountExecute"))
        openSettings(mainWindow, dm, TfrmSetEnv::GroupPage);
    else if (handler == QLatin1String("acSettingOutCodeExecute"))
        openSettings(mainWindow, dm, TfrmSetEnv::AccountPage);
    else if (handler == QLatin1String("N32Click"))
        showOwned(userScreen, mainWindow, dm);
    else if (handler == QLatin1String("acSettingOutExecute"))
        showOwned(voucherEntry, mainWindow, dm);
    else if (handler == QLatin1String("N13Click") || handler == QLatin1String("acSettingsSecretExecute")) {
        TFrmChangeCashPass password(dm, &mainWindow);
        // Set before exec(), which does not return until the dialog is done.
        password.CurUserID = glbFinUserID;
        password.exec();
    } else
        return false;
    return true;
}

TFrmSetUser *openUserScreen()
{
    return userScreen;
}

TFrmCash_Out *openVoucherEntry()
{
    return voucherEntry;
}

} // namespace orvela::finance
