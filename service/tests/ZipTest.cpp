// ZIP code lookup over real HTTPS against the shared ZIP rows of common.sql: exact and prefix
// matches, the minimum length of place names, and text that must match literally.
#include "ServiceTestSupport.h"

using namespace orvela::service::testing;

namespace
{

// Runs the three ZIP lookup scripts through the suite's fixture and compares the zipcode column,
// or whole rows, with what the table should give. The suite's set-up adds one row, so that 90620
// belongs to two places, and several expected lists count on it. The tests only read, so they do
// not depend on each other's order.
class ZipTest : public ServiceSuite<ZipTest>
{
public:
    static constexpr const char *kDatabase = "service_zip";

    // Hides the base class's function of the same name, so it has to call it; that call comes
    // first because the insert needs the fixture.
    static void SetUpTestSuite()
    {
        ServiceSuite::SetUpTestSuite();
        if (fixture->ready()) // one ZIP code shared by two places
            adminQuery("INSERT INTO zipcode (zipcode, city, county, state, lon, lat) VALUES"
                       " ('90620', 'La Palma', 'Orange', 'CA', '-118.0467', '33.8464')");
    }

protected:
    static QString lookup(const QString &script, const QString &query)
    {
        return getAs("guest3", script, query).body; // reference data: any signed-in user
    }
};

TEST_F(ZipTest, EveryScriptRefusesARequestWithoutSession)
{
    // One query string carries all three parameters, so it suits each script and a 401 cannot be
    // put down to a missing one.
    for (const char *script : {"SearchZipcodebyCode.php", "SearchZipcodebyCity.php", "SearchZipcodebyCounty.php"})
        EXPECT_EQ(fixture->get(script, "zipcode=90005&city=Los&county=Orange").status, 401) << script;
}

TEST_F(ZipTest, CodeMatchesFiveDigitsExactlyAndFewerAsAPrefix)
{
    // Lists are compared in order, duplicates included: "9062" finds 90620 twice and 90621 once.
    // Blanks around a code are ignored. If "%" or "_" reached the database as a wildcard, "9%"
    // would bring back 90005 and others instead of nothing.
    const struct {
        const char *typed;
        QStringList zips;
    } cases[] = {
        {"90005", {"90005"}},
        {"9000", {"90005", "90006"}},
        {"9062", {"90620", "90620", "90621"}},
        {" 90010 ", {"90010"}},
        {"90620", {"90620", "90620"}},
        {"07", {"07024", "07601", "07631", "07650", "07660"}},
        {"", {}},
        {"900050", {}},
        {"9000a", {}},
        {"9%", {}},
        {"9_", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(column(lookup("SearchZipcodebyCode.php", QStringLiteral("zipcode=") + c.typed), "zipcode"), c.zips)
            << c.typed;
}

TEST_F(ZipTest, ASharedCodeGivesOneRowPerPlaceWithEveryColumn)
{
    const auto rows = answerRows(lookup("SearchZipcodebyCode.php", "zipcode=90620"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].tags, QStringList({"zipcode", "city", "county", "state", "lon", "lat"}));
    EXPECT_EQ(rows[0]["city"], "Buena Park");
    EXPECT_EQ(rows[1]["city"], "La Palma");
    EXPECT_EQ(rows[1]["county"], "Orange");
    EXPECT_EQ(rows[1]["state"], "CA");
    EXPECT_EQ(rows[1]["lon"], "-118.0467");
    EXPECT_EQ(rows[1]["lat"], "33.8464");
}

TEST_F(ZipTest, PlaceNamesMatchFromTheirStartWithoutRegardToCase)
{
    // "LA " finds La Palma, the row added in the set-up, as well as 91214. "F" is too short and
    // gives nothing, although "fort lee" begins with it; "__" as a wildcard would match any name
    // of two or more characters.
    const struct {
        const char *script;
        const char *query;
        QStringList zips;
    } cases[] = {
        {"SearchZipcodebyCity.php", "city=fort lee", {"07024"}},
        {"SearchZipcodebyCity.php", "city=LA ", {"90620", "91214"}},
        {"SearchZipcodebyCity.php", "city=Flushing", {"11354", "11355", "11358"}},
        {"SearchZipcodebyCity.php", "city=lushing", {}},
        {"SearchZipcodebyCity.php", "city=F", {}},
        {"SearchZipcodebyCity.php", "city=%a", {}},
        {"SearchZipcodebyCity.php", "city=__", {}},
        {"SearchZipcodebyCounty.php", "county=bergen", {"07024", "07601", "07631", "07650", "07660"}},
        {"SearchZipcodebyCounty.php", "county=Gwinnett", {"30024", "30092", "30096", "30097"}},
        {"SearchZipcodebyCounty.php", "county=", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(column(lookup(c.script, c.query), "zipcode"), c.zips) << c.query;
    // A name that is too short gets the ordinary empty document, not an error text.
    EXPECT_EQ(lookup("SearchZipcodebyCity.php", "city=x"), kEmptyDocument);
}

} // namespace
