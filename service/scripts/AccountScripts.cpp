// PassUpdater.php, LogInsert.php and the account and log-view scripts.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addAccountScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
