// Where the embedded browser goes for an address.
#include "MenuRights.h"
#include "TWebBrowser.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

TEST(BrowserAddressTest, WebAddressesAndAbsolutePathsAsTheyAreOthersBesideTheProgram)
{
    const QString program = QStringLiteral("/opt/orvela/");
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"https://www.example.org/", "https://www.example.org/"},
        {"www.example.org", "www.example.org"},
        {"/home/office/map.html", "/home/office/map.html"},
        {"GoogleMapSwf/GoogleMaps.html", "/opt/orvela/GoogleMapSwf/GoogleMaps.html"},
    };
    for (const auto &[address, expected] : cases)
        EXPECT_EQ(browserAddressFor(QString::fromUtf8(address), program), QString::fromUtf8(expected)) << address;
}

TEST(BrowserAddressTest, UnreachablePageShowsTheAddressEscaped)
{
    // The angle brackets in the query have to come out as &lt; and &gt;, or the address would add
    // markup to the page that quotes it.
    const QString page = unreachablePageHtml(QStringLiteral("https://x.example/?a=<b>"));
    EXPECT_TRUE(page.contains(QStringLiteral("https://x.example/?a=&lt;b&gt;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>\"")));
}

TEST(BrowserAddressTest, PagesOfTheInstallationOpenAsLocalFilesWithTheirQuery)
{
    // The question mark has to split path from query before the local file URL is made. Otherwise
    // it would count as part of the file name and toLocalFile would not give the bare path. Each
    // %20 reads as a space once the query is decoded.
    const QUrl map = browserUrlFor(QStringLiteral("/opt/orvela/GoogleMapSwf/GoogleMaps.html?q=650%20S%20Berendo%20St"));
    EXPECT_TRUE(map.isLocalFile());
    EXPECT_EQ(map.toLocalFile(), QStringLiteral("/opt/orvela/GoogleMapSwf/GoogleMaps.html"));
    EXPECT_EQ(map.query(QUrl::FullyDecoded), QStringLiteral("q=650 S Berendo St"));
    EXPECT_EQ(browserUrlFor(QStringLiteral("https://www.example.org/a?b=1")),
              QUrl(QStringLiteral("https://www.example.org/a?b=1")));

    // A missing page of the installation is no matter of the connection.
    const QString missing = unreachablePageHtml(QStringLiteral("/opt/orvela/orvelahelp.html"));
    EXPECT_FALSE(missing.contains(QStringLiteral("인터넷에 연결되면")));
    EXPECT_TRUE(missing.contains(QStringLiteral("프로그램 폴더에 다음 파일이 없어")));
}

// Gives an empty string when the page can't be opened, so callers assert that the text is not
// empty first. The checks for absent wording would pass on an empty page.
QString shippedPage(const char *name)
{
    // The name is joined on with no separator, so the folder macro has to end in a slash.
    QFile page(QStringLiteral(ORVELA_PROGRAM_FOLDER) + QString::fromLatin1(name));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

TEST(BrowserAddressTest, HelpAndMapPagesLieBesideTheProgram)
{
    const QString help = shippedPage("orvelahelp.html");
    ASSERT_FALSE(help.isEmpty());
    // The screens a user reaches from the main window, and the internet page's buttons, under the
    // names the window shows.
    for (const char *screen : {"주요작업관리", "금주 양육 현황", "성도리스트조회", "Where? 어디인가요", "인터넷과 성경",
                               "교적카드양식출력", "교인전체목록출력", "카드 보기", "[성경]", "[이동]"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(screen))) << screen;
    // Every heading and contents entry speaks Korean.
    const QRegularExpression titles(QStringLiteral("<(h1|h2|li)[^>]*>(.*?)</\\1>"));
    // One Hangul syllable in this range is enough, so a title may mix in Latin letters or digits.
    const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    int checked = 0;
    // The expression takes the shortest text up to the closing tag of the same name, and its
    // second group is the inner text that is checked.
    for (const QRegularExpressionMatch &title : titles.globalMatch(help)) {
        ++checked;
        EXPECT_TRUE(title.captured(2).contains(hangul)) << title.captured(2).toStdString();
    }
    // Without a minimum, a page whose headings the expression no longer matches would pass with
    // nothing checked.
    EXPECT_GT(checked, 20);

    // Every command of the menus under its caption, every key under its name, and no screen still
    // said to be coming.
    for (const MenuCommand &command : menuCommands()) {
        if (!command.inMenu)
            continue;
        EXPECT_TRUE(help.contains(QStringLiteral("\"") + command.caption + QStringLiteral("\"")))
            << command.caption.toStdString();
        // The portable form does not change with the locale. Shortcuts that begin with a modifier,
        // such as Ctrl, do not start with F and are not looked up here.
        const QString key = command.shortcut.toString(QKeySequence::PortableText);
        if (key.startsWith(QLatin1Char('F')))
            EXPECT_TRUE(help.contains(QStringLiteral("<kbd>%1</kbd>").arg(key))) << key.toStdString();
    }
    for (int f = 1; f <= 12; ++f) {
        // Checks both directions: a key is in the help exactly when a command has it, including
        // commands kept out of the menu. For f = 5 the expression gives Key_F5, as the key codes
        // follow one another.
        const bool bound = std::any_of(menuCommands().cbegin(), menuCommands().cend(), [f](const MenuCommand &c) {
            return c.shortcut == QKeySequence(Qt::Key_F1 + f - 1);
        });
        EXPECT_EQ(help.contains(QStringLiteral("<kbd>F%1</kbd>").arg(f)), bound) << "F" << f;
    }
    EXPECT_FALSE(help.contains(QStringLiteral("준비 중")));

    const QString map = shippedPage("GoogleMapSwf/GoogleMaps.html");
    ASSERT_FALSE(map.isEmpty());
    // The page has to read the same q parameter that the map address in the test above carries.
    EXPECT_TRUE(map.contains(QStringLiteral("params.get('q')")));
    EXPECT_TRUE(map.contains(QStringLiteral("지도 서비스에 연결할 수 없어 주소만 표시합니다.")));
    EXPECT_FALSE(map.contains(QStringLiteral("인터넷에 연결되면")));
}

} // namespace
} // namespace orvela::membership
