// Member history records.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addHistoryScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
