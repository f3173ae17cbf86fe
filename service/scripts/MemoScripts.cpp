// Member notes.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addMemoScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
