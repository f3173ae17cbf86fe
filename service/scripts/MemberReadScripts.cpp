// The member reads and counts.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addMemberReadScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
