// Upload.php and unlinkimage.php.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addPhotoScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
