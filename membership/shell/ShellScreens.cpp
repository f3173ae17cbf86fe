#include "ShellScreens.h"

#include "ScreenRegistry.h"
#include "TMainForm.h"

namespace orvela::membership
{

void registerShellScreens()
{
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
}

} // namespace orvela::membership
