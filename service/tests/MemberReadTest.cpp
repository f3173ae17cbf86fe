// Member reads over real HTTPS: the exact tag lists, literal name prefixes, the date and birthday
// searches, counts, member numbers, the rights, church isolation and the finance program's CP949 post.
#include "ServiceTestSupport.h"
#include "TextEncodings.h"

#include <QDate>
#include <QRegularExpression>

using namespace orvela::service::testing;

namespace
{

// The values of a tag in rows whose NAME (or name) begins with the prefix: the test's own members
// among the demo church's.
QStringList ownNames(const QString &body, const QString &prefix)
{
    // Names are kept in the order of the answer's rows, so comparing the result with a literal
    // list also checks the order in which the service listed them.
    QStringList names;
    for (const AnswerRow &row : answerRows(body)) {
        const QString name = row[QStringLiteral("NAME")];
        if (name.startsWith(prefix))
            names << name;
    }
    return names;
}

// What the tests add to demo_7351 stays there, so each test that adds members takes its own block
// of numbers (1001 on, 1101 on, 1201 on). Rows added to test_0001 are deleted again, because other
// tests compare that church's complete number list and exact counts.
class MemberReadTest : public ServiceSuite<MemberReadTest>
{
public:
    static constexpr const char *kDatabase = "service_member_read";

protected:
    // A demo member of the test's own, active unless told otherwise.
    static void addMember(int number, const QString &name, const QString &extraColumns = {},
                          const QString &extraValues = {})
    {
        // The values are pasted into the SQL text: a quote in a name must arrive doubled, and
        // extraValues brings its own quotes and matches extraColumns in number and order. It is
        // also filled in last, which lets '7KD%214' through unharmed. A name holding a percent
        // sign followed by a digit would be taken for a placeholder by the next arg call.
        exec(QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK%1) VALUES "
                            "('demo_7351', %2, '%3', '1교구', '한인타운1구역'%4)")
                 .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns)
                 .arg(number)
                 .arg(name)
                 .arg(extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
    }
    // Leaving the token out reads as demo1, the demo church's unbound administrator. Passing an
    // empty QString asks without a session, which the service answers with 401.
    Reply read(const QString &script, const QString &query, const QString &token = tokenOf("demo1"))
    {
        return fixture->get(script, query, token);
    }
};


QStringList c46()
{
    // The date search shares the first 21 member tags and then goes its own way with 25 more, 46
    // in all. The comparison is exact, so the mixed case of names such as Leader and Marday and
    // their order are part of what is expected.
    QStringList tags = kMemberTags.mid(0, 21);
    tags << QStringList{"RecID",         "support_part",  "Leader",     "major",     "lunar_sun", "wedding", "post_num",
                        "relation",      "leader_tel",    "appointday", "youa_day",  "baptday",   "school",  "youa_man",
                        "lastschool",    "church",        "carnum",     "prechurch", "etc",       "lon",     "lat",
                        "IsKyoguLeader", "IsGuyukLeader", "Marday",     "Studay"};
    return tags;
}

TEST_F(MemberReadTest, EveryMemberReadCarriesExactlyItsTagList)
{
    // Number, field and top-ten reads share one list, while the name and date searches have lists
    // of their own. A tag added to kMemberTags after the first 21 therefore changes the
    // expectation for the first three, but not for the date search.
    const struct {
        const char *script;
        const char *query;
        QStringList tags;
    } cases[] = {
        {"SearchPersonNumber.php", "churchcode=demo_7351&personcode=1", kMemberTags},
        {"SearchPersonField.php", "churchcode=demo_7351&keyword=1&gbcode=9", kMemberTags},
        {"SearchPersonTopTen.php", "churchcode=demo_7351", kMemberTags},
        {"SearchPersonName.php", "churchcode=demo_7351&personname=최은혁&gbcode=1", nameSearchTags()},
        {"SearchPersonDate.php", "churchcode=demo_7351&keyword1=2015-09-01&keyword2=2015-09-30&gbcode=21", c46()},
    };
    for (const auto &c : cases) {
        const Reply r = read(c.script, c.query);
        ASSERT_EQ(r.status, 200) << c.script;
        const QList<AnswerRow> rows = answerRows(r.body);
        // Without at least one row the loop below would compare nothing and the case would pass.
        ASSERT_FALSE(rows.isEmpty()) << c.script;
        for (const AnswerRow &row : rows)
            EXPECT_EQ(row.tags, c.tags) << c.script;
        // This looks through the whole body, not just the parsed rows, so these column names may
        // not turn up anywhere in the answer.
        EXPECT_FALSE(r.body.contains("NAME2") || r.body.contains("PER_CODE") || r.body.contains("PER_NUMMNG"))
            << c.script;
    }
}

TEST_F(MemberReadTest, NamePrefixIsMatchedLiterally)
{
    // The members come in pairs that differ only if the prefix is taken literally. As a LIKE
    // pattern "50%" would also match 1002, and "a_" would also match 1004. The doubled quote of
    // 1005 is SQL notation; the stored name has one.
    addMember(1001, "50%할인");
    addMember(1002, "50원");
    addMember(1003, "a_b");
    addMember(1004, "axb");
    addMember(1005, "O''Brien");
    addMember(1006, "O Brien");
    // The expected lists are the whole answer, not just this test's members, so no other demo
    // member may have a name beginning with these prefixes. A lone "%" or "_" finds nobody, where
    // a pattern would list everyone. The quote is expected as &apos; because the tag text is
    // compared as it stands in the XML.
    const struct {
        const char *prefix;
        QStringList names;
    } cases[] = {
        {"50%", {"50%할인"}}, {"a_", {"a_b"}}, {"O'", {"O&apos;Brien"}}, {"%", {}}, {"_", {}},
    };
    for (const auto &c : cases) {
        const Reply r =
            read("SearchPersonName.php", QStringLiteral("churchcode=demo_7351&personname=%1&gbcode=1").arg(c.prefix));
        EXPECT_EQ(column(r.body, "NAME"), c.names) << c.prefix;
    }
    // An empty name matches everyone, ordered by name then number.
    const QStringList all =
        column(read("SearchPersonName.php", "churchcode=demo_7351&personname=&gbcode=0").body, "NAME");
    // A floor instead of an exact count, so members added to demo_7351 by this or another test do
    // not upset it.
    EXPECT_TRUE(all.contains("50원") && all.contains("axb"));
    EXPECT_GT(all.size(), 60);
}

TEST_F(MemberReadTest, NameSearchGbcodeOneListsActiveMembersOnly)
{
    // 임재현 (20) moved away; 최은혁 (1) is active.
    EXPECT_EQ(column(read("SearchPersonName.php", "churchcode=demo_7351&personname=임재현&gbcode=1").body, "PER_NUM"),
              QStringList{});
    // The same name with gbcode=0 finds number 20, which shows that the empty list above comes
    // from his state and not from a member who is missing.
    EXPECT_EQ(column(read("SearchPersonName.php", "churchcode=demo_7351&personname=임재현&gbcode=0").body, "PER_NUM"),
              QStringList{"20"});
    // A search without a match answers with the empty document, not with an error text, so a
    // client can parse it like any other answer.
    const Reply none = read("SearchPersonName.php", "churchcode=demo_7351&personname=없는이름&gbcode=0");
    EXPECT_EQ(none.body, kEmptyDocument);
}

TEST_F(MemberReadTest, AnotherChurchsTokenNeverSeesDemoMembers)
{
    // Both churches have a 김성호 numbered 4; each token sees only its own.
    const Reply own = read("SearchPersonNumber.php", "churchcode=test_0001&personcode=4", tokenOf("test1"));
    // Number and name are the same in both churches, so only the phone number can tell which
    // member was returned.
    ASSERT_EQ(answerRows(own.body).size(), 1);
    EXPECT_EQ(tag(own.body, "HAND_PHONE"), "253-555-0104");
    // No churchcode is sent here, so the church can come only from the token. The next read asks
    // for number 4 in the same way with the demo token and must get the other phone number.
    const Reply byName = read("SearchPersonName.php", "personname=김성호&gbcode=0", tokenOf("test1"));
    EXPECT_EQ(column(byName.body, "HAND_PHONE"), QStringList{"253-555-0104"});
    EXPECT_EQ(column(read("SearchPersonNumber.php", "personcode=4").body, "HAND_PHONE"), QStringList{"213-555-0142"});

    // Naming the other church is refused outright.
    const Reply claimed = read("SearchPersonNumber.php", "churchcode=demo_7351&personcode=4", tokenOf("test1"));
    EXPECT_EQ(claimed.status, 403);
    EXPECT_EQ(claimed.body, "ERROR CHURCH_MISMATCH");

    // A group of the same name in the demo church adds nobody to test_0001's group.
    exec("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', '찬양팀', 1)");
    // Group and member numbers mean something only together with the church code. A query matching
    // the group by name alone would add number 1 to this list, and numbers 2 and 6 to the demo
    // church's list below.
    EXPECT_EQ(column(read("SearchPersonGroup.php", "groupcode=찬양팀&churchcode=test_0001", tokenOf("test1")).body,
                     "PER_NUM"),
              (QStringList{"2", "6"}));
    EXPECT_EQ(column(read("SearchPersonGroup.php", "groupcode=찬양팀&churchcode=demo_7351").body, "PER_NUM"),
              QStringList{"1"});
}

TEST_F(MemberReadTest, ReadsNeedAMemberRightAndALevelThatHasRights)
{
    // An empty token would be answered with 401 and the 403 checks below would then fail for the
    // wrong reason, so the login is checked first.
    const QString guest = fixture->login("guest3");
    ASSERT_FALSE(guest.isEmpty());
    for (const char *script :
         {"SearchPersonNumber.php", "SearchPersonName.php", "SearchPersonField.php", "SearchPersonDate.php",
          "SearchPersonGroup.php", "SearchPersonTopTen.php", "getPernumList.php"}) {
        // One query carries the parameters of all seven scripts, so that none of them can refuse
        // for want of a parameter; what is left is the missing right.
        const Reply r = read(script,
                             "churchcode=demo_7351&personcode=1&personname=최&gbcode=21&keyword1=2015-01-01"
                             "&keyword2=2016-01-01&groupcode=1교구",
                             guest);
        EXPECT_EQ(r.status, 403) << script;
        EXPECT_EQ(r.body, "ERROR DENIED") << script;
    }
    // The dashboard counters are for every signed-in user.
    EXPECT_EQ(answerRows(read("SearchCountPerson.php", "churchcode=demo_7351&gbcode=1", guest).body).size(), 1);
    // No session at all gives 401, whereas a session without the right gives 403 above.
    EXPECT_EQ(read("SearchPersonNumber.php", "churchcode=demo_7351&personcode=1", QString()).status, 401);
}

// One member's details follow the binding of the member view's check, and so do the name and field
// searches, which return nearly every detail of the members they list.
TEST_F(MemberReadTest, DistrictBoundUserReadsDetailsOnlyOfMembersInTheDistrict)
{
    // Both numbers are looked up in the data, so the test does not depend on who lives where in
    // the demo church. In SQL a NULL district does not satisfy <>, so the outside member really
    // has another district.
    const QString inside = scalar("SELECT MIN(PER_NUM) FROM Person WHERE churchcode = 'demo_7351'"
                                  " AND KYOGU = '1교구'")
                               .toString();
    const QString outside = scalar("SELECT MIN(PER_NUM) FROM Person WHERE churchcode = 'demo_7351'"
                                   " AND KYOGU <> '1교구'")
                                .toString();
    // The getSimbangInfo.php read is asked by family and not by member number, so it needs the
    // family code of the outside member.
    const QString family =
        scalar("SELECT FAMILY_CODE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = " + outside).toString();
    const QString bound = tokenOf("kyogu1");
    struct Case {
        const char *script;
        QString query;
    };
    const std::vector<Case> details = {
        {"SearchPersonNumber.php", "personcode=" + outside}, {"SearchPersonMemo.php", "code=" + outside},
        {"SearchJikbunInfo.php", "personcode=" + outside},   {"SearchService.php", "code=" + outside},
        {"getSimbangInfo.php", "familycode=" + family},
    };
    for (const Case &c : details) {
        const Reply r = read(c.script, "churchcode=demo_7351&" + c.query, bound);
        EXPECT_EQ(r.status, 403) << c.script;
        EXPECT_EQ(r.body, "ERROR DENIED") << c.script;
        // The same request from the unbound administrator succeeds, so the refusal above is due to
        // the district and not to a faulty query.
        EXPECT_EQ(read(c.script, "churchcode=demo_7351&" + c.query, tokenOf("demo1")).status, 200) << c.script;
    }
    EXPECT_EQ(
        column(read("SearchPersonNumber.php", "churchcode=demo_7351&personcode=" + inside, bound).body, "PER_NUM"),
        QStringList{inside});
    // the name and field searches list only members of the user's district, which the unbound
    // administrator still finds
    for (const Case &c : std::vector<Case>{{"SearchPersonName.php", "personname=&gbcode=0"},
                                           {"SearchPersonField.php", "keyword=&gbcode=0"},
                                           {"SearchPersonField.php", "gbcode=99"}}) {
        // A search is not refused as the detail reads are: the answer is 200-style rows with the
        // outside members left out. The field search lists members even for gbcode=99 without a
        // keyword, so that path needs the district filter too; the date search answers the same
        // code with the empty document.
        const QStringList found = column(read(c.script, "churchcode=demo_7351&" + c.query, bound).body, "PER_NUM");
        EXPECT_TRUE(found.contains(inside)) << c.script << " " << c.query.toStdString();
        EXPECT_FALSE(found.contains(outside)) << c.script << " " << c.query.toStdString();
        // Finding the outside member with demo1 proves that the criteria do match him and that
        // only the binding hid him.
        EXPECT_TRUE(column(read(c.script, "churchcode=demo_7351&" + c.query, tokenOf("demo1")).body, "PER_NUM")
                        .contains(outside))
            << c.script;
    }
}

// The finance program reads members only through its form post of the name search.
TEST_F(MemberReadTest, FinanceSessionReadsNoGetScript)
{
    const QString finance = financeTokenOf("fin1");
    ASSERT_FALSE(finance.isEmpty());
    // The refusal includes SearchCountPerson.php, which even guest3 may read, so a finance session
    // is narrower here than a membership session without rights. SearchPersonName.php is refused
    // as a GET although its form post is open to the same program.
    for (const char *script : {"SearchPersonName.php", "SearchCountPerson.php", "getCodeList.php",
                               "SearchPersonNumber.php", "getGroupList.php", "statisticsKyogu.php"}) {
        const Reply r = read(script, "churchcode=demo_7351&personname=최&gbcode=0&personcode=1", finance);
        EXPECT_EQ(r.status, 403) << script;
        EXPECT_EQ(r.body, "ERROR DENIED") << script;
    }
}

TEST_F(MemberReadTest, MemberNumbersListEveryStateInNumericOrder)
{
    // The rows go in as 10, 9, 3, so insertion order cannot pass for numeric order, and text order
    // would put 10 directly after 1. Two of them have states other than 교인 and must be listed all
    // the same.
    exec("INSERT INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('test_0001', 10, 'LA선교회', '헌금기관'),"
         " ('test_0001', 9, '이사간교인', '이사'), ('test_0001', 3, '교인셋', '교인')");
    const Reply r = read("getPernumList.php", "churchcode=test_0001", tokenOf("test1"));
    // Deleted before the checks, which use only the answer already received. Number 3 is active
    // and would otherwise raise the counts that another test expects of this church.
    exec("DELETE FROM Person WHERE churchcode = 'test_0001' AND PER_NUM IN (3, 9, 10)");
    EXPECT_EQ(column(r.body, "per_num"), (QStringList{"1", "2", "3", "4", "5", "6", "9", "10"}));
    // value(0) gives an empty row when the answer has none, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(answerRows(r.body).value(0).tags, QStringList{"per_num"});
}

TEST_F(MemberReadTest, CountsOfMembersAndHouseholds)
{
    // test_0001: two families of five active members; add one removed member and one active
    // member without a family code (a household of his own).
    exec("INSERT INTO Person (churchcode, PER_NUM, NAME, FAMILY_CODE, STATE) VALUES"
         " ('test_0001', 50, '떠난교인', '', '이사'), ('test_0001', 51, '혼자교인', NULL, '교인')");
    // Active members are 5 + 1 = 6 and all members 7. Active households are the two families plus
    // number 51, so 3, and number 50 makes 4. An empty family code and a NULL one each count as a
    // household; COUNT(DISTINCT FAMILY_CODE) would skip the NULL and give 2 and 3.
    const struct {
        const char *script;
        const char *gbcode;
        const char *count;
    } cases[] = {
        {"SearchCountPerson.php", "1", "6"},
        {"SearchCountPerson.php", "0", "7"},
        {"SearchCountFamily.php", "1", "3"},
        {"SearchCountFamily.php", "0", "4"},
    };
    for (const auto &c : cases) {
        const Reply r =
            read(c.script, QStringLiteral("churchcode=test_0001&gbcode=%1").arg(c.gbcode), tokenOf("test1"));
        // The whole document is compared, so the declaration, its quotes and the absence of line
        // breaks are fixed along with the number.
        EXPECT_EQ(r.body,
                  QStringLiteral("<?xml version='1.0' encoding='euc-kr'?><result><row><CCNT>%1</CCNT></row></result>")
                      .arg(c.count))
            << c.script << " gbcode=" << c.gbcode;
    }
    exec("DELETE FROM Person WHERE churchcode = 'test_0001' AND PER_NUM IN (50, 51)");
}

TEST_F(MemberReadTest, BirthdayRangesWrapAcrossTheYearEndAndKeepTheCalendarsApart)
{
    // The dates sit on both sides of the range from 20 December to 19 January: 12-25 and 01-05 lie
    // inside, 12-19 and 01-20 each miss it by one day. Number 1102 has no calendar and is expected
    // among the solar birthdays; 1106 has a fitting date but has moved away and may appear in no
    // answer.
    addMember(1101, "생일양1225", "BIRTHDAY, lunar_sun", "'1990-12-25', '양'");
    addMember(1102, "생일양0105", "BIRTHDAY, lunar_sun", "'1985-01-05', NULL");
    addMember(1103, "생일양0120", "BIRTHDAY, lunar_sun", "'1980-01-20', '양'");
    addMember(1104, "생일양1219", "BIRTHDAY, lunar_sun", "'1975-12-19', '양'");
    addMember(1105, "생일음1225", "BIRTHDAY, lunar_sun", "'1950-12-25', '음'");
    addMember(1106, "생일이사1226", "BIRTHDAY, lunar_sun, STATE", "'1991-12-26', '양', '이사'");
    // Codes 16 and 17 take a range of month and day, solar and lunar; 18 and 19 take one day in
    // the same two calendars. Code 20 takes two single days, solar first and lunar second, and not
    // a range: 1/5 with 12/25 finds solar 01-05 and lunar 12-25 but not 01-20. Swapping the pairs
    // leaves only the solar 12-25.
    const struct {
        const char *query;
        QStringList names;
    } cases[] = {
        {"gbcode=16&keyword1=12&keyword2=20&keyword3=1&keyword4=19", {"생일양1225", "생일양0105"}},
        {"gbcode=17&keyword1=12&keyword2=20&keyword3=1&keyword4=19", {"생일음1225"}},
        {"gbcode=16&keyword1=1&keyword2=1&keyword3=1&keyword4=31", {"생일양0105", "생일양0120"}},
        {"gbcode=18&keyword1=12&keyword2=25&keyword3=&keyword4=", {"생일양1225"}},
        {"gbcode=19&keyword1=12&keyword2=25&keyword3=&keyword4=", {"생일음1225"}},
        {"gbcode=20&keyword1=1&keyword2=5&keyword3=12&keyword4=25", {"생일양0105", "생일음1225"}},
        {"gbcode=20&keyword1=12&keyword2=25&keyword3=1&keyword4=5", {"생일양1225"}},
    };
    for (const auto &c : cases) {
        const Reply r = read("SearchPersonDate.php", QString::fromUtf8(c.query) + "&churchcode=demo_7351");
        EXPECT_EQ(ownNames(r.body, "생일"), c.names) << c.query;
    }
}

TEST_F(MemberReadTest, FebruaryTwentyNinthBirthdaysFallOnTheTwentyEighthInOtherYears)
{
    addMember(1201, "윤일생", "BIRTHDAY, lunar_sun", "'2000-02-29', '양'");
    // The expected counts depend on the year in which the test runs. In a common year the 28th
    // finds the member and the 29th does not; in a leap year it is the other way round.
    const bool leap = QDate::isLeapYear(QDate::currentDate().year());
    const QString on28 = read("SearchPersonDate.php", "gbcode=18&keyword1=2&keyword2=28&keyword3=&keyword4=").body;
    const QString on29 = read("SearchPersonDate.php", "gbcode=18&keyword1=02&keyword2=29&keyword3=&keyword4=").body;
    // A range of one day has to follow the same rule as the single-day search with code 18.
    const QString range = read("SearchPersonDate.php", "gbcode=16&keyword1=2&keyword2=28&keyword3=2&keyword4=28").body;
    EXPECT_EQ(ownNames(on28, "윤일생").size(), leap ? 0 : 1);
    EXPECT_EQ(ownNames(on29, "윤일생").size(), leap ? 1 : 0);
    EXPECT_EQ(ownNames(range, "윤일생").size(), leap ? 0 : 1);
}

TEST_F(MemberReadTest, TextDatesAreFoundInEitherWrittenFormButGarbageNever)
{
    // youa_day holds text, so it can contain a date in either form or no date at all. As text
    // '2001-05-32' sorts between the last of May and the first of June and would slip into a wide
    // range, so a value must be a real date to be found.
    addMember(1301, "세례일자가", "youa_day", "'2001-05-06'");
    addMember(1302, "세례일자나", "youa_day", "'05/20/2001'");
    addMember(1303, "세례일자다", "youa_day", "'garbage'");
    addMember(1304, "세례일자라", "youa_day", "'2001-05-32'");
    addMember(1305, "세례일자마", "youa_day", "'2001-06-01'");
    // In the second case 05/07/2001 is 7 May, which leaves out the 6th and includes the 20th, the
    // upper limit itself. Read as 5 July, it would lie after the end and find nobody. The widest
    // range still leaves out 1303 and 1304.
    const struct {
        const char *from;
        const char *to;
        QStringList names;
    } cases[] = {
        {"2001-05-01", "2001-05-31", {"세례일자가", "세례일자나"}},
        {"05/07/2001", "2001-05-20", {"세례일자나"}},
        {"1000-01-01", "2999-12-31", {"세례일자가", "세례일자나", "세례일자마"}},
    };
    for (const auto &c : cases) {
        const Reply r =
            read("SearchPersonDate.php",
                 QStringLiteral("churchcode=demo_7351&keyword1=%1&keyword2=%2&gbcode=22").arg(c.from, c.to));
        EXPECT_EQ(ownNames(r.body, "세례일자"), c.names) << c.from << " " << c.to;
    }
    // An unreadable limit in the request is an error, unlike an unreadable stored value, which is
    // just not found. An unknown gbcode is no error either and gives the empty document.
    EXPECT_EQ(read("SearchPersonDate.php", "churchcode=demo_7351&keyword1=garbage&keyword2=2001-05-31&gbcode=22").body,
              "ERROR BAD_VALUE");
    EXPECT_EQ(
        read("SearchPersonDate.php", "churchcode=demo_7351&keyword1=2001-01-01&keyword2=2001-12-31&gbcode=99").body,
        kEmptyDocument);
}

TEST_F(MemberReadTest, FieldSearchPrefixAndEqualityCriteria)
{
    addMember(1401, "필드가", "carnum, JIKBUN", "'7KD%214', '집사'");
    addMember(1402, "필드나", "carnum, JIKBUN", "'7KDX214', '집사님'");
    // With code 2 the keyword is a literal prefix of the car number, so "7KD%" finds only 1401 and
    // "7KD" finds both. With code 10 the stored 집사 does not answer to the longer 집사님.
    const struct {
        const char *query;
        QStringList names;
    } cases[] = {
        {"keyword=7KD%&gbcode=2", {"필드가"}},
        {"keyword=7KD&gbcode=2", {"필드가", "필드나"}},
        {"keyword=집사님&gbcode=10", {"필드나"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ownNames(read("SearchPersonField.php", QString::fromUtf8(c.query)).body, "필드"), c.names) << c.query;
}

TEST_F(MemberReadTest, FinanceFormPostIsAnsweredInCp949)
{
    // The token is taken from the login answer itself, so the test goes the program's whole way
    // from login to search.
    const Reply login = fixture->get("loginFin.php", "id1=fin1&passwd1=orvela7351");
    const auto m = QRegularExpression(QStringLiteral("<token>([^<]*)</token>")).match(login.body);
    ASSERT_TRUE(m.hasMatch()) << login.body.toStdString();
    const QString finance = m.captured(1);

    // The name is turned into CP949 bytes before percent-encoding. The service must therefore
    // decode the form as CP949; read as UTF-8, the bytes would not give this name.
    const QByteArray name =
        orvela::encodeCp949(QStringLiteral("최은혁"), orvela::Cp949Fallback::XmlReference).toPercentEncoding();
    const QString path = QStringLiteral("/orvelacloudus/SearchPersonName.php");
    const QByteArray form = "application/x-www-form-urlencoded";
    // The body ends in a line break after gbcode=0, which must not spoil the last value.
    const Reply r = fixture->post(path, "churchcode=demo_7351&personname=" + name + "&gbcode=0\r\n", form, finance);
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.headers.value("content-type").contains("EUC-KR"));
    // Bytes that are not valid CP949 become an empty text here, so the following checks fail in
    // the ordinary way. The tag list is that of the name search, the same as for the GET.
    const QString text = orvela::decodeCp949(r.bytes).value_or(QString());
    EXPECT_EQ(answerRows(text).value(0).tags, nameSearchTags());
    EXPECT_EQ(answerRows(text).value(0)["NAME"], "최은혁");
    EXPECT_EQ(answerRows(text).value(0)["KYOGU"], "1교구");
    // The content type alone proves nothing about the bytes: the name must not be present in its
    // UTF-8 form.
    EXPECT_FALSE(r.bytes.contains(QStringLiteral("최은혁").toUtf8()));

    const QByteArray nobody =
        orvela::encodeCp949(QStringLiteral("없는사람"), orvela::Cp949Fallback::XmlReference).toPercentEncoding();
    EXPECT_EQ(fixture->post(path, "churchcode=demo_7351&personname=" + nobody + "&gbcode=0\r\n", form, finance).bytes,
              kEmptyDocument.toLatin1());

    // A finance session reads names only; a membership user still needs a member right.
    EXPECT_EQ(read("SearchPersonNumber.php", "churchcode=demo_7351&personcode=1", finance).status, 403);
    // The form post is no way round the rights: a membership session without a member right is
    // refused here just as on the GET.
    EXPECT_EQ(fixture->post(path, "personname=" + name + "&gbcode=0", form, fixture->login("guest3")).status, 403);
}

} // namespace
