// Attendance.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service {

void addAttendanceScripts(ScriptRegistry &)
{
}

}  // namespace orvela::service
