#pragma once

#include "HttpServer.h"
#include "ServiceSettings.h"
#include "Session.h"

#include <optional>

namespace orvela::service
{

// The routes that serve files rather than scripts: the member photo tree under
// /orvelacloudus/person/ and the update store under /update/. nullopt when the request is for
// neither.
std::optional<HttpReply> serveFileRoute(const HttpRequest &request, const ServiceSettings &settings,
                                        const SessionStore &sessions);

// The token of the request's "Authorization: Bearer" header; empty when it has none.
QString bearerToken(const HttpRequest &request);

// The headers every answer of the service carries.
void addCommonHeaders(HttpReply &reply, const char *cacheControl = "no-store");

} // namespace orvela::service
