#pragma once

#include "FinanceDataModule.h"

#include <QString>

class QWidget;

namespace orvela::finance
{

// Opens the pledge, receipt or statistics screen of a main-window command; false when the command
// is none of theirs. Owned screens are made on first use, kept while open and freed on close.
bool openStatisticsCommand(const QString &handler, TDM &dm, QWidget *mainWindow);

} // namespace orvela::finance
