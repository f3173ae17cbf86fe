#pragma once

#include <QString>

class QWidget;

namespace orvela::finance
{

class TCash_Input;
class TDM;

// Opens the budget, daily sheet, cash book and expense statistics screens of the main window's
// commands. False for a command that is none of these. The rights check has been made by the caller.
bool openReportScreen(const QString &handler, TCash_Input &mainWindow, TDM &dm);

// The owned screen a command opened and that is still open, or nullptr (for tests and screenshots).
QWidget *openedReportScreen(const QString &handler);

} // namespace orvela::finance
