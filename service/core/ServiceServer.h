#pragma once

#include "ScriptRegistry.h"
#include "ServiceSettings.h"

#include <QString>
#include <memory>
#include <optional>

namespace orvela::service
{

class EarlyAnswer;

// One incoming script request, taken apart from the HTTP layer so tests can dispatch directly.
struct ScriptRequest {
    QString method = QStringLiteral("GET");
    QString script;
    QByteArray rawQuery;
    QByteArray body;
    QByteArray contentType;
    QString bearerToken;
    QString clientAddress = QStringLiteral("127.0.0.1");
    bool acceptsGzip = false;
    std::vector<UploadedFile> files;
    std::vector<std::pair<QString, QString>> formFields; // text fields of a multipart post
    // The token's session as the HTTP layer found it when it admitted the request, moments
    // before: looked up again only when that look-up was not made or failed.
    bool sessionLookedUp = false;
    std::optional<Session> admittedSession;
    // Where a long answer may start to go out while its rows are still read (none: it is sent
    // once the script has returned).
    EarlyAnswer *early = nullptr;
};

class HttpServer;
struct HttpRequest;
struct HttpReply;
struct Admission;

// The web service: HTTPS on one address and port, a worker pool with one database connection
// per worker, the scripts under /orvelacloudus/, the photo tree and the update store. It keeps
// nothing another instance needs: sessions are in the database (remembered here for seconds
// only), photos and the update store are folders.
class ServiceServer
{
public:
    ServiceServer(ServiceSettings settings, ScriptRegistry scripts);
    ~ServiceServer();
    ServiceServer(const ServiceServer &) = delete;
    ServiceServer &operator=(const ServiceServer &) = delete;

    // Binds and starts serving on a thread of its own; false with the reason when it cannot.
    bool start(QString *error);
    void stop();
    // Serves on the calling thread until stop() (the service program's main loop).
    bool run(QString *error);
    int port() const { return m_port; }

    Answer dispatch(const ScriptRequest &request);

    const ServiceSettings &settings() const { return m_settings; }
    Throttle &throttle() { return m_throttle; }

private:
    bool bind(QString *error);
    HttpReply handle(HttpRequest &request);
    Admission admit(const HttpRequest &head);
    HttpReply handleScript(const HttpRequest &req, const QString &script);

    ServiceSettings m_settings;
    ScriptRegistry m_scripts;
    SessionStore m_sessions;
    Throttle m_throttle;
    std::unique_ptr<HttpServer> m_http;
    bool m_background = false;
    int m_port = 0;
};

} // namespace orvela::service
