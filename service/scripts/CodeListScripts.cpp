// GetCodeList.php, getCodeList2.php, getGroupList.php, CodelistInsert/Update/Delete.php.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addCodeListScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
