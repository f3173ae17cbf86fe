// Pastoral visits.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addVisitScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
