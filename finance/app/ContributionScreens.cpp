/*
 * Turns a main-window command into a contribution screen. Most commands look up a factory in a
 * table and run the screen modally, so the call returns only after it closes; N25Click instead
 * leaves a modeless list open and returns at once. The result tells the caller whether the command
 * was handled here.
 */
#include "ContributionScreens.h"

#include "TCashPrintForAd.h"
#include "TCashPrintForSign.h"
#include "TCashSearch.h"
#include "TfrmCashInputList.h"

#include <functional>
#include <map>
#include <memory>

namespace orvela::finance
{

bool openContributionScreen(const QString &handler, TDM &dm, QWidget *owner)
{
    using Make = std::function<std::unique_ptr<TCashSearch>()>;
    // Only the factory that is looked up runs, so no other screen is built. The lambdas capture dm
    // and owner by reference, which holds because the table lives no longer than this call.
    const std::map<QString, Make> modal{
        {QStringLiteral("N8Click"), [&] { return std::make_unique<TCashSearch>(dm, owner); }},
        {QStringLiteral("N9Click"), [&] { return std::make_unique<TCashByName>(dm, owner); }},
        {QStringLiteral("N10Click"), [&] { return std::make_unique<TCashByContriName>(dm, owner); }},
        {QStringLiteral("N11Click"), [&] { return std::make_unique<TCashByPersonDay>(dm, owner); }},
        {QStringLiteral("N12Click"), [&] { return std::make_unique<TCashByPersonContri>(dm, owner); }},
        {QStringLiteral("N6Click"), [&] { return std::make_unique<TCashPrintForSign>(dm, owner); }},
        {QStringLiteral("N7Click"), [&] { return std::make_unique<TCashPrintForAd>(dm, owner); }},
    };
    if (const auto found = modal.find(handler); found != modal.end()) {
        // Each opening starts from today's period and the first options.
        found->second()->exec();
        return true;
    }
    if (handler == QLatin1String("N25Click")) {
        // Beside the main window, a new list on every use.
        auto *list = new TfrmCashInputList(dm, owner);
        // Nothing here keeps a pointer to the list, so closing it has to free it.
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->setModal(false);
        list->show();
        list->raise();
        list->activateWindow();
        return true;
    }
    return false;
}

} // namespace orvela::finance
