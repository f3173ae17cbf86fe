#include "FileRoutes.h"

#include <httplib.h>

namespace orvela::service {

void addFileRoutes(httplib::Server &, const ServiceSettings &, const SessionStore &, const ScriptRegistry &)
{
}

}  // namespace orvela::service
