/*
 * Fills one registry by letting each script family add its own entries to it.
 */
#include "ScriptFamilies.h"
#include "ScriptRegistry.h"

namespace orvela::service
{

ScriptRegistry allScripts()
{
    ScriptRegistry registry;
    for (const auto &addFamily : scriptFamilies())
        addFamily(registry);
    return registry;
}

} // namespace orvela::service
