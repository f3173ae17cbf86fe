/*
 * Opens the budget and report screens of the main window's commands. The expense budget runs as a
 * modal dialog on the stack; the others are modeless windows remembered by handler name, so
 * repeating a command brings the same window forward instead of building a second one.
 */
#include "FinanceReportScreens.h"

#include "TCash_Input.h"
#include "TFrmCashReport.h"
#include "TFrmCashStat.h"
#include "TFrmOutDaySum.h"
#include "TFrmSetBudget.h"
#include "TfrmOutStats.h"

#include <QHash>
#include <QPointer>

namespace orvela::finance
{

namespace
{

// The QPointer entries turn null when their window is deleted, so a closed and freed screen is
// simply built again on its next use.
QHash<QString, QPointer<QWidget>> &openScreens()
{
    static QHash<QString, QPointer<QWidget>> screens;
    return screens;
}

// An owned window in front of the main window; freed when closed unless it is to be kept.
template <typename Screen> void showOwned(const QString &handler, TCash_Input &mainWindow, TDM &dm, bool keep = false)
{
    QPointer<QWidget> &slot = openScreens()[handler];
    auto *screen = qobject_cast<Screen *>(slot.data());
    if (!screen) {
        screen = new Screen(dm, &mainWindow);
        // With keep set, closing only hides the window, and the next command shows the same object
        // again.
        screen->setAttribute(Qt::WA_DeleteOnClose, !keep);
        screen->setWindowFlag(Qt::Window);
        slot = screen;
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    // Runs on every call, also for a window that was already open, not just after construction.
    screen->FormShow();
}

} // namespace

bool openReportScreen(const QString &handler, TCash_Input &mainWindow, TDM &dm)
{
    if (handler == QLatin1String("acSettingBudgetExecute")) {
        TFrmSetBudget budget(dm, &mainWindow);
        budget.FormShow();
        budget.exec();
    } else if (handler == QLatin1String("acSettingInputExecute"))
        showOwned<TFrmCashStat>(handler, mainWindow, dm, true);
    else if (handler == QLatin1String("acDayStatisticsExecute"))
        showOwned<TFrmOutDaySum>(handler, mainWindow, dm);
    else if (handler == QLatin1String("acCashInOutExecute"))
        showOwned<TFrmCashReport>(handler, mainWindow, dm);
    else if (handler == QLatin1String("dxWinXPBar4Items2Click"))
        showOwned<TfrmOutStats>(handler, mainWindow, dm);
    else
        return false;
    return true;
}

QWidget *openedReportScreen(const QString &handler)
{
    // value() returns a null pointer for an unknown handler without adding an entry, unlike
    // operator[].
    return openScreens().value(handler).data();
}

} // namespace orvela::finance
