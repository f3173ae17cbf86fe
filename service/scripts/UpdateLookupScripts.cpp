// Getupdateserver.php.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addUpdateLookupScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
