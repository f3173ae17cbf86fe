// Group members.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addGroupScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
