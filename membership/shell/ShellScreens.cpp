#include "ShellScreens.h"

#include "ScreenRegistry.h"
#include "TMainForm.h"

namespace orvela::membership
{

void registerShellScreens()
{
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
    registerStartupForm(QStringLiteral("AboutBox"), [](TMainForm &main) { main.aboutBox(); });
}

} // namespace orvela::membership
