#include "ShellScreens.h"

#include "ScreenRegistry.h"
#include "TFrmExcelTransfor.h"
#include "TMainForm.h"
#include "TfrmSend.h"

namespace orvela::membership
{

void registerShellScreens()
{
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
    registerScreen(kTextMessageCommand, [](TMainForm &main) { TfrmSend::open(main); });
    registerScreen(QStringLiteral("ExcelTransfor"), [](TMainForm &main) { TFrmExcelTransfor::open(main); });
}

} // namespace orvela::membership
