// The HTTP layer on its own: many kept-alive clients asking for large answers at once, with the
// memory for unsent answers nearly exhausted, are all answered in full; and clients of one group
// that read nothing are held to its share, in memory or in answer files, without holding the
// answers of another.
#include "HttpServer.h"
#include "AnswerFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orvela::service;

namespace
{

class HttpServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_certificate = m_temp.filePath(QStringLiteral("server.crt"));
        m_key = m_temp.filePath(QStringLiteral("server.key"));
        const int made = QProcess::execute(QStringLiteral("openssl"),
                                           {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                            "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                            "subjectAltName=IP:127.0.0.1", "-keyout", m_key, "-out", m_certificate});
        ASSERT_EQ(made, 0) << "openssl could not make a certificate";
    }

    HttpServerOptions options(int threads, std::int64_t maxUnsentBytes) const
    {
        HttpServerOptions o;
        o.certificateFile = m_certificate;
        o.privateKeyFile = m_key;
        o.threads = threads;
        o.maxUnsentBytes = maxUnsentBytes;
        return o;
    }

    std::unique_ptr<httplib::SSLClient> client(int port) const
    {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        c->set_ca_cert_path(m_certificate.toStdString().c_str());
        c->enable_server_certificate_verification(true);
        c->set_keep_alive(true);
        c->set_read_timeout(20, 0);
        return c;
    }

    QTemporaryDir m_temp;
    QString m_certificate;
    QString m_key;
};

TEST_F(HttpServerTest, EveryClientGetsItsWholeLargeAnswerWhileUnsentAnswersAreHeldToTheirLimit)
{
    // Each answer alone is over the limit, so every request but one at a time has to wait for the
    // answers before it to be sent; a wait that is never resumed, or memory never given back,
    // leaves clients without an answer.
    constexpr int kAnswerBytes = 1024 * 1024;
    constexpr int kClients = 24;
    constexpr int kRequestsEach = 4;
    HttpServer server(options(2, 1), [](HttpRequest &request) {
        HttpReply reply;
        reply.body = QByteArray(kAnswerBytes, 'a' + char(request.target.size() % 26));
        return reply;
    });
    QString error;
    ASSERT_TRUE(server.bind(&error)) << error.toStdString();
    server.start();

    std::atomic<int> complete{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            auto http = client(server.port());
            for (int i = 0; i < kRequestsEach; ++i) {
                const std::string target = "/x/" + std::string(std::size_t(c + i), 'q');
                const auto r = http->Get(target);
                if (r && r->status == 200 && r->body == std::string(kAnswerBytes, char('a' + target.size() % 26)))
                    ++complete;
            }
        });
    }
    for (auto &t : clients)
        t.join();
    EXPECT_EQ(complete, kClients * kRequestsEach);

    // Everything sent: the limit is free again for the next client.
    const auto after = client(server.port())->Get("/x/");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body.size(), std::size_t(kAnswerBytes));
    server.stop();
}

// A TLS client that sends one request and then reads nothing, so its answer stays unsent.
class SilentReader
{
public:
    SilentReader(int port, const std::string &request)
    {
        m_context = SSL_CTX_new(TLS_client_method());
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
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
    ~SilentReader()
    {
        if (m_ssl)
            SSL_free(m_ssl);
        if (m_socket >= 0)
            ::close(m_socket);
        if (m_context)
            SSL_CTX_free(m_context);
    }
    SilentReader(const SilentReader &) = delete;
    SilentReader &operator=(const SilentReader &) = delete;

    bool sent = false;

private:
    SSL_CTX *m_context = nullptr;
    SSL *m_ssl = nullptr;
    int m_socket = -1;
};

TEST_F(HttpServerTest, SlowReadersOfOneGroupAreHeldToItsShareButDoNotHoldTheAnswersOfAnother)
{
    // Answers larger than what the sockets of a reader that reads nothing can take in, held in
    // memory or in a file made for the answer (a list too long to hold): either way the readers of
    // one group that read nothing have at most their group's share made for them, and another
    // group's clients are answered meanwhile.
    constexpr int kAnswerBytes = 32 * 1024 * 1024;
    constexpr int kSilentReaders = 8;
    constexpr int kThreads = 2;
    for (const bool inFile : {false, true}) {
        HttpServerOptions o = options(kThreads, 64 * 1024 * 1024);
        o.maxUnsentBytesPerGroup = 16 * 1024 * 1024;
        o.admit = [limit = o.maxBodyBytes](const HttpRequest &head) {
            return Admission{limit, std::nullopt, head.header("X-Church")};
        };
        std::atomic<int> slowAnswersMade{0};
        HttpServer server(o, [&](HttpRequest &request) {
            if (request.header("X-Church") == "slow_0001")
                ++slowAnswersMade;
            HttpReply reply;
            if (!inFile) {
                reply.body = QByteArray(kAnswerBytes, 'z');
                return reply;
            }
            AnswerFile file(false);
            file.write(QByteArray(kAnswerBytes, 'z'));
            file.finish();
            reply.fileLength = file.size();
            reply.fileDescriptor = file.takeDescriptor();
            reply.fileMadeForAnswer = true;
            return reply;
        });
        QString error;
        ASSERT_TRUE(server.bind(&error)) << error.toStdString();
        server.start();

        std::vector<std::unique_ptr<SilentReader>> silent;
        for (int i = 0; i < kSilentReaders; ++i) {
            silent.push_back(std::make_unique<SilentReader>(
                server.port(), "GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Church: slow_0001\r\n\r\n"));
            ASSERT_TRUE(silent.back()->sent) << i;
        }
        // Another church's client gets its answer while the slow readers still hold theirs.
        for (int i = 0; i < 3; ++i) {
            auto c = client(server.port());
            const auto r = c->Get("/big", httplib::Headers{{"X-Church", "other_0002"}});
            ASSERT_TRUE(r) << "request " << i << ": " << httplib::to_string(r.error());
            EXPECT_EQ(r->body.size(), std::size_t(kAnswerBytes)) << inFile;
        }
        // One answer each thread may have begun before the first was counted; the rest wait.
        EXPECT_LE(slowAnswersMade, kThreads) << inFile;
        server.stop();
    }
}

} // namespace
