// Pastoral visits and attendance over real HTTPS: what the visit card and the attendance form
// write and read, the district binding of visits, duplicates, and church isolation of the scripts
// that name a row by its key alone.
#include "ServiceTestSupport.h"

#include <QRegularExpression>

using namespace orvela::service::testing;

namespace
{

// Sends the visit and attendance scripts requests as users with different rights, and checks both
// the answer and the rows left in the database. Rows a test needs beforehand are put in directly
// by the helpers, past the service's own checks, and their keys go into the requests. Keys made by
// the service are cut from its "OK <key>" answers instead. The tests share one database, so their
// counts and exact lists are narrowed to a family, member, day or key.
const QString kDemo = QStringLiteral("demo_7351");
const QString kTest = QStringLiteral("test_0001");

class VisitAttendanceTest : public ServiceSuite<VisitAttendanceTest>
{
public:
    static constexpr const char *kDatabase = "service_visit_attend";

protected:
    // Returns the key of the new row, which the tests pass on as selectcode. The values are bound
    // in the order of the placeholders (church, subject, district, family), not in the order of
    // the parameters; date, pastor, name and memo are the same for each visit.
    static int addVisit(const QString &church, const QString &family, const QString &kyogu, const QString &subject)
    {
        return adminInsert(
            "INSERT INTO simbang (churchcode, sb_date, sb_pastor, sb_name, sb_subject, sb_gyogu, sb_guyuk,"
            " sb_memo, sb_code) VALUES (?, '2011-04-10', '김목사', '방문대상', ?, ?, '1구역', '기도', ?)",
            {church, subject, kyogu, family});
    }
    // The condition goes into the statement as it stands, and the values fill its question marks
    // in order.
    static int visitCount(const QString &where, const QVariantList &values)
    {
        return adminCount("SELECT COUNT(*) FROM simbang WHERE " + where, values);
    }
    // The name is made from the number, as 시험9340 for 9340, so members with four-digit numbers
    // sort by name as they do by number.
    static int addAttendance(const QString &church, int member, const QString &service, const QString &day)
    {
        return adminInsert(
            "INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) VALUES (?, ?, ?, ?, ?)",
            {church, member, QStringLiteral("시험%1").arg(member), service, day});
    }
};

// Accepts "OK 12" but not "OK 0", the answer for attendance that was already recorded. "OK 1"
// matches as well, so this cannot tell a first key from a count of one changed row.
bool isNewKey(const QString &answer)
{
    return QRegularExpression("^OK [1-9][0-9]*$").match(answer).hasMatch();
}

TEST_F(VisitAttendanceTest, EveryScriptRefusesARequestWithoutSession)
{
    // One query carries parameters of several scripts together; the answer must be about the
    // session, whatever else a script would find lacking.
    for (const char *script : {"getSimbangInfo.php", "SimbangInsert.php", "SimbangUpdate.php", "SimbangDelete.php",
                               "SearchAttendList.php", "SearchAttendListAll.php", "SearchAttendance.php",
                               "statisticsAttend3.php", "AttendanceInsert.php", "AttendanceDelete.php"}) {
        const Reply r = fixture->get(script, "churchcode=demo_7351&selectcode=1&familycode=4&attendday=2011-05-01");
        EXPECT_EQ(r.status, 401) << script;
        EXPECT_EQ(r.body, "ERROR AUTH") << script;
    }
}

TEST_F(VisitAttendanceTest, VisitCardAddsListsChangesAndDeletesVisitsOfAFamily)
{
    // %1 takes the date and %2 the subject. The memo holds a line break, which has to come back
    // unchanged in the list.
    const QString add = QStringLiteral("sbdate=%1&sbpastor=김목사&sbcode=9301&sbname=홍길동&sbgyogu=1교구&sbguyuk=1구역"
                                       "&sbsubject=%2&sbmemo=첫줄\n둘째줄&churchcode=demo_7351");
    // Month/day/year is accepted along with the ISO form and read back as 2011-03-15. The form
    // with dots, day first, is refused below.
    const QString older = getAs("demo1", "SimbangInsert.php", add.arg("03/15/2011", "대심방")).body;
    const QString newer = getAs("demo1", "SimbangInsert.php", add.arg("2011-06-01", "병문안")).body;
    ASSERT_TRUE(isNewKey(older) && isNewKey(newer)) << older.toStdString() << newer.toStdString();
    EXPECT_EQ(getAs("demo1", "SimbangInsert.php", add.arg("15.03.2011", "x")).body, "ERROR BAD_VALUE");

    const Reply list = getAs("demo1", "getSimbangInfo.php", "familycode=9301&churchcode=demo_7351");
    const auto rows = answerRows(list.body);
    // Two rows, so the insert refused for its date left nothing behind.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].tags,
              QStringList({"sb_date", "sb_pastor", "sb_name", "sb_subject", "sb_gyogu", "sb_guyuk", "sb_memo", "id"}));
    // The later visit comes first, though it was added second.
    EXPECT_EQ(column(list.body, "sb_date"), QStringList({"2011-06-01", "2011-03-15"}));
    // mid(3) drops "OK " and leaves the key.
    EXPECT_EQ(column(list.body, "id"), QStringList({newer.mid(3), older.mid(3)}));
    EXPECT_EQ(rows[1]["sb_memo"], "첫줄\n둘째줄");

    // The update sends no name, district or family. The count below finds the row only if those
    // three kept their values while the four sent ones changed.
    EXPECT_EQ(getAs("demo1", "SimbangUpdate.php",
                    "selectcode=" + older.mid(3) +
                        "&sbdate=2011-03-16&sbpastor=이목사&sbsubject=심방&sbmemo=고침&churchcode=demo_7351")
                  .body,
              "OK 1");
    EXPECT_EQ(
        visitCount(
            "id = ? AND sb_date = '2011-03-16' AND sb_pastor = '이목사' AND sb_subject = '심방' AND sb_memo = '고침'"
            " AND sb_name = '홍길동' AND sb_gyogu = '1교구' AND sb_code = '9301'",
            {older.mid(3).toInt()}),
        1);

    // The request names no church; the row must be found by its key and the session alone.
    EXPECT_EQ(getAs("demo1", "SimbangDelete.php", "selectcode=" + newer.mid(3)).body, "OK 1");
    EXPECT_EQ(column(getAs("demo1", "getSimbangInfo.php", "familycode=9301&churchcode=demo_7351").body, "id"),
              QStringList({older.mid(3)}));
}

TEST_F(VisitAttendanceTest, VisitWithoutWhatTheCardRequiresIsRefused)
{
    const QMap<QString, QString> complete = {
        {"sbdate", "2012-02-03"}, {"sbpastor", "김목사"}, {"sbcode", "9320"},      {"sbname", "홍길동"},
        {"sbgyogu", "1교구"},     {"sbguyuk", "1구역"},   {"sbsubject", "대심방"}, {"sbmemo", "기도"},
    };
    // Builds the complete request with the value of one key replaced, so that each refusal can
    // only come from that one field.
    const auto query = [&](const QString &key, const QString &value) {
        QStringList pairs{"churchcode=demo_7351"};
        for (auto it = complete.cbegin(); it != complete.cend(); ++it)
            pairs << it.key() + "=" + (it.key() == key ? value : it.value());
        return pairs.join('&');
    };
    // A name of one blank counts as missing, and so does the pastor text 심방목사선택 ("choose visiting
    // pastor"), which is a prompt and not a name.
    const struct {
        const char *key;
        QString value;
    } missing[] = {{"sbdate", ""},    {"sbcode", ""}, {"sbname", " "},  {"sbguyuk", ""},
                   {"sbsubject", ""}, {"sbmemo", ""}, {"sbpastor", ""}, {"sbpastor", "심방목사선택"}};
    for (const auto &m : missing)
        EXPECT_EQ(getAs("demo1", "SimbangInsert.php", query(m.key, m.value)).body, "ERROR BAD_VALUE") << m.key;
    // A refusal must come before anything is stored. The accepted insert below then brings the
    // count to exactly one.
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM simbang WHERE churchcode = 'demo_7351' AND sb_code = '9320'"), 0);
    // The district is not required.
    EXPECT_TRUE(getAs("demo1", "SimbangInsert.php", query("sbgyogu", "")).body.startsWith("OK "));
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM simbang WHERE churchcode = 'demo_7351' AND sb_code = '9320'"), 1);
}

TEST_F(VisitAttendanceTest, VisitsFollowTheRightsAndTheDistrictTheyAreStoredUnder)
{
    // The user kyogu1 may work on the first of these visits and not on the second; only their
    // districts differ.
    const int own = addVisit(kDemo, "9310", "1교구", "원래 주제");
    const int other = addVisit(kDemo, "9311", "2교구", "원래 주제");
    const QString add =
        QStringLiteral("sbdate=2011-05-01&sbpastor=김목사&sbcode=9312&sbname=홍길동&sbgyogu=%1&sbguyuk=1구역"
                       "&sbsubject=대심방&sbmemo=기도&churchcode=demo_7351");
    // The memo is empty here and the change still succeeds, while a new visit without a memo is
    // refused.
    const QString change =
        QStringLiteral("selectcode=%1&sbdate=2011-05-02&sbpastor=김목사&sbsubject=바뀜&sbmemo=&churchcode=demo_7351");
    struct Case {
        const char *user;
        const char *script;
        QString query;
        const char *answer; // "OK" for any success
    };
    // The order matters for the visit "own": guest3 tries to delete it first, and the last case
    // can only change it if it is still there. A visit without a district is refused to kyogu1,
    // although demo1 may add one, since it would lie outside the user's own district.
    const Case cases[] = {
        {"guest3", "getSimbangInfo.php", "familycode=9310&churchcode=demo_7351", "ERROR DENIED"},
        {"guest3", "SimbangInsert.php", add.arg("1교구"), "ERROR DENIED"},
        {"guest3", "SimbangDelete.php", QStringLiteral("selectcode=%1").arg(own), "ERROR DENIED"},
        {"kyogu1", "SimbangInsert.php", add.arg("2교구"), "ERROR DENIED"},
        {"kyogu1", "SimbangInsert.php", add.arg(""), "ERROR DENIED"},
        {"kyogu1", "SimbangUpdate.php", change.arg(other), "ERROR DENIED"},
        {"kyogu1", "SimbangDelete.php", QStringLiteral("selectcode=%1").arg(other), "ERROR DENIED"},
        {"kyogu1", "SimbangInsert.php", add.arg("1교구"), "OK"},
        {"kyogu1", "SimbangUpdate.php", change.arg(own), "OK"},
    };
    for (const Case &c : cases) {
        const Reply r = getAs(c.user, c.script, c.query);
        EXPECT_TRUE(r.body.startsWith(c.answer)) << c.user << " " << c.script << ": " << r.body.toStdString();
        if (QString(c.answer) == "ERROR DENIED")
            EXPECT_EQ(r.status, 403) << c.user << " " << c.script;
    }
    // The refused update and delete left the other district's visit as it was.
    EXPECT_EQ(visitCount("id = ? AND sb_subject = '원래 주제'", {other}), 1);
    EXPECT_EQ(visitCount("id = ? AND sb_subject = '바뀜'", {own}), 1);
    // Four inserts were sent for this family and three refused, so one row remains.
    EXPECT_EQ(visitCount("churchcode = 'demo_7351' AND sb_code = '9312'", {}), 1);
}

TEST_F(VisitAttendanceTest, RowKeysOfAnotherChurchAreNotFoundAndTheRowsStay)
{
    const int visit = addVisit(kDemo, "9320", "1교구", "데모 심방");
    addMember(kDemo, 9320, "1교구");
    const int attendance = addAttendance(kDemo, 9320, "주일예배", "2011-05-01");

    // The user test1 belongs to the other church and sends that church's code or none at all. The
    // answer is "not found" and not "denied", as for a key that has no row.
    const struct {
        const char *script;
        QString query;
    } cases[] = {
        {"SimbangUpdate.php",
         QStringLiteral("selectcode=%1&sbdate=2011-01-01&sbpastor=x&sbsubject=x&sbmemo=x&churchcode=test_0001")
             .arg(visit)},
        {"SimbangDelete.php", QStringLiteral("selectcode=%1").arg(visit)},
        {"AttendanceDelete.php", QStringLiteral("selectcode=%1").arg(attendance)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getAs("test1", c.script, c.query).body, "ERROR NOT_FOUND") << c.script;
    // The answer alone would not show a row changed or deleted before the refusal, so both rows
    // are looked up.
    EXPECT_EQ(visitCount("id = ? AND sb_subject = '데모 심방'", {visit}), 1);
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM attendance WHERE RecID = ?", {attendance}), 1);
}

TEST_F(VisitAttendanceTest, AttendanceIsRecordedOncePerMemberServiceAndDay)
{
    // The member is in the second district, yet kyogu1 records the attendance below: unlike
    // visits, attendance is not held to the user's district.
    addMember(kDemo, 9330, "2교구");
    // The number is filled in first and takes %1; the following call with two texts then fills %2
    // and %3 together.
    const QString query = QStringLiteral("churchcode=demo_7351&personcode=%1&username=홍길동&prayname=%2&attendday=%3");
    const QString first = getAs("kyogu1", "AttendanceInsert.php", query.arg(9330).arg("주일예배", "2011-05-08")).body;
    EXPECT_TRUE(isNewKey(first)) << first.toStdString();

    // Member, service and day together make a record. Repeating all three gives "OK 0", even from
    // another user, while another service or another day gives a new key. Member 9339 was never
    // added, so its attendance is not found.
    const struct {
        QString query;
        const char *answer; // "OK" for a new key
    } cases[] = {
        {query.arg(9330).arg("주일예배", "2011-05-08"), "OK 0"},
        {query.arg(9330).arg("수요예배", "2011-05-08"), "OK"},
        {query.arg(9330).arg("주일예배", "2011-05-15"), "OK"},
        {query.arg(9339).arg("주일예배", "2011-05-08"), "ERROR NOT_FOUND"},
        {query.arg(9330).arg("", "2011-05-08"), "ERROR BAD_VALUE"},
        {query.arg(9330).arg("주일예배", ""), "ERROR BAD_VALUE"},
        {query.arg(9330).arg("주일예배", "next sunday"), "ERROR BAD_VALUE"},
    };
    for (const auto &c : cases) {
        const QString answer = getAs("demo1", "AttendanceInsert.php", c.query).body;
        if (QString(c.answer) == "OK")
            EXPECT_TRUE(isNewKey(answer)) << c.query.toStdString() << " " << answer.toStdString();
        else
            EXPECT_EQ(answer, c.answer) << c.query.toStdString();
    }
    // The first request and the two cases answered with a new key make three rows; the repeat
    // added none.
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM attendance WHERE churchcode = 'demo_7351' AND Per_num = 9330"), 3);
    EXPECT_EQ(getAs("guest3", "AttendanceInsert.php", query.arg(9330).arg("새벽기도", "2011-05-08")).body,
              "ERROR DENIED");
}

TEST_F(VisitAttendanceTest, DayListsStatisticsAndMemberHistoryReadTheRecordedRows)
{
    for (int member : {9340, 9341, 9342})
        addMember(kDemo, member, "1교구");
    // Member 9341 is entered before 9340 so that the order of keys differs from the order of
    // names, and a list sorted by key would fail. The row of the other church has the same member
    // number, service and day as b, and must not turn up in any result.
    const int a = addAttendance(kDemo, 9341, "주일예배", "2011-07-03");
    const int b = addAttendance(kDemo, 9340, "주일예배", "2011-07-03");
    const int c = addAttendance(kDemo, 9342, "수요예배", "2011-07-03");
    const int d = addAttendance(kDemo, 9340, "수요예배", "2011-07-06");
    addAttendance(kTest, 9340, "주일예배", "2011-07-03");

    // Both ends of the range count: the same day given twice returns that day's rows. Row d, three
    // days later, stays out.
    const Reply day =
        getAs("demo1", "SearchAttendListAll.php", "keyword1=2011-07-03&keyword2=2011-07-03&churchcode=demo_7351");
    ASSERT_FALSE(answerRows(day.body).isEmpty()) << day.body.toStdString();
    EXPECT_EQ(answerRows(day.body)[0].tags, QStringList({"RecID", "Per_num", "Per_name", "PrayName", "attendDay"}));
    // by service, then by name
    EXPECT_EQ(column(day.body, "RecID"), QStringList({QString::number(c), QString::number(b), QString::number(a)}));
    EXPECT_EQ(column(day.body, "attendDay"), QStringList({"2011-07-03", "2011-07-03", "2011-07-03"}));

    const Reply service = getAs("demo1", "SearchAttendList.php",
                                "prayname=수요예배&keyword1=2011-07-01&keyword2=2011-07-31&churchcode=demo_7351");
    // Only the rows of the named service are left, the earlier day first.
    EXPECT_EQ(column(service.body, "RecID"), QStringList({QString::number(c), QString::number(d)}));

    const Reply stats = getAs("kyogu1", "statisticsAttend3.php", "attendday=2011-07-03&churchcode=demo_7351");
    // One row for each service, with its attendance count in COLUMN3: c makes 1, a and b make 2.
    // The other church's row would have made it 3.
    EXPECT_EQ(stats.body,
              "<?xml version='1.0' encoding='euc-kr'?><result>"
              "<row><attendDay>2011-07-03</attendDay><PrayName>수요예배</PrayName><COLUMN3>1</COLUMN3></row>"
              "<row><attendDay>2011-07-03</attendDay><PrayName>주일예배</PrayName><COLUMN3>2</COLUMN3></row>"
              "</result>");
    // A day without attendance gives the empty document, not an error.
    EXPECT_EQ(getAs("demo1", "statisticsAttend3.php", "attendday=2011-07-04&churchcode=demo_7351").body,
              kEmptyDocument);

    // A member's own history runs the other way, the latest day first: d of July 6, then b of July
    // 3.
    EXPECT_EQ(column(getAs("demo1", "SearchAttendance.php", "personcode=9340&churchcode=demo_7351").body, "RecID"),
              QStringList({QString::number(d), QString::number(b)}));
    EXPECT_EQ(getAs("guest3", "SearchAttendListAll.php", "keyword1=2011-07-03&keyword2=2011-07-03").body,
              "ERROR DENIED");
}

TEST_F(VisitAttendanceTest, DeletingAttendanceTakesTheNamedRowOnly)
{
    addMember(kDemo, 9350, "1교구");
    // Both rows have the same member and service, so a delete that went by those instead of the
    // key would take both.
    const int kept = addAttendance(kDemo, 9350, "주일예배", "2011-08-07");
    const int removed = addAttendance(kDemo, 9350, "주일예배", "2011-08-14");

    EXPECT_EQ(getAs("guest3", "AttendanceDelete.php", QStringLiteral("selectcode=%1").arg(removed)).body,
              "ERROR DENIED");
    // "OK 1" also shows that the refused delete before it had left the row in place.
    EXPECT_EQ(getAs("demo1", "AttendanceDelete.php", QStringLiteral("selectcode=%1").arg(removed)).body, "OK 1");
    EXPECT_EQ(getAs("demo1", "AttendanceDelete.php", QStringLiteral("selectcode=%1").arg(removed)).body,
              "ERROR NOT_FOUND");
    // An empty key is a bad value, not a key without a row.
    EXPECT_EQ(getAs("demo1", "AttendanceDelete.php", "selectcode=").body, "ERROR BAD_VALUE");
    // One of the two rows is left, and since the removed one was no longer found above, it is the
    // kept one.
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM attendance WHERE RecID IN (?, ?)", {kept, removed}), 1);
}

} // namespace
