// The member inserts, updates and deletes.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addMemberWriteScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
