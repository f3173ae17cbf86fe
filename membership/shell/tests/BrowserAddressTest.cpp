// Where the embedded browser goes for an address.
#include "TWebBrowser.h"

#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// Only the relative path gets the program folder in front. The address starting with www has no
// scheme, yet must not be mistaken for a file beside the program.
TEST(BrowserAddressTest, WebAddressesAndAbsolutePathsAsTheyAreOthersBesideTheProgram)
{
    const QString program = QStringLiteral("/opt/orvela/");
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"https://www.example.org/", "https://www.example.org/"},
        {"www.example.org", "www.example.org"},
        {"/home/office/map.html", "/home/office/map.html"},
        {"GoogleMapSwf/GoogleMaps.html", "/opt/orvela/GoogleMapSwf/GoogleMaps.html"},
    };
    // The address is streamed into the message so that a failure tells which case broke.
    for (const auto &[address, expected] : cases)
        EXPECT_EQ(browserAddressFor(QString::fromUtf8(address), program), QString::fromUtf8(expected)) << address;
}

TEST(BrowserAddressTest, UnreachablePageShowsTheAddressEscaped)
{
    const QString page = unreachablePageHtml(QStringLiteral("https://x.example/?a=<b>"));
    EXPECT_TRUE(page.contains(QStringLiteral("https://x.example/?a=&lt;b&gt;")));
    // Looks for the raw tag followed by a quote, so the page's own bold markup elsewhere does not
    // fail the test.
    EXPECT_FALSE(page.contains(QStringLiteral("<b>\"")));
}

} // namespace
} // namespace orvela::membership
