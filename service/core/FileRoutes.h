#pragma once

#include "ScriptRegistry.h"
#include "ServiceSettings.h"
#include "Session.h"

namespace httplib
{
class Server;
}

namespace orvela::service
{

// The routes that serve files rather than scripts: the member photo tree under
// /orvelacloudus/person/ and the update store under /update/.
void addFileRoutes(httplib::Server &server, const ServiceSettings &settings, const SessionStore &sessions,
                   const ScriptRegistry &scripts);

} // namespace orvela::service
