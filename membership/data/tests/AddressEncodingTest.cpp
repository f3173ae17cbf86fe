// How script addresses are written: the transport's whole-address encoding, the query builder and
// the taking apart of an encoded address.
#include "DataModule.h"
#include "ServiceQuery.h"
#include "SplitUrl.h"
#include "WholeAddressEncoding.h"

#include <gtest/gtest.h>

using namespace orvela::common;
using namespace orvela::membership;

namespace
{

struct EncodingCase {
    const char *address;
    const char *encoded;
};

class WholeAddressEncodingTest : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(WholeAddressEncodingTest, EncodesAsTheTransportDoes)
{
    EXPECT_EQ(encodeWholeAddress(QString::fromUtf8(GetParam().address)), QByteArray(GetParam().encoded));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeAddressEncodingTest,
    ::testing::Values(
        // Korean text in the query: the UTF-8 bytes escaped.
        EncodingCase{"https://h:1/o/S.php?personname=김", "https://h:1/o/S.php?personname=%EA%B9%80"},
        // "%" becomes %25, so a value already in URL form is escaped a second time; "+" stays in the query.
        EncodingCase{"https://h/o/S.php?a=50%&b=1+2%EC", "https://h/o/S.php?a=50%25&b=1+2%25EC"},
        // In the path "+" and space are escaped; "&", "=", "?" and "/" stay everywhere.
        EncodingCase{"https://h/a b+c/d.php?x=1 2&y=?/", "https://h/a%20b%2Bc/d.php?x=1%202&y=?/"},
        EncodingCase{"https://h/p?q=*<>#\"{}|\\^[]`", "https://h/p?q=%2A%3C%3E%23%22%7B%7D%7C%5C%5E%5B%5D%60"},
        EncodingCase{"https://h/p?q=a\tb\x7f", "https://h/p?q=a%09b%7F"}));

TEST(ServiceQueryTest, EveryValueIsEncodedWholeSoItCannotAddKeys)
{
    const ServiceQuery query{{"etc", "a&b=c+d%e#f"}, {"churchcode", "demo_7351"}, {"name", "김 철수"}};
    EXPECT_EQ(query.toEncoded(),
              QByteArray("etc=a%26b%3Dc%2Bd%25e%23f&churchcode=demo_7351&name=%EA%B9%80%20%EC%B2%A0%EC%88%98"));
}

TEST(ServiceQueryTest, EmptyValuesKeepTheirKeys)
{
    EXPECT_EQ((ServiceQuery{{"imagefile", ""}, {"gbcode", "0"}}).toEncoded(), QByteArray("imagefile=&gbcode=0"));
    EXPECT_EQ(ServiceQuery().add("year", 2024).toEncoded(), QByteArray("year=2024"));
}

TEST(SplitUrlTest, TakesAnEncodedAddressApart)
{
    SplitUrlParts parts;
    ASSERT_TRUE(SplitURL("https://user:pw@127.0.0.1:8443/orvelacloudus/x.php?a=%26&b=1+2", parts));
    EXPECT_EQ(parts.scheme, UrlScheme::Https);
    EXPECT_EQ(parts.userName, "user");
    EXPECT_EQ(parts.password, "pw");
    EXPECT_EQ(parts.hostName, "127.0.0.1");
    EXPECT_EQ(parts.port, 8443);
    // The escapes of the query are kept as they were: "%26" must not turn into a separator.
    EXPECT_EQ(parts.pathWithQuery, QByteArray("/orvelacloudus/x.php?a=%26&b=1+2"));

    ASSERT_TRUE(SplitURL("http://example.org", parts));
    EXPECT_EQ(parts.port, 80);
    EXPECT_EQ(parts.pathWithQuery, QByteArray("/"));
}

TEST(SplitUrlTest, RefusesWhatIsNoWebAddress)
{
    SplitUrlParts parts;
    for (const char *address : {"", "not an address", "ftp://h/x", "/relative/path?x=1"})
        EXPECT_FALSE(SplitURL(address, parts)) << address;
}

TEST(AddressUrlForm, DataModuleRoundTripKeepsAKoreanAddress)
{
    TDM dm;
    const QString address = "로스앤젤레스 Wilshire Blvd #1004, 90010";
    EXPECT_EQ(dm.db_getURLdecoding(dm.db_getURLencoding(address)), address);
}

} // namespace
