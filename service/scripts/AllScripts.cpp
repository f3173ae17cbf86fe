#include "ScriptRegistry.h"
#include "ScriptFamilies.h"

namespace orvela::service {

ScriptRegistry allScripts()
{
    ScriptRegistry registry;
    for (const auto &addFamily : scriptFamilies())
        addFamily(registry);
    return registry;
}

}  // namespace orvela::service
