#pragma once

#include <QString>

class QWidget;

namespace orvela::finance
{

class TDM;

// Opens the contribution query, approval, bulletin or input-order screen of a main-window
// command. False when the command opens none of them.
bool openContributionScreen(const QString &handler, TDM &dm, QWidget *owner);

} // namespace orvela::finance
