/*
 * Runs an httplib server on a thread of its own while the test sets the answer and inspects the
 * last request from another. Both constructors end in start(), which registers one handler for GET
 * and POST, binds a port and returns once the server listens. The handler and the test share the
 * answer, the last request and the counter under m_mutex.
 */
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
    const auto handle = [this](const httplib::Request &request, httplib::Response &response) {
        // The delay is copied out so that the sleep happens without the lock; otherwise answer()
        // or lastRequest() would block for as long as an answer is held back.
        int delay = 0;
        {
            std::lock_guard lock(m_mutex);
            // Clears the previous request, since fileParts is counted up and the file fields are
            // set only when a file part is present.
            m_last = {};
            m_last.target = QByteArray::fromStdString(request.target);
            m_last.authorization = QByteArray::fromStdString(request.get_header_value("Authorization"));
            m_last.userAgent = QByteArray::fromStdString(request.get_header_value("User-Agent"));
            for (const auto &[field, part] : request.files) {
                // Ordinary form fields come without a file name and are not counted as files.
                if (part.filename.empty())
                    continue;
                m_last.fileField = QByteArray::fromStdString(field);
                m_last.fileName = QByteArray::fromStdString(part.filename);
                m_last.fileContent = QByteArray::fromStdString(part.content);
                ++m_last.fileParts;
            }
            ++m_requests;
            delay = m_delayMs;
        }
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // The answer is read after the delay, so a call to answer() during the wait still takes
        // effect.
        std::lock_guard lock(m_mutex);
        response.status = m_status;
        response.set_content(m_body.toStdString(), m_contentType.toStdString());
    };
    m_server->Get(".*", handle);
    m_server->Post(".*", handle);
    // Binding before the thread starts makes the port known by the time the constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only ends a server that already listens, so wait until it does.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer()
{
    // stop() must come first, as it makes listen_after_bind return; join() would otherwise wait
    // forever. The thread has to be joined before it is destroyed, or the program terminates.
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

void LocalHttpServer::delayAnswers(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = milliseconds;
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
