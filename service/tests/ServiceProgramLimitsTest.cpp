// What clients can make the service program hold: the memory of request bodies it would refuse
// anyway, of whole-church lists asked for at once, and its open descriptors, measured on the
// program as a process of its own; and what a limit of the process on file sizes does to an upload
// and to a list written to a temporary file (sent while it is made).
#include "MemberGenerator.h"
#include "RawTlsClient.h"
#include "ServiceProcess.h"
#include "ServiceTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orvela::service;
using namespace orvela::service::testing;
using orvela::service::bench::ServiceProcess;
using orvela::service::bench::statusKilobytes;
using orvela::service::testing::RawTlsClient;
using orvela::service::testing::unchunkedBody;

namespace
{

class ServiceProgramLimitsTest : public ServiceSuite<ServiceProgramLimitsTest>
{
public:
    static constexpr const char *kDatabase = "service_program_limits";

protected:
    static std::unique_ptr<ServiceProcess> startProgram(const QString &extraSettings = {}, int openFiles = 0)
    {
        auto program = std::make_unique<ServiceProcess>(QStringLiteral(ORVELA_SERVICE_PROGRAM),
                                                        fixture->database().serviceSettings(), 4);
        program->setExtraSettings(extraSettings);
        program->setOpenFileLimit(openFiles);
        QString error;
        if (!program->start(&error)) {
            ADD_FAILURE() << error.toStdString();
            return nullptr;
        }
        return program;
    }

    static std::unique_ptr<httplib::SSLClient> client(const ServiceProcess &program)
    {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", program.port());
        c->set_ca_cert_path(program.certificateFile().toStdString().c_str());
        c->enable_server_certificate_verification(true);
        c->set_read_timeout(60, 0);
        c->set_write_timeout(60, 0);
        return c;
    }

    // Processor time the process has used so far, user and system, in seconds.
    static double processorSeconds(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        // The fields after the command name, which is in parentheses and may hold spaces.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return -1;
        return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
    }

    // The whole church's members by the field search without a criterion, as the member list asks.
    static httplib::Result wholeChurch(const ServiceProcess &program, const QString &token,
                                       const char *acceptEncoding = "gzip")
    {
        return client(program)->Get(
            "/orvelacloudus/SearchPersonField.php?churchcode=demo_7351&keyword=&gbcode=99",
            httplib::Headers{{"Authorization", "Bearer " + token.toStdString()}, {"Accept-Encoding", acceptEncoding}});
    }

    static int rowsIn(const std::string &body)
    {
        int rows = 0;
        for (std::size_t at = body.find("<row>"); at != std::string::npos; at = body.find("<row>", at + 5))
            ++rows;
        return rows;
    }

    // A plain TCP connection to the program that never says anything; -1 when it cannot be made.
    static int silentConnection(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return -1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // A post of `length` bytes sent as it is made, so the client itself holds almost nothing.
    static Reply postStreamed(const ServiceProcess &program, const std::string &path, std::size_t length,
                              const QString &token = {})
    {
        httplib::Headers headers;
        if (!token.isEmpty())
            headers.emplace("Authorization", "Bearer " + token.toStdString());
        static const std::string chunk(64 * 1024, 'x');
        const auto result = client(program)->Post(
            path, headers, length,
            [&](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                return sink.write(chunk.data(), std::min(chunk.size(), length - offset));
            },
            "application/x-www-form-urlencoded");
        Reply r;
        if (result) {
            r.status = result->status;
            r.body = QString::fromStdString(result->body);
        }
        return r;
    }
};

TEST_F(ServiceProgramLimitsTest, LargeBodiesAreRefusedFromTheirHeaderWithoutBeingHeld)
{
    const auto program = startProgram();
    ASSERT_TRUE(program);
    const qint64 before = statusKilobytes(program->processId(), "VmHWM:");
    ASSERT_GT(before, 0);

    // Unauthenticated posts of 6.2 MB each, all at once, to a script that does not exist, to a
    // form script, and to the upload without a session.
    constexpr int kClients = 48;
    constexpr std::size_t kBodyBytes = 6200 * 1000;
    const std::string paths[] = {"/orvelacloudus/nosuchscript.php", "/orvelacloudus/PersonInfoUpdate.php",
                                 "/orvelacloudus/upload.php"};
    std::vector<Reply> replies(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] { replies[c] = postStreamed(*program, paths[c % 3], kBodyBytes); });
    for (auto &t : clients)
        t.join();
    for (int c = 0; c < kClients; ++c) {
        const bool upload = c % 3 == 2;
        EXPECT_EQ(replies[c].status, upload ? 401 : 413) << paths[c % 3];
        EXPECT_EQ(replies[c].body, upload ? "ERROR AUTH" : "ERROR TOO_LARGE") << paths[c % 3];
    }
    const qint64 growthKb = statusKilobytes(program->processId(), "VmHWM:") - before;
    EXPECT_LT(growthKb, 64 * 1024) << "the service's peak memory grew by " << growthKb / 1024 << " MB";

    // The program still serves.
    const auto after = client(*program)->Get("/orvelacloudus/person/noimage.jpg");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST_F(ServiceProgramLimitsTest, WholeChurchListsAskedForAtOnceTakeAFewMegabytesEach)
{
    // 16 workers, as the service runs by default, each building a list of 20,000 members at once.
    // Held whole (the client library's copy of the rows, the text, its gzipped copy) they took the
    // program's peak 420 MB higher; read as they arrive and written to a temporary file, 25 MB.
    constexpr int kWorkers = 16;
    ASSERT_TRUE(orvela::service::bench::addMembers(fixture->database().connection(), QStringLiteral("demo_7351"), 20000,
                                                   100000));
    const int members = adminCount("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'");
    ServiceProcess program(QStringLiteral(ORVELA_SERVICE_PROGRAM), fixture->database().serviceSettings(), kWorkers);
    QString error;
    ASSERT_TRUE(program.start(&error)) << error.toStdString();
    const QString token = tokenOf("demo1");
    ASSERT_FALSE(token.isEmpty());
    const qint64 before = statusKilobytes(program.processId(), "VmHWM:");
    ASSERT_GT(before, 0);

    struct Received {
        int status = 0;
        int rows = 0;
        bool whole = false;
        std::string encoding;
    };
    std::vector<Received> received(kWorkers);
    std::vector<std::thread> clients;
    for (int c = 0; c < kWorkers; ++c) {
        clients.emplace_back([&, c] {
            // Half take gzip, half the plain text.
            const auto r = wholeChurch(program, token, c % 2 ? "identity" : "gzip");
            if (!r)
                return;
            received[c] = {r->status, rowsIn(r->body), r->body.ends_with("</row></result>"),
                           r->get_header_value("Content-Encoding")};
        });
    }
    for (auto &t : clients)
        t.join();
    const qint64 growthKb = statusKilobytes(program.processId(), "VmHWM:") - before;
    for (int c = 0; c < kWorkers; ++c) {
        EXPECT_EQ(received[c].status, 200) << c;
        EXPECT_EQ(received[c].rows, members) << c;
        EXPECT_TRUE(received[c].whole) << c;
        EXPECT_EQ(received[c].encoding, c % 2 ? "" : "gzip") << c;
    }
    EXPECT_LT(growthKb, 64 * 1024) << "the service's peak memory grew by " << growthKb / 1024 << " MB";
}

TEST_F(ServiceProgramLimitsTest, ListCutByTheFileSizeLimitIsNeverTakenForWholeAndItsWorkerServesOn)
{
    // One worker, so the requests after the failed list run on the connection it was read on, and
    // only once the list's script is done. Enough members that the list is far larger than what
    // the sockets of a client that reads nothing take in, gzipped too: the rest must wait in the
    // temporary file, which cannot grow past 64 KB.
    // (A gzipped list of 20,000 members, 1.9 MB, still fitted in the service's socket whole.)
    ASSERT_TRUE(orvela::service::bench::addMembers(fixture->database().connection(), QStringLiteral("demo_7351"), 40000,
                                                   200000));
    const QString token = tokenOf("demo1");
    const struct {
        const char *what;
        qint64 fileSizeLimit;
        QByteArray temporaryFolder; // empty: the usual one
        const char *encoding;
        bool startsBeforeFailing;
    } cases[] = {
        {"file full, plain", 64 * 1024, {}, "identity", true},
        {"file full, gzipped", 64 * 1024, {}, "gzip", true},
        // No file can be made: the list fails before anything of it was sent.
        {"no temporary folder", 0, "/nonexistent-orvela-temp", "gzip", false},
    };
    for (const auto &c : cases) {
        ServiceProcess program(QStringLiteral(ORVELA_SERVICE_PROGRAM), fixture->database().serviceSettings(), 1);
        program.setFileSizeLimit(c.fileSizeLimit);
        const QByteArray temporaryFolder = qgetenv("TMPDIR");
        if (!c.temporaryFolder.isEmpty())
            qputenv("TMPDIR", c.temporaryFolder);
        QString error;
        const bool started = program.start(&error);
        if (temporaryFolder.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporaryFolder);
        ASSERT_TRUE(started) << error.toStdString();

        // A client that reads the answer's header and then nothing until the worker has moved on.
        RawTlsClient list(
            program.port(),
            "GET /orvelacloudus/SearchPersonField.php?churchcode=demo_7351&keyword=&gbcode=99 HTTP/1.1\r\n"
            "Host: 127.0.0.1\r\nAuthorization: Bearer " +
                token.toStdString() + "\r\nAccept-Encoding: " + c.encoding + "\r\nConnection: close\r\n\r\n",
            32 * 1024);
        ASSERT_TRUE(list.sent) << c.what;
        ASSERT_TRUE(list.readHeader()) << c.what;
        const auto one =
            client(program)->Get("/orvelacloudus/SearchPersonNumber.php?churchcode=demo_7351&personcode=200000",
                                 httplib::Headers{{"Authorization", "Bearer " + token.toStdString()}});
        ASSERT_TRUE(one) << c.what;
        EXPECT_EQ(one->status, 200) << c.what;
        EXPECT_EQ(rowsIn(one->body), 1) << c.what;

        list.readToEnd();
        if (c.startsBeforeFailing) {
            // Begun as a whole list, ended without its last chunk: no client can take it for whole.
            EXPECT_EQ(list.received.substr(0, 15), "HTTP/1.1 200 OK") << c.what;
            bool ended = true;
            unchunkedBody(list.received, &ended);
            EXPECT_FALSE(ended) << c.what << ": " << list.received.size() << " bytes received";
        } else {
            EXPECT_EQ(list.received.substr(0, 12), "HTTP/1.1 500") << c.what;
            EXPECT_TRUE(list.received.ends_with("\r\n\r\nERROR DB")) << c.what;
        }
        EXPECT_TRUE(program.running()) << c.what << ": " << list.received.size() << " bytes received";
    }
}

TEST_F(ServiceProgramLimitsTest, OversizedPhotoOfASignedInUserGetsATextNotAReset)
{
    const auto program = startProgram();
    ASSERT_TRUE(program);
    const QString token = tokenOf("demo1");
    ASSERT_FALSE(token.isEmpty());
    const Reply r = postStreamed(*program, "/orvelacloudus/upload.php", 7 * 1024 * 1024, token);
    EXPECT_EQ(r.status, 413);
    EXPECT_EQ(r.body, "ERROR TOO_LARGE");
}

TEST_F(ServiceProgramLimitsTest, ConnectionsBeyondTheDescriptorLimitNeitherSpinNorKeepClientsOut)
{
    constexpr int kOpenFiles = 256;
    constexpr int kSilentClients = 400;
    const auto program = startProgram({}, kOpenFiles);
    ASSERT_TRUE(program);
    // This side holds the silent connections too.
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_cur < 2 * kSilentClients && own.rlim_max >= 2 * kSilentClients) {
        own.rlim_cur = 2 * kSilentClients;
        ::setrlimit(RLIMIT_NOFILE, &own);
    }
    std::vector<int> silent;
    for (int i = 0; i < kSilentClients; ++i) {
        const int fd = silentConnection(program->port());
        ASSERT_GE(fd, 0) << "connection " << i;
        silent.push_back(fd);
    }
    const double processorBefore = processorSeconds(program->processId());

    // Clients that do speak are served while the silent ones stay connected, each on a new connection.
    for (int i = 0; i < 5; ++i) {
        auto c = client(*program);
        c->set_connection_timeout(10, 0);
        c->set_read_timeout(10, 0);
        const auto r = c->Get("/orvelacloudus/person/noimage.jpg");
        ASSERT_TRUE(r) << "request " << i << ": " << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 200);
    }
    QThread::msleep(1000);
    // Waiting for descriptors costs next to nothing: no accept loop going round at full speed.
    EXPECT_LT(processorSeconds(program->processId()) - processorBefore, 0.5);
    for (const int fd : silent)
        ::close(fd);
}

TEST_F(ServiceProgramLimitsTest, UploadBeyondTheFileSizeLimitFailsAloneAndLeavesNoTemporaryFile)
{
    ServiceProcess program(QStringLiteral(ORVELA_SERVICE_PROGRAM), fixture->database().serviceSettings(), 4);
    program.setFileSizeLimit(64 * 1024);
    // What an upload cut off by the end of an earlier process left behind, and one still being
    // written by another instance sharing the folder.
    const QString folder = program.photoRoot() + "/demo_7351";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : {"/.upload-stale1", "/.upload-young1"}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("part");
        file.flush();
        if (QByteArray(name).contains("stale"))
            ASSERT_TRUE(
                file.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime));
    }
    QString error;
    ASSERT_TRUE(program.start(&error)) << error.toStdString();
    EXPECT_EQ(QDir(folder).entryList({".upload-*"}, QDir::Files | QDir::Hidden), QStringList{".upload-young1"});
    QFile::remove(folder + "/.upload-young1");

    const QString number = scalar("SELECT MIN(PER_NUM) FROM Person WHERE churchcode = 'demo_7351'").toString();
    const std::string photo = jpegPicture('p', 200 * 1024).toStdString();
    httplib::MultipartFormDataItems parts{
        {"userfile", photo, "demo_7351_face" + number.toStdString() + ".jpg", "image/jpeg"}};
    const auto r =
        client(program)->Post("/orvelacloudus/upload.php?churchcode=demo_7351",
                              httplib::Headers{{"Authorization", "Bearer " + tokenOf("demo1").toStdString()}}, parts);
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 500);
    EXPECT_EQ(r->body, "ERROR DB");
    EXPECT_TRUE(program.running());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    const auto after = client(program)->Get("/orvelacloudus/person/noimage.jpg");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

} // namespace
