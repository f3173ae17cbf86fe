// Removed members.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addRemovedMemberScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
