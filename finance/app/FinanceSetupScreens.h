#pragma once

#include <QString>

namespace orvela::finance
{

class TCash_Input;
class TDM;
class TFrmCash_Out;
class TFrmSetUser;

// Opens the set-up and expense screens of the main window's commands: users, password change,
// settings (on its first, group or account page) and the expense voucher entry. False for a
// command that is none of these. The rights check has been made by the caller.
bool openSetupScreen(const QString &handler, TCash_Input &mainWindow, TDM &dm);

// The owned screens open now, or nullptr (for tests and the screenshots).
TFrmSetUser *openUserScreen();
TFrmCash_Out *openVoucherEntry();

} // namespace orvela::finance
