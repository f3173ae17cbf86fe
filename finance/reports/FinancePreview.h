#pragma once

#include <functional>

class QWidget;

namespace orvela
{
class Report;
}

namespace orvela::finance
{

// Shows a finance report's preview. Tests and screenshot runs put a hook in its place that
// receives the report instead (to write its PDF).
void showFinancePreview(const Report &report, QWidget *parent);
void setFinancePreviewHook(std::function<void(const Report &)> hook);

} // namespace orvela::finance
