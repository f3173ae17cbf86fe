// The statistics pages.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addStatisticsScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
