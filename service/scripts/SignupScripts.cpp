// Checkid.php, checkcrypt.php, signPCFull.php, alimtalk.php.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addSignupScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
