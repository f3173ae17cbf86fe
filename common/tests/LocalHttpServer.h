#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib
{
class Server;
}

namespace orvela::common::testing
{

// What the local server saw of the last request.
struct SeenRequest {
    QByteArray target;
    QByteArray authorization;
    QByteArray userAgent;
    // The file part of a multipart form post (the last one when there are several).
    QByteArray fileField;
    QByteArray fileName;
    QByteArray fileContent;
    int fileParts = 0;
};

// A small HTTP or HTTPS server on a free loopback port answering every GET and POST with a fixed status,
// content type and body, and remembering the last request. For what the real service cannot
// show: error pages, bodies of a chosen size, a second host.
class LocalHttpServer
{
public:
    // Plain HTTP; or HTTPS with the given certificate and key files.
    LocalHttpServer();
    LocalHttpServer(const QString &certificateFile, const QString &keyFile);
    ~LocalHttpServer();

    void answer(int status, const QByteArray &body, const QByteArray &contentType = "text/html; charset=UTF-8");
    // Holds every answer back this long (for time-outs).
    void delayAnswers(int milliseconds);
    int port() const { return m_port; }
    QString base() const;
    SeenRequest lastRequest() const;
    int requestCount() const;

private:
    void start();

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_tls = false;
    mutable std::mutex m_mutex;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_contentType;
    SeenRequest m_last;
    int m_requests = 0;
    int m_delayMs = 0;
};

} // namespace orvela::common::testing
