// The HTTP layer on its own: many kept-alive clients asking for large answers at once, with the
// memory for unsent answers nearly exhausted, are all answered in full.
#include "HttpServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>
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

} // namespace
