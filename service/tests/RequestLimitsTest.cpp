// What the HTTP layer lets through: the sizes of forms and request lines, values longer than their
// column, header bytes, and the TLS suites offered.
#include "ServiceTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

using namespace orvela::service::testing;

namespace
{

// Sends the running service requests on both sides of its limits and checks the status, the answer
// text and, where a write was attempted, what the database and photo folder hold afterwards.
// Ordinary requests go through the shared fixture's HTTP client; those whose raw bytes or TLS
// options matter go through openSslExchange, which reports a missing HTTP answer as nullopt. In
// those raw tests, cases that must pass stand beside the ones that must fail, so a broken setup is
// not mistaken for a refusal. Each test that writes uses a member number of its own.
class RequestLimitsTest : public ServiceSuite<RequestLimitsTest>
{
public:
    static constexpr const char *kDatabase = "service_request_limits";

protected:
    // One exchange with OpenSSL's own client: the raw request goes out byte for byte (headers the
    // HTTP client library would cut at a NUL) and the output comes back; nullopt when no session
    // could be set up with those client options.
    static std::optional<QByteArray> openSslExchange(const QStringList &options, const QByteArray &request)
    {
        QProcess client;
        // -quiet keeps session details out of the output, so that it can begin with the HTTP
        // status line, and -ign_eof keeps the client reading after its input is closed. It then
        // ends when the server closes, which is why the requests passed in carry "Connection:
        // close".
        client.start(QStringLiteral("openssl"),
                     QStringList{"s_client", "-connect", QStringLiteral("127.0.0.1:%1").arg(fixture->server().port()),
                                 "-quiet", "-ign_eof"} +
                         options);
        if (!client.waitForStarted(10000))
            return std::nullopt;
        client.write(request);
        client.closeWriteChannel();
        client.waitForFinished(20000);
        const QByteArray out = client.readAllStandardOutput();
        // A refused handshake leaves no HTTP answer on standard output, so the first bytes tell
        // whether a session came about.
        if (!out.startsWith("HTTP/1.1"))
            return std::nullopt;
        return out;
    }

    static QString koreanMemo(int characters)
    {
        QString memo;
        // Every character lies in U+AC00 to U+D7A3, so it takes 3 bytes in UTF-8 and 9 once
        // percent-encoded. The step of 37 makes neighbours differ: i = 1 gives U+AC25, and i = 302
        // wraps round to U+AC02 (11174 % 11172 = 2).
        for (int i = 0; i < characters; ++i)
            memo += QChar(0xAC00 + (i * 37) % 11172); // syllables from 가 on
        return memo;
    }
};

TEST_F(RequestLimitsTest, MemberSaveWithAThousandCharacterKoreanMemoFitsInAFormAndInARequestLine)
{
    addMember("demo_7351", 9701, "1교구");
    const QString memo = koreanMemo(1000);
    // 1000 syllables of 9 bytes plus 38 bytes for the keys and the other values make 9038, which
    // the two assertions below hold in its range if the memo is ever changed.
    const QByteArray form = "churchcode=demo_7351&per_num=9701&etc=" + QUrl::toPercentEncoding(memo);
    ASSERT_GT(form.size(), 8192); // beyond the 8 KB many HTTP libraries allow
    ASSERT_LT(form.size(), 16 * 1024);
    const Reply r = fixture->post("/orvelacloudus/PersonInfoUpdate.php", form,
                                  "application/x-www-form-urlencoded; charset=UTF-8", tokenOf("demo1"));
    EXPECT_EQ(r.body, "OK 1");
    EXPECT_EQ(scalar("SELECT etc FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 9701").toString(), memo);

    // Dropping the first of 1001 syllables leaves 1000 that differ from the first memo at each
    // position, so the second database check cannot be met by what the form stored.
    const QString otherMemo = koreanMemo(1001).mid(1);
    const QString query = "churchcode=demo_7351&per_num=9701&etc=" + otherMemo;
    ASSERT_GT(encodeWholeAddress("/orvelacloudus/PersonInfoUpdate.php?" + query).size(), 8192);
    const Reply line = fixture->get("PersonInfoUpdate.php", query, tokenOf("demo1"));
    EXPECT_EQ(line.body, "OK 1");
    EXPECT_EQ(scalar("SELECT etc FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 9701").toString(), otherMemo);
}

TEST_F(RequestLimitsTest, LargerFormsAndRequestLinesAreRefusedWithATextTheClientReads)
{
    addMember("demo_7351", 9702, "1교구");
    const QByteArray tooLong =
        "churchcode=demo_7351&per_num=9702&etc=" + QUrl::toPercentEncoding(koreanMemo(2000)); // ~18 KB
    const Reply form = fixture->post("/orvelacloudus/PersonInfoUpdate.php", tooLong,
                                     "application/x-www-form-urlencoded; charset=UTF-8", tokenOf("demo1"));
    EXPECT_EQ(form.status, 413);
    EXPECT_EQ(form.body, "ERROR TOO_LARGE");
    const Reply line = fixture->get("PersonInfoUpdate.php", "churchcode=demo_7351&per_num=9702&etc=" + koreanMemo(2000),
                                    tokenOf("demo1")); // ~18 KB
    EXPECT_EQ(line.status, 414);
    EXPECT_EQ(line.body, "ERROR TOO_LARGE");
    // COALESCE makes a NULL column and an empty one read alike; either shows that neither refused
    // request wrote the memo.
    EXPECT_EQ(
        scalar("SELECT COALESCE(etc, '') FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 9702").toString(),
        "");
}

TEST_F(RequestLimitsTest, MultipartFormsAreHeldToTheFormLimit)
{
    addMember("demo_7351", 9704, "1교구");
    const QByteArray memo = QUrl::toPercentEncoding(koreanMemo(6000)).left(60 * 1024); // a 60 KB value
    // The upload's photo is only 104 bytes, so its refusal comes from the long text field beside
    // it, not from the picture.
    const struct {
        const char *path;
        std::vector<FormPart> parts;
    } cases[] = {
        {"/orvelacloudus/PersonInfoUpdate.php",
         {{"churchcode", {}, "demo_7351"}, {"per_num", {}, "9704"}, {"etc", {}, memo}}},
        {"/orvelacloudus/upload.php",
         {{"churchcode", {}, "demo_7351"},
          {"etc", {}, memo},
          {"userfile", "demo_7351_face9704.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'j')}}},
    };
    for (const auto &c : cases) {
        const Reply r = fixture->postMultipart(c.path, c.parts, tokenOf("demo1"));
        EXPECT_EQ(r.status, 413) << c.path;
        EXPECT_EQ(r.body, "ERROR TOO_LARGE") << c.path;
    }
    EXPECT_EQ(
        scalar("SELECT COALESCE(etc, '') FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 9704").toString(),
        "");
    EXPECT_FALSE(QFile::exists(fixture->server().settings().photoRoot + "/demo_7351/demo_7351_face9704.jpg"));
}

TEST_F(RequestLimitsTest, ValueLongerThanItsColumnIsABadValueNamingTheKey)
{
    addMember("demo_7351", 9703, "1교구");
    const struct {
        const char *script;
        QString query;
        const char *answer;
    } cases[] = {
        {"PersonInfoUpdate.php", "per_num=9703&name=" + QString(101, QChar(0xAE40)), "ERROR BAD_VALUE name"},
        {"PersonInfoUpdate.php", "per_num=9703&name=김&HAND_PHONE=" + QString(41, '1'), "ERROR BAD_VALUE HAND_PHONE"},
        {"SimbangInsert.php",
         "sbdate=2024-01-01&sbpastor=" + QString(51, QChar(0xAE40)) +
             "&sbcode=1&sbname=x&sbgyogu=1교구&sbguyuk=1구역&sbsubject=s&sbmemo=m",
         "ERROR BAD_VALUE sbpastor"},
    };
    for (const auto &c : cases) {
        const Reply r = getAs("demo1", c.script, c.query + "&churchcode=demo_7351");
        EXPECT_EQ(r.status, 400) << c.script;
        EXPECT_EQ(r.body, c.answer) << c.script;
    }
    // The second query also carried a valid name, so an unchanged name shows that one bad value
    // keeps the rest of its request from being stored.
    EXPECT_EQ(scalar("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 9703").toString(),
              "시험9703");
    // A value cut to fit the column would still begin with these three syllables, so the pattern
    // finds a shortened row as well as a full one.
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM simbang WHERE sb_pastor LIKE '김김김%'"), 0);
}

TEST_F(RequestLimitsTest, HeadersWithControlCharactersAreRefused)
{
    const QByteArray token = tokenOf("demo1").toLatin1();
    const auto request = [&](const QByteArray &authorization) {
        return "GET /orvelacloudus/getCodeList.php?churchcode=demo_7351 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Authorization: " +
               authorization + "\r\nConnection: close\r\n\r\n";
    };
    // The same request with the unaltered token must succeed first; otherwise the 400s below could
    // be due to the token or the request line.
    const auto plain = openSslExchange({}, request("Bearer " + token));
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->startsWith("HTTP/1.1 200")) << plain->left(200).toStdString();
    // A reader that stops at the NUL would see a valid token and answer 200. The NUL is built with
    // an explicit length because one inside a plain literal would end the QByteArray.
    for (const QByteArray &tail : {QByteArray(1, '\0') + "ignored", QByteArray("\x01"), QByteArray("\x7F")}) {
        const auto refused = openSslExchange({}, request("Bearer " + token + tail));
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->startsWith("HTTP/1.1 400")) << refused->left(200).toStdString();
        EXPECT_FALSE(refused->contains("<result>"));
    }
}

TEST_F(RequestLimitsTest, BodiesWhoseLengthIsNotToldPlainlyAreRefused)
{
    const QByteArray head = "POST /orvelacloudus/checkid.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\nConnection: close\r\n";
    // "id=demo1" is 8 bytes, which serves both as the chunk size here and as the Content-Length
    // below; the zero-size chunk ends the body.
    const QByteArray chunked = "8\r\nid=demo1\r\n0\r\n\r\n";
    // In the folded case, a server going by Content-Length alone would take "8\r\nid=de" as the
    // body and be left with "mo1\r\n0\r\n\r\n" as the start of another request.
    const struct {
        const char *what;
        QByteArray framing;
        QByteArray body;
        const char *status;
    } cases[] = {
        {"chunked alone", "Transfer-Encoding: chunked\r\n", chunked, "HTTP/1.1 200"},
        {"Content-Length alone", "Content-Length: 8\r\n", "id=demo1", "HTTP/1.1 200"},
        {"chunked, identity", "Transfer-Encoding: chunked, identity\r\n", chunked, "HTTP/1.1 400"},
        {"xchunked with a length", "Transfer-Encoding: xchunked\r\nContent-Length: 8\r\n", "id=demo1", "HTTP/1.1 400"},
        {"identity with a length", "Transfer-Encoding: identity\r\nContent-Length: 8\r\n", "id=demo1", "HTTP/1.1 400"},
        {"folded chunked with a length", "Content-Length: 8\r\nTransfer-Encoding:\r\n chunked\r\n", chunked,
         "HTTP/1.1 400"},
        {"chunked twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", chunked, "HTTP/1.1 400"},
    };
    for (const auto &c : cases) {
        const auto out = openSslExchange({}, head + c.framing + "\r\n" + c.body);
        ASSERT_TRUE(out.has_value()) << c.what;
        EXPECT_TRUE(out->startsWith(c.status)) << c.what << ": " << out->left(200).toStdString();
        // Nothing of the body is taken for a request of its own.
        EXPECT_EQ(out->count("HTTP/1.1 "), 1) << c.what;
    }
}

TEST_F(RequestLimitsTest, TlsOffersOnlyForwardSecretAeadSuites)
{
    const QByteArray request = "GET /orvelacloudus/person/noimage.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Connection: close\r\n\r\n";
    const struct {
        QStringList options;
        bool accepted;
    } cases[] = {
        {{"-tls1_3"}, true},
        {{"-tls1_2", "-cipher", "ECDHE-RSA-AES128-GCM-SHA256"}, true},
        {{"-tls1_2", "-cipher", "ECDHE-RSA-CHACHA20-POLY1305"}, true},
        {{"-tls1_2", "-cipher", "AES128-SHA"}, false},           // static RSA key exchange, CBC
        {{"-tls1_2", "-cipher", "AES256-GCM-SHA384"}, false},    // static RSA key exchange
        {{"-tls1_2", "-cipher", "ECDHE-RSA-AES128-SHA"}, false}, // CBC with SHA-1
        {{"-tls1_1"}, false},
    };
    // nullopt also covers a client that fails to start, so the accepted rows are needed to show
    // that the refusals are not just a missing openssl program.
    for (const auto &c : cases)
        EXPECT_EQ(openSslExchange(c.options, request).has_value(), c.accepted) << c.options.join(' ').toStdString();
}

} // namespace
