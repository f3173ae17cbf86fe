#include "StatisticsCommands.h"

#include "TCashWeek.h"
#include "TCashYear.h"
#include "TFrmContriPrint.h"
#include "TFrmDecisionContri.h"
#include "TFrmPrintDetail.h"
#include "TfrmInStats.h"

#include <QPointer>

namespace orvela::finance
{

namespace
{

// A modeless screen in front of the main window: made when none is open, shown, brought to the front.
// A modality is set before the first showing only: changing it on a visible window means hiding
// and showing it again, which can leave a hidden window that still blocks every other one.
template <typename Screen>
void showOwned(QPointer<Screen> &screen, TDM &dm, QWidget *mainWindow, Qt::WindowModality modality = Qt::NonModal)
{
    if (!screen) {
        screen = new Screen(dm, mainWindow);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->setWindowModality(modality);
        screen->FormShow();
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
}

template <typename Screen> void showModal(TDM &dm, QWidget *mainWindow)
{
    Screen screen(dm, mainWindow);
    screen.exec();
}

QPointer<TFrmDecisionContri> FrmDecisionContri;
QPointer<TFrmPrintDetail> FrmPrintDetail;
QPointer<TFrmContriPrint> FrmContriPrint;
QPointer<TfrmInStats> frmInStats;

} // namespace

bool openStatisticsCommand(const QString &handler, TDM &dm, QWidget *mainWindow)
{
    if (handler == QLatin1String("acSettingsPromiseExecute")) {
        showOwned(FrmDecisionContri, dm, mainWindow);
    } else if (handler == QLatin1String("PrintDetailClick") || handler == QLatin1String("dxWinXPBar1Items5Click")) {
        showOwned(FrmPrintDetail, dm, mainWindow);
    } else if (handler == QLatin1String("N24Click")) {
        // From the menu the statistics keep the other windows waiting until they are closed; one
        // already open from the navigation bar is brought to the front as it is.
        showOwned(FrmContriPrint, dm, mainWindow, Qt::ApplicationModal);
    } else if (handler == QLatin1String("acCashStatisticsExecute")) {
        showOwned(FrmContriPrint, dm, mainWindow);
    } else if (handler == QLatin1String("N19Click")) {
        showModal<TCashYear>(dm, mainWindow);
    } else if (handler == QLatin1String("N17Click")) {
        showModal<TCashWeek>(dm, mainWindow);
    } else if (handler == QLatin1String("dxNavBar1Item21Click")) {
        showOwned(frmInStats, dm, mainWindow);
    } else {
        return false;
    }
    return true;
}

} // namespace orvela::finance
