#pragma once

// A TLS client on a bare socket that sends one request and reads only when told to, so a test can
// leave an answer unread for as long as it needs and then see exactly how it ended.
#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace orvela::service::testing
{

class RawTlsClient
{
public:
    // receiveBufferBytes: the socket's receive buffer (0: the system's), which bounds what the
    // server can hand over before the client reads.
    RawTlsClient(int port, const std::string &request, int receiveBufferBytes = 0)
    {
        m_context = SSL_CTX_new(TLS_client_method());
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_socket >= 0 && receiveBufferBytes > 0)
            ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (!m_context || m_socket < 0 || ::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address))
            return;
        m_ssl = SSL_new(m_context);
        SSL_set_fd(m_ssl, m_socket);
        sent = SSL_connect(m_ssl) == 1 && SSL_write(m_ssl, request.data(), int(request.size())) == int(request.size());
    }
    ~RawTlsClient()
    {
        if (m_ssl)
            SSL_free(m_ssl);
        if (m_socket >= 0)
            ::close(m_socket);
        if (m_context)
            SSL_CTX_free(m_context);
    }
    RawTlsClient(const RawTlsClient &) = delete;
    RawTlsClient &operator=(const RawTlsClient &) = delete;

    // Reads until the answer's header has arrived (and whatever came with it); false when the
    // connection ended first.
    bool readHeader()
    {
        while (received.find("\r\n\r\n") == std::string::npos)
            if (!readSome())
                return false;
        return true;
    }

    // Reads until the server ends the connection, cleanly or not.
    void readToEnd()
    {
        while (readSome()) {
        }
    }

    bool sent = false;
    std::string received; // everything read so far, header and body as they came

private:
    bool readSome()
    {
        char buffer[16 * 1024];
        const int n = m_ssl ? SSL_read(m_ssl, buffer, int(sizeof buffer)) : 0;
        if (n <= 0)
            return false;
        received.append(buffer, std::size_t(n));
        return true;
    }

    SSL_CTX *m_context = nullptr;
    SSL *m_ssl = nullptr;
    int m_socket = -1;
};

// The body of a chunked answer as far as it arrived; `whole` tells whether its last chunk came.
inline std::string unchunkedBody(const std::string &answer, bool *whole)
{
    *whole = false;
    std::string body;
    std::size_t at = answer.find("\r\n\r\n");
    if (at == std::string::npos)
        return body;
    at += 4;
    while (at < answer.size()) {
        const std::size_t lineEnd = answer.find("\r\n", at);
        if (lineEnd == std::string::npos)
            break;
        const std::size_t size = std::stoul(answer.substr(at, lineEnd - at), nullptr, 16);
        if (size == 0) {
            *whole = answer.compare(lineEnd, 4, "\r\n\r\n") == 0;
            break;
        }
        body += answer.substr(lineEnd + 2, size);
        if (lineEnd + 2 + size + 2 > answer.size())
            break;
        at = lineEnd + 2 + size + 2;
    }
    return body;
}

} // namespace orvela::service::testing
