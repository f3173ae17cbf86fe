// The transport against small local servers: bodies whatever the status, what goes on the wire,
// where the session token goes, and certificate checks.
#include "HttpTransport.h"
#include "LocalHttpServer.h"
#include "RowDocument.h"
#include "RowDocumentError.h"
#include "ServiceSession.h"

#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela::common;
using orvela::common::testing::LocalHttpServer;

namespace
{

// One canned server answer; the parameterised test below runs once for each.
struct StatusCase {
    int status;
    QByteArray body;
};

class ErrorPageTest : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(ErrorPageTest, BodyIsReturnedAndFailsAsARowDocument)
{
    LocalHttpServer server;
    server.answer(GetParam().status, GetParam().body);
    // The status is not visible to the caller of HttpGetText, so an error page arrives as ordinary
    // text and has to be caught when it is loaded as a row document.
    const QString answer = HttpGetText(server.base() + "orvelacloudus/SearchPart.php?personcode=1");
    EXPECT_EQ(answer.toUtf8(), GetParam().body);
    RowDocument doc;
    try {
        doc.load(answer);
        // Reached only when load() accepts the page. The kind is checked too, so that an error
        // page can be told from other faults of a row document.
        FAIL() << "an error page loaded as a row document";
    } catch (const RowDocumentError &error) {
        EXPECT_EQ(error.kind(), RowDocumentError::Kind::NotXml) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorPageTest,
    ::testing::Values(
        StatusCase{
            404,
            "<!DOCTYPE html><html><head><title>404 Not Found</title></head><body><h1>Not Found</h1><hr></body></html>"},
        StatusCase{500, "<html><body>Internal Server Error<br></body></html>"}, StatusCase{403, "ERROR DENIED"}));

class BodySizeTest : public ::testing::TestWithParam<int>
{
};

TEST_P(BodySizeTest, TheWholeBodyIsRead)
{
    LocalHttpServer server;
    QByteArray body(GetParam(), 'x');
    // A Korean character across the 1024-byte boundary must come out whole.
    if (body.size() >= 1026)
        body.replace(1022, 3, "가");
    server.answer(200, body, "text/plain; charset=UTF-8");
    // Converting back to UTF-8 exposes a split character, since it would have been decoded to
    // replacement characters and no longer match.
    EXPECT_EQ(HttpGetText(server.base() + "x.php").toUtf8(), body);
}

// 20 MB: a whole church's row document, which travels compressed at a ratio far above what a
// decompression-bomb guard expects of ordinary pages.
INSTANTIATE_TEST_SUITE_P(Sizes, BodySizeTest, ::testing::Values(1, 1023, 1024, 1025, 2048, 70000, 20 * 1024 * 1024));

TEST(HttpTransportTest, SendsTheEncodedAddressWithTheAgentText)
{
    LocalHttpServer server;
    server.answer(200, "OK", "text/plain");
    HttpGetText(server.base() + "orvelacloudus/S.php?personname=김&v=50%&w=a+b");
    const auto seen = server.lastRequest();
    // The Korean character becomes its three UTF-8 bytes EA B9 80 and "%" becomes "%25", while "+"
    // stays because it stands behind the "?". "&" and "=" keep separating the parameters.
    EXPECT_EQ(seen.target, QByteArray("/orvelacloudus/S.php?personname=%EA%B9%80&v=50%25&w=a+b"));
    EXPECT_EQ(seen.userAgent, QByteArray("Mozila/5.0"));
}

TEST(HttpTransportTest, NothingListeningGivesAnEmptyText)
{
    // A server that has just been destroyed leaves a port number on which nothing listens, so the
    // connection is refused at once instead of running into a time-out.
    int port = 0;
    {
        LocalHttpServer closed;
        port = closed.port();
    }
    EXPECT_EQ(HttpGetText(QStringLiteral("http://127.0.0.1:%1/x.php").arg(port)), QString());
    // Text that is no address is treated like a failed connection: an empty result and no
    // exception.
    EXPECT_EQ(HttpGetText("no address at all"), QString());
}

TEST(HttpTransportTest, TheTokenGoesToTheServiceHostOnly)
{
    LocalHttpServer service;
    LocalHttpServer elsewhere;
    service.answer(200, "OK", "text/plain");
    elsewhere.answer(200, "OK", "text/plain");
    // The session is static and outlives the test; clear() at the end keeps its token out of later
    // tests.
    ServiceSession::setServiceBase(QUrl(service.base() + "orvelacloudus/"));
    ServiceSession::setToken("session-token");

    HttpTransport transport;
    transport.getText(service.base() + "orvelacloudus/getCodeList.php?churchcode=demo_7351");
    transport.getText(elsewhere.base() + "orvelacloudus/getCodeList.php?churchcode=demo_7351");
    HttpGetText(QStringLiteral("http://localhost:%1/x.php").arg(service.port()));
    // The server remembers just one request, so this copy is taken before the next call replaces
    // it.
    const auto atLocalhostName = service.lastRequest();
    EXPECT_EQ(elsewhere.lastRequest().authorization, QByteArray());
    EXPECT_EQ(atLocalhostName.authorization, QByteArray()) << "another host name is another origin";
    // The path lies outside the service base's folder and the token is still sent: host and port
    // decide, not the path.
    transport.getText(service.base() + "x.php");
    EXPECT_EQ(service.lastRequest().authorization, QByteArray("Bearer session-token"));
    ServiceSession::clear();
}

TEST(HttpTransportUploadTest, OneFilePartGoesWithTheTokenToTheServiceOnly)
{
    LocalHttpServer service;
    LocalHttpServer elsewhere;
    service.answer(200, "OK", "text/plain");
    elsewhere.answer(200, "OK", "text/plain");
    ServiceSession::setServiceBase(QUrl(service.base() + "orvelacloudus/"));
    ServiceSession::setToken("session-token");
    // The content mixes bytes that are not valid UTF-8, a run of zeros and a line that looks like
    // a multipart boundary. It must arrive unchanged, so nothing on the way may treat it as text
    // or end it at a zero byte.
    QByteArray picture("\xFF\xD8\xFF\xE0", 4);
    picture += QByteArray(3000, '\0') + "\r\n--boundary-like text\r\n";

    HttpTransport transport;
    const UploadResult sent =
        transport.postFile((service.base() + "orvelacloudus/upload.php?imagefile=&churchcode=demo_7351").toUtf8(),
                           {"userfile", "demo_7351_face4.jpg", picture, "image/jpeg"}, "Mozilla/5.0 (agent)");
    EXPECT_TRUE(sent.ok);
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body, QByteArray("OK"));
    const auto seen = service.lastRequest();
    EXPECT_EQ(seen.target, QByteArray("/orvelacloudus/upload.php?imagefile=&churchcode=demo_7351"));
    EXPECT_EQ(seen.fileParts, 1);
    EXPECT_EQ(seen.fileField, QByteArray("userfile"));
    EXPECT_EQ(seen.fileName, QByteArray("demo_7351_face4.jpg"));
    EXPECT_EQ(seen.fileContent, picture);
    EXPECT_EQ(seen.authorization, QByteArray("Bearer session-token"));
    EXPECT_EQ(seen.userAgent, QByteArray("Mozilla/5.0 (agent)"));

    // ok proves that the upload did arrive, so the empty authorization below means a request
    // without a token and not a missing request.
    EXPECT_TRUE(transport.postFile((elsewhere.base() + "upload.php").toUtf8(), {"userfile", "a.jpg", picture}).ok);
    EXPECT_EQ(elsewhere.lastRequest().authorization, QByteArray());
    ServiceSession::clear();
}

TEST(HttpTransportUploadTest, AFailedUploadSaysWhyInKorean)
{
    int closedPort = 0;
    {
        LocalHttpServer closed;
        closedPort = closed.port();
    }
    LocalHttpServer refusing;
    refusing.answer(500, "ERROR DB", "text/plain");
    LocalHttpServer slow;
    slow.answer(200, "OK", "text/plain");
    // Wide apart, so a busy machine answering the refusing server late is not taken for a time-out.
    slow.delayAnswers(5000);
    const struct {
        QString address;
        // Zero stands for no HTTP answer at all; only the refusing server gets as far as a status.
        int status;
        const char *failure;
    } cases[] = {
        {refusing.base() + "upload.php", 500, "서버가 파일을 받지 않았습니다. (HTTP 500)"},
        {QStringLiteral("http://127.0.0.1:%1/upload.php").arg(closedPort), 0,
         "서버에 연결할 수 없어 파일을 보내지 못했습니다."},
        {slow.base() + "upload.php", 0, "서버의 응답이 없어 파일을 보내지 못했습니다. (시간 초과)"},
        {"no address at all", 0, "파일을 보낼 주소가 올바르지 않습니다."},
    };
    // With 1500 ms to wait, the refusing server has ample time to answer, while the slow one's
    // 5000 ms is certain to exceed it.
    HttpTransport transport({{}, 1500});
    for (const auto &c : cases) {
        const UploadResult result = transport.postFile(c.address.toUtf8(), {"userfile", "a.jpg", "x"});
        EXPECT_FALSE(result.ok) << c.address.toStdString();
        EXPECT_EQ(result.status, c.status) << c.address.toStdString();
        EXPECT_EQ(result.failure, QString::fromUtf8(c.failure)) << c.address.toStdString();
    }
}

// Creates two self-signed certificates once for the whole suite, because generating RSA keys is
// slow. The members are static since SetUpTestSuite runs without a test object.
class TlsTransportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        temp = new QTemporaryDir;
        for (const char *name : {"a", "b"}) {
            QProcess openssl;
            // Needs the openssl program on the search path. "-nodes" leaves the key without a
            // password, so the server can load it unattended. The address is also given as
            // subjectAltName, because host checks for an IP address look for it there.
            openssl.start("openssl",
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                           "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", temp->filePath(QString(name) + ".key"),
                           "-out", temp->filePath(QString(name) + ".crt")});
            openssl.waitForFinished(60000);
        }
    }
    // Deleting the object also removes the folder with the keys and certificates.
    static void TearDownTestSuite() { delete temp; }
    static QList<QSslCertificate> certificate(const char *name)
    {
        return QSslCertificate::fromPath(temp->filePath(QString(name) + ".crt"));
    }
    static QTemporaryDir *temp;
};
QTemporaryDir *TlsTransportTest::temp = nullptr;

TEST_F(TlsTransportTest, TheInstallationsAuthorityIsTrustedAndNoOtherOne)
{
    // A failed openssl run shows up here, as an empty certificate list.
    ASSERT_FALSE(certificate("a").isEmpty());
    LocalHttpServer server(temp->filePath("a.crt"), temp->filePath("a.key"));
    server.answer(200, "<?xml version='1.0'?><result></result>", "text/xml");

    // A self-signed certificate is its own authority, so the server's certificate can serve as the
    // trusted list.
    HttpTransport pinned({certificate("a"), 30000});
    EXPECT_EQ(pinned.getText(server.base() + "x.php"), "<?xml version='1.0'?><result></result>");

    // Certificate "b" has the same subject as "a" but another key, so a matching name alone must
    // not be enough.
    HttpTransport otherAuthority({certificate("b"), 30000});
    EXPECT_EQ(otherAuthority.getText(server.base() + "x.php"), QString());
    // With an empty list the system's authorities apply, and they do not know a certificate made a
    // moment ago.
    HttpTransport systemAuthorities({{}, 30000});
    EXPECT_EQ(systemAuthorities.getText(server.base() + "x.php"), QString());
    EXPECT_EQ(server.requestCount(), 1) << "a failed handshake sends no request";
}

} // namespace
