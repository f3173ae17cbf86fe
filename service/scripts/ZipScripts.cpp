// ZIP code lookup.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addZipScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
