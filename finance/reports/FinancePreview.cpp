/*
 * Sends a finance report either to the modal preview dialog or, while a hook is set, to that hook
 * alone.
 */
#include "FinancePreview.h"

#include "Report.h"

#include <QPrintPreviewDialog>

namespace orvela::finance
{

namespace
{
std::function<void(const Report &)> &previewHook()
{
    static std::function<void(const Report &)> hook;
    return hook;
}
} // namespace

void showFinancePreview(const Report &report, QWidget *parent)
{
    if (previewHook())
        previewHook()(report);
    else
        report.previewDialog(parent)->exec();
}

// Passing an empty function brings the dialog back.
void setFinancePreviewHook(std::function<void(const Report &)> hook)
{
    previewHook() = std::move(hook);
}

} // namespace orvela::finance
