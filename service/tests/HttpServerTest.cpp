// The HTTP layer on its own: many kept-alive clients asking for large answers at once, with the
// memory for unsent answers nearly exhausted, are all answered in full; and clients of one group
// that read nothing are held to its share, in memory or in answer files, without holding the
// answers of another.
#include "HttpServer.h"
#include "AnswerFile.h"
#include "HttpTransport.h"
#include "RawTlsClient.h"

#include <QProcess>
#include <QSslCertificate>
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
using orvela::service::testing::RawTlsClient;
using orvela::service::testing::unchunkedBody;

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

// Starts an answer file as the service starts a script's long list: the first bytes written start
// the answer, and each piece goes out as far as the client has room for it.
class StartsEarly : public AnswerFileWatcher
{
public:
    explicit StartsEarly(EarlyAnswer *early) : m_early(early) {}

    qint64 grew(const AnswerFile &file, QByteArrayView fresh) noexcept override
    {
        if (!m_early)
            return 0;
        if (!m_started) {
            HttpReply head;
            head.contentType = "text/xml; charset=UTF-8";
            m_started = m_early->start(head, file.descriptor());
            if (!m_started) {
                m_early = nullptr;
                return 0;
            }
        }
        return m_early->grown(file.size() - fresh.size(), std::string_view(fresh.data(), std::size_t(fresh.size())));
    }

private:
    EarlyAnswer *m_early;
    bool m_started = false;
};

// An answer of `pieces` pieces written to a file as it is made, started early where the request
// takes that. With breakOff the making fails halfway, and the handler answers an error instead.
HttpReply answerMadeInPieces(HttpRequest &request, const QByteArray &piece, int pieces, bool breakOff = false)
{
    StartsEarly starter(request.early);
    const WatchAnswerFiles watch(&starter);
    AnswerFile file(false);
    for (int i = 0; i < pieces; ++i) {
        if (breakOff && i == pieces / 2) {
            HttpReply failed;
            failed.status = 500;
            failed.body = "ERROR DB";
            return failed;
        }
        file.write(piece);
    }
    file.finish();
    HttpReply reply;
    reply.fileLength = file.size();
    reply.fileDescriptor = file.takeDescriptor();
    reply.fileMadeForAnswer = true;
    return reply;
}

TEST_F(HttpServerTest, AnAnswerStartedWhileItIsMadeArrivesWholeOrVisiblyUnfinished)
{
    // Rows of a list, a few megabytes of them: far more than the socket takes before the client
    // reads, so most of the answer waits in its file and goes out after the handler returned.
    const QByteArray piece = QByteArray("<row><NAME>김교인</NAME><ADDRESS>1 Main St</ADDRESS></row>").repeated(1200);
    constexpr int kPieces = 48;
    const QByteArray whole = piece.repeated(kPieces);
    // One thread: a client that reads nothing must not hold it from the others.
    HttpServer server(options(1, 64 * 1024 * 1024), [&](HttpRequest &request) {
        if (request.path == "/small") {
            HttpReply reply;
            reply.body = "OK";
            return reply;
        }
        return answerMadeInPieces(request, piece, kPieces, request.path == "/broken");
    });
    QString error;
    ASSERT_TRUE(server.bind(&error)) << error.toStdString();
    server.start();

    orvela::common::TransportOptions transportOptions;
    transportOptions.caCertificates = QSslCertificate::fromPath(m_certificate);
    ASSERT_FALSE(transportOptions.caCertificates.isEmpty());
    orvela::common::HttpTransport transport(transportOptions);
    const QByteArray origin = "https://127.0.0.1:" + QByteArray::number(server.port());

    auto c = client(server.port());
    for (const bool broken : {false, true}) {
        const std::string path = broken ? "/broken" : "/list";
        // The test's own client: a list that broke off is a failed read, never a shorter list.
        const auto r = c->Get(path);
        if (broken) {
            EXPECT_FALSE(r) << "a cut answer was read as complete";
        } else {
            ASSERT_TRUE(r) << httplib::to_string(r.error());
            EXPECT_EQ(r->status, 200);
            EXPECT_EQ(r->get_header_value("Transfer-Encoding"), "chunked");
            EXPECT_FALSE(r->has_header("Content-Length"));
            EXPECT_TRUE(r->body == whole.toStdString());
        }
        // The membership client's own transport: the whole list, or nothing it could take for one.
        const QString text = transport.getEncoded(origin + QByteArray::fromStdString(path));
        if (broken)
            EXPECT_TRUE(text.isEmpty()) << "the transport took " << text.size() << " characters of a cut list";
        else
            EXPECT_TRUE(text == QString::fromUtf8(whole)) << "the transport read " << text.size() << " characters";
        // The service answers on after either.
        const auto small = c->Get("/small");
        ASSERT_TRUE(small) << broken;
        EXPECT_EQ(small->body, "OK");
        EXPECT_EQ(small->get_header_value("Content-Length"), "2");
    }

    // A client that reads nothing until the handler is done still gets every byte, and the
    // connection ends unfinished (no last chunk) when the answer broke off.
    for (const bool broken : {false, true}) {
        RawTlsClient raw(server.port(), std::string("GET ") + (broken ? "/broken" : "/list") +
                                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        ASSERT_TRUE(raw.sent);
        ASSERT_TRUE(raw.readHeader()) << broken;
        EXPECT_EQ(raw.received.substr(0, 15), "HTTP/1.1 200 OK");
        // The only thread finished the handler and answered another client meanwhile.
        const auto small = client(server.port())->Get("/small");
        ASSERT_TRUE(small) << broken;
        raw.readToEnd();
        bool ended = false;
        const std::string body = unchunkedBody(raw.received, &ended);
        EXPECT_EQ(ended, !broken);
        if (!broken)
            EXPECT_TRUE(body == whole.toStdString()) << body.size();
        else
            EXPECT_TRUE(whole.startsWith(QByteArray::fromStdString(body))) << body.size();
    }
    server.stop();
}

TEST_F(HttpServerTest, SlowReadersOfOneGroupAreHeldToItsShareButDoNotHoldTheAnswersOfAnother)
{
    // Answers larger than what the sockets of a reader that reads nothing can take in, held in
    // memory or in a file made for the answer (a list too long to hold): either way the readers of
    // one group that read nothing have at most their group's share made for them, and another
    // group's clients are answered meanwhile.
    constexpr int kAnswerBytes = 32 * 1024 * 1024;
    constexpr int kSilentReaders = 8;
    constexpr int kThreads = 2;
    enum class Held { InMemory, InFile, StartedWhileMade };
    for (const Held held : {Held::InMemory, Held::InFile, Held::StartedWhileMade}) {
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
            if (held == Held::InMemory) {
                reply.body = QByteArray(kAnswerBytes, 'z');
                return reply;
            }
            if (held == Held::StartedWhileMade)
                return answerMadeInPieces(request, QByteArray(1024 * 1024, 'z'), kAnswerBytes / (1024 * 1024));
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

        std::vector<std::unique_ptr<RawTlsClient>> silent;
        for (int i = 0; i < kSilentReaders; ++i) {
            silent.push_back(std::make_unique<RawTlsClient>(
                server.port(), "GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Church: slow_0001\r\n\r\n"));
            ASSERT_TRUE(silent.back()->sent) << i;
        }
        // Another church's client gets its answer while the slow readers still hold theirs.
        for (int i = 0; i < 3; ++i) {
            auto c = client(server.port());
            const auto r = c->Get("/big", httplib::Headers{{"X-Church", "other_0002"}});
            ASSERT_TRUE(r) << "request " << i << ": " << httplib::to_string(r.error());
            EXPECT_EQ(r->body.size(), std::size_t(kAnswerBytes)) << int(held);
        }
        // One answer each thread may have begun before the first was counted; the rest wait.
        EXPECT_LE(slowAnswersMade, kThreads) << int(held);
        server.stop();
    }
}

} // namespace
