// The statistics scripts over real HTTPS, against a church of their own whose rows are counted by
// hand below: tag names and order exactly as the client's datasets expect, every count an integer,
// months and periods without data as 0.
#include "ServiceTestSupport.h"

using namespace orvela::service::testing;

namespace
{

const QString kChurch = QStringLiteral("stats_0001");

class StatisticsTest : public ServiceSuite<StatisticsTest>
{
public:
    static constexpr const char *kDatabase = "service_statistics";

    // This hides the base class's function of the same name, so that one has to be called here or
    // there would be no service. The rows are added once for all tests, and only when the service
    // is ready; otherwise SetUp reports the problem.
    static void SetUpTestSuite()
    {
        ServiceSuite::SetUpTestSuite();
        if (fixture->ready())
            addChurchOfHandCountedRows();
    }

protected:
    // A fatal failure during set-up skips the test body, so a refused login is reported once and
    // not as a series of wrong answers.
    void setUpReadyTest() override { ASSERT_FALSE(tokenOf("stats1").isEmpty()); }

    // District, department and date are variants so that a caller can pass NULL as well as an
    // empty text.
    static void addPerson(int number, const QVariant &kyogu, const QVariant &part, const QVariant &registDay,
                          const QString &state = QStringLiteral("교인"))
    {
        adminQuery("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, PART_CODE, REGISTDAY, STATE) VALUES (?, ?, "
                   "?, ?, ?, ?, ?)",
                   {kChurch, number, QStringLiteral("성도%1").arg(number), kyogu, part, registDay, state});
    }
    // The member number need not exist in Person; one of the rows below relies on that.
    static void addAttendance(int member, const QString &service, const QString &day)
    {
        adminQuery(
            "INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) VALUES (?, ?, '', ?, ?)",
            {kChurch, member, service, day});
    }
    static void addVisit(const QString &kyogu, const QString &day)
    {
        adminQuery("INSERT INTO simbang (churchcode, sb_date, sb_gyogu, sb_code) VALUES (?, ?, ?, '1')",
                   {kChurch, day, kyogu});
    }

    static void addChurchOfHandCountedRows()
    {
        // Copies the stored password of demo1 under the new name, so stats1 signs in with the same
        // password but belongs to this church.
        adminQuery("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel)"
                   " SELECT ?, 0, '0', 'stats1', CodeSValue, 2 FROM CodeList WHERE CodeID = 0 AND CodeFValue = 'demo1'",
                   {kChurch});
        // A typed variant without a value is bound as NULL. Persons 4 and 11 thus cover both ways
        // of having no district or department, and both must end up under 미지정.
        const QVariant none(QMetaType(QMetaType::QString));
        addPerson(1, "1교구", "장년부", "2011-01-09");
        addPerson(2, "1교구", "장년부", "2011-01-23");
        addPerson(3, "2교구", "청년부", "2011-03-06", "이사"); // removed members still count
        addPerson(4, "", "", "2011-03-20");
        addPerson(11, none, none, "2011-03-21");
        addPerson(5, "1교구", "장년부", "2011-12-25", "헌금기관"); // never counted
        addPerson(6, "2교구", "청년부", "2010-05-02");
        // Persons 6 to 9 lie outside 2011 to test the limits of the periods: 2001 is one year too
        // early for the ten years ending in 2011, and 2012 is one too late.
        addPerson(7, "1교구", "장년부", "2005-02-06");
        addPerson(8, "2교구", "청년부", "2012-04-01");
        addPerson(9, "3교구", "교육부", "2001-01-01");
        addPerson(10, "3교구", "노년부", QVariant(QMetaType(QMetaType::QDate)));
        // Without a registration date this person falls in no period, so 노년부 must not appear among
        // the departments.
        addPerson(12, "3교구", "신설부", "2020-01-01");

        // Two members on one day and one of them again a week later make three for January:
        // attendances are counted, not people.
        addAttendance(1, "주일예배", "2011-01-02");
        addAttendance(2, "주일예배", "2011-01-02");
        addAttendance(1, "주일예배", "2011-01-09");
        addAttendance(1, "주일예배", "2011-02-06");
        addAttendance(9999, "주일예배", "2011-12-25"); // a member deleted since
        addAttendance(3, "수요예배", "2011-03-02");
        // This date and the next lie just outside 2011 on either side, and neither may be counted.
        addAttendance(4, "수요예배", "2010-12-29");
        addAttendance(4, "수요예배", "2012-01-04");
        // another church's member 9999 must not lend its district to the deleted one
        addMember(QStringLiteral("demo_7351"), 9999, QStringLiteral("3교구"));

        addVisit("1교구", "2011-01-15");
        addVisit("1교구", "2011-01-20");
        addVisit("1교구", "2011-11-11");
        addVisit("", "2011-05-05");
        // The last day of the year before, which must stay out of the 2011 chart.
        addVisit("1교구", "2010-12-31");
    }

    static QString answer(const QString &script, const QString &year = QStringLiteral("2011"))
    {
        return getAs("stats1", script, "year=" + year + "&churchcode=" + kChurch).body;
    }
};

// One row of a monthly chart: the group, Mon1..Mon12 from the given months, and the total.
QString monthlyRow(const QString &groupTag, const QString &group, const QMap<int, int> &months)
{
    QString row = "<row><" + groupTag + ">" + group + "</" + groupTag + ">";
    int total = 0;
    for (int month = 1; month <= 12; ++month) {
        // The first arg() fills both places of %1 and the second fills %2: two in March gives
        // <Mon3>2</Mon3>. A month not in the map has the value 0.
        row += QStringLiteral("<Mon%1>%2</Mon%1>").arg(month).arg(months.value(month));
        total += months.value(month);
    }
    return row + QStringLiteral("<Total>%1</Total></row>").arg(total);
}

QString document(const QStringList &rows)
{
    // Nothing stands between the rows, as answers are compared character by character. An empty
    // list gives the same text as kEmptyDocument.
    return "<?xml version='1.0' encoding='euc-kr'?><result>" + rows.join("") + "</result>";
}

TEST_F(StatisticsTest, EveryScriptRefusesARequestWithoutSessionOrAYear)
{
    for (const char *script :
         {"statisticsAttend1.php", "statisticsAttend2.php", "statisticsKyogu.php", "statisticsSimbang.php",
          "statisticsRegist1.php", "statisticsRegist2.php", "statisticsRegist3.php"}) {
        // Year and church are valid here, so the missing session is the only reason for the 401.
        EXPECT_EQ(fixture->get(script, "year=2011&churchcode=stats_0001").status, 401) << script;
        // With a session the year itself is tested: empty, too short, ending in a letter and too
        // long.
        for (const char *year : {"", "11", "2011a", "20111"})
            EXPECT_EQ(answer(script, year), "ERROR BAD_VALUE") << script << " " << year;
    }
}

TEST_F(StatisticsTest, MonthlyChartsCountEachGroupByMonthOfTheYear)
{
    // Rows are expected in order of group name. In the attendance by district, the December entry
    // of member 9999 goes to 미지정, because this church has no such member and the one in the demo
    // church must not be used.
    const struct {
        const char *script;
        QStringList rows;
    } cases[] = {
        {"statisticsKyogu.php",
         {monthlyRow("kyogu", "1교구", {{1, 2}}), monthlyRow("kyogu", "2교구", {{3, 1}}),
          monthlyRow("kyogu", "미지정", {{3, 2}})}},
        {"statisticsAttend1.php",
         {monthlyRow("prayname", "수요예배", {{3, 1}}), monthlyRow("prayname", "주일예배", {{1, 3}, {2, 1}, {12, 1}})}},
        {"statisticsAttend2.php",
         {monthlyRow("kyogu", "1교구", {{1, 3}, {2, 1}}), monthlyRow("kyogu", "2교구", {{3, 1}}),
          monthlyRow("kyogu", "미지정", {{12, 1}})}},
        {"statisticsSimbang.php",
         {monthlyRow("sb_gyogu", "1교구", {{1, 2}, {11, 1}}), monthlyRow("sb_gyogu", "미지정", {{5, 1}})}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(answer(c.script), document(c.rows)) << c.script;
    // A year without visits gives no rows at all, not rows full of zeros.
    EXPECT_EQ(answer("statisticsSimbang.php", "1999"), kEmptyDocument);
}

TEST_F(StatisticsTest, RegistrationPeriodsAreAllPresentWithZeros)
{
    QStringList years;
    // Ten years ending with the one asked for. Persons 7 and 6 account for 2005 and 2010, and
    // persons 1, 2, 3, 4 and 11 for the five of 2011.
    for (int year = 2002; year <= 2011; ++year) {
        const int count = year == 2005 ? 1 : year == 2010 ? 1 : year == 2011 ? 5 : 0;
        years << QStringLiteral("<row><period>%1</period><Total>%2</Total></row>").arg(year).arg(count);
    }
    EXPECT_EQ(answer("statisticsRegist1.php"), document(years));

    QStringList months;
    for (int month = 1; month <= 12; ++month) {
        // January has persons 1 and 2, March has 3, 4 and 11; together they are the five of 2011
        // above.
        const int count = month == 1 ? 2 : month == 3 ? 3 : 0;
        months << QStringLiteral("<row><period>%1</period><Total>%2</Total></row>")
                      .arg(month, 2, 10, QChar('0'))
                      .arg(count);
    }
    EXPECT_EQ(answer("statisticsRegist2.php"), document(months));
}

TEST_F(StatisticsTest, DepartmentsCountRegistrationsPerFixedYearAndUpToTheYear)
{
    const QString body = answer("statisticsRegist3.php");
    const auto rows = answerRows(body);
    // The loop below indexes four rows, so the number is checked first. 신설부 is absent because its
    // only member came after 2011.
    ASSERT_EQ(rows.size(), 4) << body.toStdString();
    QStringList tags{"part_code"};
    for (int year = 2001; year <= 2015; ++year)
        tags << QStringLiteral("Y%1").arg(year);
    tags << "Total";
    EXPECT_EQ(rows[0].tags, tags);

    // The total stops at the year asked for while the columns go on: 청년부 shows 1 in Y2012, but its
    // total is 2, from 2010 and 2011.
    const struct {
        const char *part;
        QMap<QString, QString> years;
        const char *total;
    } expected[] = {
        {"교육부", {{"Y2001", "1"}}, "1"},
        {"미지정", {{"Y2011", "2"}}, "2"},
        {"장년부", {{"Y2005", "1"}, {"Y2011", "2"}}, "3"},
        {"청년부", {{"Y2010", "1"}, {"Y2011", "1"}, {"Y2012", "1"}}, "2"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]["part_code"], expected[i].part);
        for (int year = 2001; year <= 2015; ++year) {
            const QString tag = QStringLiteral("Y%1").arg(year);
            // Years not listed must be present as "0". A column left out would read as "<missing>"
            // and fail.
            EXPECT_EQ(rows[i][tag], expected[i].years.value(tag, "0")) << expected[i].part << " " << tag.toStdString();
        }
        EXPECT_EQ(rows[i]["Total"], expected[i].total) << expected[i].part;
    }
}

TEST_F(StatisticsTest, DepartmentYearsRunOnToTheYearAskedForButNotPastThisYear)
{
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char *asked;
        // The columns reach 2015 at least, go on to a later year when asked, and stop at the
        // current one: 2011 gives 2015, 2020 gives 2020, and 9999 gives this year.
        int lastYear;
    } cases[] = {{"2011", 2015}, {"2020", 2020}, {"9999", thisYear}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const auto rows = answerRows(answer("statisticsRegist3.php", QString::fromLatin1(c.asked)));
        ASSERT_FALSE(rows.isEmpty());
        QStringList tags{"part_code"};
        for (int year = 2001; year <= c.lastYear; ++year)
            tags << QStringLiteral("Y%1").arg(year);
        tags << "Total";
        EXPECT_EQ(rows[0].tags, tags);
        // The department whose only member came in 2020 shows in that year's column once it is asked.
        const auto founded =
            std::find_if(rows.begin(), rows.end(), [](const auto &row) { return row["part_code"] == "신설부"; });
        // Asked for 2011, the department has nobody yet and must be absent. The loop moves on here
        // because there is no row to look into.
        if (c.lastYear < 2020) {
            EXPECT_EQ(founded, rows.end());
            continue;
        }
        ASSERT_NE(founded, rows.end());
        EXPECT_EQ((*founded)["Y2020"], "1");
        // A column counts its own year only, so the year before the member came stays at 0.
        EXPECT_EQ((*founded)["Y2019"], "0");
        EXPECT_EQ((*founded)["Total"], "1");
    }
}

} // namespace
