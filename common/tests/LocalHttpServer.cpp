#include "LocalHttpServer.h"

#include <chrono>
#include <httplib.h>

namespace orvela::common::testing
{

LocalHttpServer::LocalHttpServer() : m_server(std::make_unique<httplib::Server>())
{
    start();
}

LocalHttpServer::LocalHttpServer(const QString &certificateFile, const QString &keyFile)
    : m_server(
          std::make_unique<httplib::SSLServer>(certificateFile.toStdString().c_str(), keyFile.toStdString().c_str())),
      m_tls(true)
{
    start();
}

void LocalHttpServer::start()
{
    m_server->Get(".*", [this](const httplib::Request &request, httplib::Response &response) {
        std::lock_guard lock(m_mutex);
        m_last.target = QByteArray::fromStdString(request.target);
        m_last.authorization = QByteArray::fromStdString(request.get_header_value("Authorization"));
        m_last.userAgent = QByteArray::fromStdString(request.get_header_value("User-Agent"));
        ++m_requests;
        response.status = m_status;
        response.set_content(m_body.toStdString(), m_contentType.toStdString());
    });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only ends a server that already listens, so wait until it does.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer()
{
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void LocalHttpServer::answer(int status, const QByteArray &body, const QByteArray &contentType)
{
    std::lock_guard lock(m_mutex);
    m_status = status;
    m_body = body;
    m_contentType = contentType;
}

QString LocalHttpServer::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? "https" : "http").arg(m_port);
}

SeenRequest LocalHttpServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_last;
}

int LocalHttpServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

} // namespace orvela::common::testing
