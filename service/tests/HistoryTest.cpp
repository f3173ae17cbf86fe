// Member history records and member notes over real HTTPS: the section reads, the writes, the
// pledge rows the service must never touch, church isolation of the row-key scripts, and the
// rights and district binding of the writes.
#include "ServiceTestSupport.h"

#include <QRegularExpression>

using namespace orvela::service::testing;

namespace
{

const QString kDemo = QStringLiteral("demo_7351");
const QString kTest = QStringLiteral("test_0001");

// The helpers write rows straight into the tables, so a test can set up what the scripts refuse to
// store, such as pledges, or rows of another church under the same member number. The scripts are
// then called as a chosen user, and both the answer and the rows left are checked. The tests that
// add members use numbers of their own, because many counts filter on the number alone or with the
// church.
class HistoryTest : public ServiceSuite<HistoryTest>
{
public:
    static constexpr const char *kDatabase = "service_history";

protected:
    // Returns the RecNo of the new row, which the update and delete scripts take as recno. The
    // section number decides which script reads the row: 0 SearchJikbunInfo, 1 SearchPart, 2
    // SearchSupport and SearchService, 3 SearchSpDate, 4 SearchEdu. Section 10 holds the pledges,
    // which none of them gives.
    static int addRecord(const QString &church, int member, int section, const QString &term, const QString &termRecord,
                         const QString &jikbunDay = QStringLiteral("2020-01-05 12:00:00"))
    {
        return adminInsert(
            "INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext, JikbunDay,"
            " JikbunChurch) VALUES (?, ?, ?, ?, ?, '', ?, '')",
            {church, member, section, term, termRecord, jikbunDay});
    }
    // The condition is pasted into the statement as it stands, so changing values belong in ?
    // marks, bound in order from the list.
    static int recordCount(const QString &where, const QVariantList &values)
    {
        return adminCount("SELECT COUNT(*) FROM PersonRecord WHERE " + where, values);
    }
    // Returns the recid of the note. The date is left to the table.
    static int addMemo(const QString &church, int member, const QString &text)
    {
        return adminInsert("INSERT INTO PersonMemo (churchcode, per_num, etc, completed) VALUES (?, ?, ?, '일반')",
                           {church, member, text});
    }
};

TEST_F(HistoryTest, EveryScriptRefusesARequestWithoutSession)
{
    // One query serves all the scripts, so some miss parameters they need: PersonRecordInsert gets
    // no recsection. They must still answer ERROR AUTH, which shows that the session is checked
    // before the values.
    for (const char *script :
         {"SearchPersonRecord.php", "SearchJikbunInfo.php", "SearchPart.php", "SearchSupport.php", "SearchSpDate.php",
          "SearchEdu.php", "SearchService.php", "PersonRecordInsert.php", "PersonRecordUpdate.php",
          "PersonRecordDelete.php", "PersonRecordDelete2.php", "PersonRecordDeleteAll.php", "SearchPersonMemo.php",
          "PersonMemoInsert.php", "PersonMemoUpdate.php", "PersonMemoDelete.php"}) {
        const Reply r = fixture->get(script, "churchcode=demo_7351&code=4&personcode=4&recno=1&recid=1");
        EXPECT_EQ(r.status, 401) << script;
        EXPECT_EQ(r.body, "ERROR AUTH") << script;
    }
}

TEST_F(HistoryTest, SectionReadsGiveOneSectionOfOneMemberInItsOrder)
{
    addMember(kDemo, 9110, "1교구");
    // The offices and the two departments below are stored in the reverse of the order their reads
    // must give, so an answer in plain insertion order fails.
    addRecord(kDemo, 9110, 0, "", "장로", "2015-05-01 00:00:00");
    addRecord(kDemo, 9110, 0, "", "안수집사", "2010-03-01 00:00:00");
    addRecord(kDemo, 9110, 1, "2014-07 ~ 2018-06", "대학부");
    addRecord(kDemo, 9110, 1, "2006-04 ~ 2014-06", "중고등부");
    addRecord(kDemo, 9110, 2, "2016-01 ~ 2030-12", "찬양대");
    addRecord(kDemo, 9110, 3, "2011-02-13", "교회 등록");
    addRecord(kDemo, 9110, 4, "2019-03-01~2019-06-30", "제자훈련");
    // A pledge of the same member, which must be absent from the SearchPersonRecord answer.
    addRecord(kDemo, 9110, 10, "2024/01 ~ 2024/12", "건축헌금");
    // The same member number in the other church. If a read filtered by number alone, this row
    // would turn up among the offices of demo_7351.
    addRecord(kTest, 9110, 0, "", "다른교회 직분");

    struct Case {
        const char *script;
        // The name of the parameter that carries the member number; it differs between the
        // scripts.
        const char *key;
        QStringList termRecords;
    };
    // The section reads go from old to new, while SearchPersonRecord gives the exact reverse of
    // the insertion order. That order is not by office day: 안수집사 of 2010 comes before 장로 of 2015
    // because it was entered later.
    const Case cases[] = {
        {"SearchJikbunInfo.php", "personcode", {"안수집사", "장로"}},
        {"SearchPart.php", "personcode", {"중고등부", "대학부"}},
        {"SearchSupport.php", "personcode", {"찬양대"}},
        {"SearchSpDate.php", "personcode", {"교회 등록"}},
        {"SearchEdu.php", "personcode", {"제자훈련"}},
        // newest entry first, every section but the pledges
        {"SearchPersonRecord.php",
         "code",
         {"제자훈련", "교회 등록", "찬양대", "중고등부", "대학부", "안수집사", "장로"}},
    };
    // The history reads share these eight tags in this order, and the comparison covers names and
    // order alike.
    const QStringList historyTags = {"RecNo",      "PersonNo", "RecSection", "Term",
                                     "TermRecord", "Ext",      "JikbunDay",  "JikbunChurch"};
    for (const Case &c : cases) {
        const Reply r = getAs("demo1", c.script, QStringLiteral("%1=9110&churchcode=demo_7351").arg(c.key));
        EXPECT_EQ(column(r.body, "TermRecord"), c.termRecords) << c.script;
        for (const AnswerRow &row : answerRows(r.body))
            EXPECT_EQ(row.tags, historyTags) << c.script;
    }
    // The column is stored with a time, but the answer gives the day alone: 2010-03-01 00:00:00
    // becomes 2010-03-01.
    const Reply offices = getAs("demo1", "SearchJikbunInfo.php", "personcode=9110&churchcode=demo_7351");
    EXPECT_EQ(column(offices.body, "JikbunDay"), QStringList({"2010-03-01", "2015-05-01"}));

    // This script reads section 2 as well but answers in a shape of its own: StartDay is the part
    // of Term before the tilde, so "2016-01 ~ 2030-12" gives 2016-01, and support_part is the
    // TermRecord.
    const Reply service = getAs("demo1", "SearchService.php", "code=9110&churchcode=demo_7351");
    ASSERT_EQ(answerRows(service.body).size(), 1);
    EXPECT_EQ(answerRows(service.body)[0].tags, QStringList({"StartDay", "support_part"}));
    EXPECT_EQ(answerRows(service.body)[0]["StartDay"], "2016-01");
    EXPECT_EQ(answerRows(service.body)[0]["support_part"], "찬양대");

    // For this user a number without a member is no error but an empty document; only a value that
    // is no number is refused.
    EXPECT_EQ(getAs("demo1", "SearchEdu.php", "personcode=9119&churchcode=demo_7351").body, kEmptyDocument);
    EXPECT_EQ(getAs("demo1", "SearchEdu.php", "personcode=abc&churchcode=demo_7351").body, "ERROR BAD_VALUE");
}

TEST_F(HistoryTest, InsertStoresTheEntryOfAMemberAndAnswersItsKey)
{
    addMember(kDemo, 9120, "1교구");
    const Reply r = getAs("demo1", "PersonRecordInsert.php",
                          "personno=9120&recsection=0&termrecord=권사&jikbunchurch=새빛교회&term=&ext=임직 축하"
                          "&jikbunday=2020-11-22&churchcode=demo_7351");
    // Has to stop the test on failure, because the key is cut from the answer below: mid(3) drops
    // "OK " and leaves the number.
    ASSERT_TRUE(r.body.startsWith("OK ")) << r.body.toStdString();
    QSqlQuery row = adminQuery("SELECT PersonNo, RecSection, TermRecord, JikbunChurch, Ext, JikbunDay FROM PersonRecord"
                               " WHERE RecNo = ? AND churchcode = 'demo_7351'",
                               {r.body.mid(3).toInt()});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 9120);
    EXPECT_EQ(row.value(1).toInt(), 0);
    EXPECT_EQ(row.value(2).toString(), "권사");
    EXPECT_EQ(row.value(3).toString(), "새빛교회");
    EXPECT_EQ(row.value(4).toString(), "임직 축하");
    // A day sent without a time is stored as midnight.
    EXPECT_EQ(row.value(5).toDateTime(), QDateTime(QDate(2020, 11, 22), QTime(0, 0)));

    struct Case {
        const char *query;
        // "OK" here stands for OK with a new key above zero; any other text must match exactly.
        const char *answer;
    };
    // An office day may carry a time or be empty, but text that is no date is refused. 봉사부서선택
    // ("choose a service department") is the form's prompt and not a department, so it is answered
    // with OK 0 and stores nothing. Pledges are denied, while a section the service does not know,
    // or none, is a bad value.
    const Case cases[] = {
        {"personno=9120&recsection=1&termrecord=청년부&term=2020-01 ~ 2021-12&jikbunday=2021-01-03 12:30:00", "OK"},
        {"personno=9120&recsection=2&termrecord=교사&term=2022-03-06&jikbunday=", "OK"},
        {"personno=9120&recsection=2&termrecord=봉사부서선택&term=2022-03-06&jikbunday=", "OK 0"},
        {"personno=9120&recsection=10&termrecord=건축헌금&ext=100000&jikbunday=", "ERROR DENIED"},
        {"personno=9120&recsection=5&termrecord=x&jikbunday=", "ERROR BAD_VALUE"},
        {"personno=9120&recsection=&termrecord=x&jikbunday=", "ERROR BAD_VALUE"},
        {"personno=9120&recsection=0&termrecord=x&jikbunday=garbage", "ERROR BAD_VALUE"},
        {"personno=9x&recsection=0&termrecord=x&jikbunday=", "ERROR BAD_VALUE"},
        {"personno=9129&recsection=0&termrecord=x&jikbunday=", "ERROR NOT_FOUND"},
    };
    for (const Case &c : cases) {
        const Reply reply = getAs("demo1", "PersonRecordInsert.php", QString(c.query) + "&churchcode=demo_7351");
        // The pattern wants a first digit from 1 to 9, so "OK 0", which means nothing was stored,
        // does not pass for a success.
        if (QString(c.answer) == "OK")
            EXPECT_TRUE(QRegularExpression("^OK [1-9][0-9]*$").match(reply.body).hasMatch())
                << c.query << reply.body.toStdString();
        else
            EXPECT_EQ(reply.body, c.answer) << c.query;
    }
    // Three rows: 권사 from the first request and the two cases that expect a key. Each refused case
    // and the OK 0 left nothing.
    EXPECT_EQ(recordCount("churchcode = 'demo_7351' AND PersonNo = 9120", {}), 3);
    EXPECT_EQ(recordCount("PersonNo = 9120 AND RecSection = 10", {}), 0);
}

TEST_F(HistoryTest, UpdateChangesTheEntryButNeverMovesItToAnotherMember)
{
    addMember(kDemo, 9130, "1교구");
    addMember(kDemo, 9131, "1교구");
    const int recNo = addRecord(kDemo, 9130, 1, "2014-03 ~ 2019-12", "중고등부");
    // Filled by chained arg calls, each replacing the lowest place marker left: first the record
    // key, then the member, then the text.
    const QString base =
        QStringLiteral("recno=%1&personno=%2&recsection=1&termrecord=%3&jikbunchurch=&term=2014-03 ~ 2020-02"
                       "&ext=&jikbunday=2020-03-01 10:00:00&churchcode=demo_7351");

    // Both members exist and live in the same district, so the refusal comes from the mismatch
    // alone: the record belongs to 9130 and the request names 9131.
    EXPECT_EQ(getAs("demo1", "PersonRecordUpdate.php", base.arg(recNo).arg(9131).arg("청년부")).body,
              "ERROR BAD_VALUE");
    EXPECT_EQ(getAs("demo1", "PersonRecordUpdate.php", base.arg(0).arg(9130).arg("청년부")).body, "ERROR NOT_FOUND");
    // Checked before the valid update, so a refused request that had already written its text
    // would show here.
    EXPECT_EQ(recordCount("RecNo = ? AND PersonNo = 9130 AND TermRecord = '중고등부'", {recNo}), 1);

    EXPECT_EQ(getAs("demo1", "PersonRecordUpdate.php", base.arg(recNo).arg(9130).arg("청년부")).body, "OK 1");
    EXPECT_EQ(
        recordCount("RecNo = ? AND PersonNo = 9130 AND TermRecord = '청년부' AND Term = '2014-03 ~ 2020-02'", {recNo}),
        1);
    // the same values again still find the row
    EXPECT_EQ(getAs("demo1", "PersonRecordUpdate.php", base.arg(recNo).arg(9130).arg("청년부")).body, "OK 1");
}

TEST_F(HistoryTest, PledgeRowsAreOutOfReachOfEveryScript)
{
    addMember(kDemo, 9140, "1교구");
    const int pledge = addRecord(kDemo, 9140, 10, "2024/01 ~ 2024/12", "건축헌금");
    // A service entry with the same text as the pledge. It gives the delete further down something
    // to remove and shows that the section, not the text, protects a pledge.
    addRecord(kDemo, 9140, 2, "2016-01 ~ 2030-12", "건축헌금");

    // The request claims section 0 for the key of a pledge. The answer is the one for a key that
    // does not exist, and the row keeps its section and text.
    EXPECT_EQ(
        getAs("demo1", "PersonRecordUpdate.php",
              QStringLiteral("recno=%1&personno=9140&recsection=0&termrecord=x&jikbunchurch=&term=&ext=1&jikbunday="
                             "&churchcode=demo_7351")
                  .arg(pledge))
            .body,
        "ERROR NOT_FOUND");
    EXPECT_EQ(getAs("demo1", "PersonRecordDelete.php", QStringLiteral("recno=%1").arg(pledge)).body, "ERROR NOT_FOUND");
    // Here the section is part of the request, so the pledge section is denied outright instead of
    // being looked up.
    EXPECT_EQ(
        getAs("demo1", "PersonRecordDelete2.php", "pernum=9140&recsection=10&termrecord=건축헌금&churchcode=demo_7351")
            .body,
        "ERROR DENIED");
    // OK 1 is the service entry; the pledge is neither removed nor counted.
    EXPECT_EQ(getAs("demo1", "PersonRecordDeleteAll.php", "churchcode=demo_7351&personcode=9140").body, "OK 1");
    EXPECT_EQ(recordCount("RecNo = ? AND RecSection = 10 AND TermRecord = '건축헌금'", {pledge}), 1);
    // Empty for two reasons: the service entry is gone, and the pledge that is still in the table
    // is not listed.
    EXPECT_EQ(column(getAs("demo1", "SearchPersonRecord.php", "code=9140&churchcode=demo_7351").body, "RecNo"),
              QStringList());
}

TEST_F(HistoryTest, RowKeysOfAnotherChurchAreNotFoundAndTheRowsStay)
{
    addMember(kDemo, 9150, "1교구");
    const int recNo = addRecord(kDemo, 9150, 0, "", "집사");
    const int memo = addMemo(kDemo, 9150, "데모 교회 메모");
    // test_0001 has a member of the same number, so only the church tells the rows apart
    addMember(kTest, 9150, "1교구");

    struct Case {
        const char *script;
        QString query;
    };
    // The delete scripts get only a row key and no church, so the church they compare with has to
    // come from the session of test1. The update scripts name test_0001, the user's own church, so
    // the request itself is in order and only the row is foreign.
    const Case cases[] = {
        {"PersonRecordDelete.php", QStringLiteral("recno=%1").arg(recNo)},
        {"PersonRecordUpdate.php",
         QStringLiteral("recno=%1&personno=9150&recsection=0&termrecord=장로&jikbunchurch=&term="
                        "&ext=&jikbunday=&churchcode=test_0001")
             .arg(recNo)},
        {"PersonMemoDelete.php", QStringLiteral("recid=%1").arg(memo)},
        {"PersonMemoUpdate.php", QStringLiteral("etc=바뀜&completed=완료&recid=%1&churchcode=test_0001").arg(memo)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getAs("test1", c.script, c.query).body, "ERROR NOT_FOUND") << c.script;
    // The old text is part of the condition, so the check fails for a changed row as well as for a
    // deleted one.
    EXPECT_EQ(recordCount("RecNo = ? AND churchcode = 'demo_7351' AND TermRecord = '집사'", {recNo}), 1);
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM PersonMemo WHERE recid = ? AND etc = '데모 교회 메모'", {memo}), 1);
}

TEST_F(HistoryTest, ReadsAndWritesFollowTheRightsAndTheDistrictOfTheMember)
{
    // kyogu1 is bound to 1교구: 9160 is inside the district and 9161 outside it. Cases that differ
    // only in the member therefore test the binding, not the right.
    addMember(kDemo, 9160, "1교구");
    addMember(kDemo, 9161, "2교구");
    const int ownDistrict = addRecord(kDemo, 9160, 0, "", "집사");
    const int otherDistrict = addRecord(kDemo, 9161, 0, "", "집사");
    const int otherMemo = addMemo(kDemo, 9161, "2교구 메모");

    struct Case {
        const char *user;
        const char *script;
        QString query;
        const char *answer; // "OK" for any success
    };
    const QString insert = QStringLiteral("personno=%1&recsection=0&termrecord=권사&jikbunchurch=&term=&ext=&jikbunday="
                                          "&churchcode=demo_7351");
    // The order matters. The guest's attempts on member 9160 come first and must leave the record,
    // because kyogu1 deletes that same record later and has to find it. The removal by kyogu1 in
    // section 2 is denied although 9161 has no entry there, so the district is checked before the
    // entry is searched for.
    const Case cases[] = {
        {"guest3", "SearchJikbunInfo.php", "personcode=9160&churchcode=demo_7351", "ERROR DENIED"},
        {"guest3", "SearchPersonMemo.php", "code=9160&churchcode=demo_7351", "ERROR DENIED"},
        {"guest3", "PersonRecordInsert.php", insert.arg(9160), "ERROR DENIED"},
        {"guest3", "PersonRecordDelete.php", QStringLiteral("recno=%1").arg(ownDistrict), "ERROR DENIED"},
        {"guest3", "PersonMemoInsert.php", "etc=메모&per_num=9160&completed=일반&churchcode=demo_7351", "ERROR DENIED"},
        {"guest3", "PersonRecordDeleteAll.php", "churchcode=demo_7351&personcode=9160", "ERROR DENIED"},
        {"kyogu1", "PersonRecordInsert.php", insert.arg(9161), "ERROR DENIED"},
        {"kyogu1", "PersonRecordDelete.php", QStringLiteral("recno=%1").arg(otherDistrict), "ERROR DENIED"},
        {"kyogu1", "PersonRecordDelete2.php", "pernum=9161&recsection=2&termrecord=집사&churchcode=demo_7351",
         "ERROR DENIED"},
        {"kyogu1", "PersonRecordDeleteAll.php", "churchcode=demo_7351&personcode=9161", "ERROR DENIED"},
        {"kyogu1", "PersonMemoInsert.php", "etc=메모&per_num=9161&completed=일반&churchcode=demo_7351", "ERROR DENIED"},
        {"kyogu1", "PersonMemoDelete.php", QStringLiteral("recid=%1").arg(otherMemo), "ERROR DENIED"},
        {"kyogu1", "PersonRecordInsert.php", insert.arg(9160), "OK"},
        {"kyogu1", "PersonRecordDelete.php", QStringLiteral("recno=%1").arg(ownDistrict), "OK"},
        // one member's records follow the district binding of the member's details
        {"kyogu1", "SearchJikbunInfo.php", "personcode=9161&churchcode=demo_7351", "ERROR DENIED"},
        {"kyogu1", "SearchPersonMemo.php", "code=9161&churchcode=demo_7351", "ERROR DENIED"},
        {"kyogu1", "SearchService.php", "code=9161&churchcode=demo_7351", "ERROR DENIED"},
        {"kyogu1", "SearchPersonRecord.php", "code=9161&churchcode=demo_7351", "ERROR DENIED"},
        {"kyogu1", "SearchJikbunInfo.php", "personcode=9160&churchcode=demo_7351", "<?xml"},
        {"kyogu1", "SearchPersonMemo.php", "code=9160&churchcode=demo_7351", "<?xml"},
    };
    for (const Case &c : cases) {
        const Reply r = getAs(c.user, c.script, c.query);
        // Only the start is compared: an insert answers "OK" with a key not known in advance, and
        // a permitted read may give any document, even one without rows, as for the notes of 9160.
        EXPECT_TRUE(r.body.startsWith(c.answer)) << c.user << " " << c.script << ": " << r.body.toStdString();
        if (QString(c.answer) == "ERROR DENIED")
            EXPECT_EQ(r.status, 403) << c.user << " " << c.script;
    }
    EXPECT_EQ(recordCount("RecNo = ?", {otherDistrict}), 1);
    // Deleted by kyogu1, not by the guest, whose attempt was answered with ERROR DENIED.
    EXPECT_EQ(recordCount("RecNo = ?", {ownDistrict}), 0);
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM PersonMemo WHERE recid = ?", {otherMemo}), 1);
}

TEST_F(HistoryTest, ServiceDepartmentRemovalTakesOneEntryOrEachPartOfAList)
{
    addMember(kDemo, 9170, "1교구");
    addMember(kDemo, 9171, "1교구");
    // Three service entries: the first is removed by a single name, the other two by a list.
    addRecord(kDemo, 9170, 2, "2016-01 ~ 2030-12", "찬양대");
    addRecord(kDemo, 9170, 2, "2018-01 ~ 2030-12", "교사");
    addRecord(kDemo, 9170, 2, "2019-01 ~ 2030-12", "안내");
    addRecord(kDemo, 9170, 1, "2019-01 ~ 2030-12", "찬양대"); // a department of that name stays
    addRecord(kDemo, 9171, 2, "2016-01 ~ 2030-12", "찬양대"); // so does another member's entry

    const QString query = QStringLiteral("pernum=9170&recsection=2&termrecord=%1&churchcode=demo_7351");
    EXPECT_EQ(getAs("demo1", "PersonRecordDelete2.php", query.arg("찬양대")).body, "OK 1");
    // Names are separated by semicolons, and the one at the end adds no empty name: two parts, two
    // rows, OK 2.
    EXPECT_EQ(getAs("demo1", "PersonRecordDelete2.php", query.arg("교사;안내;")).body, "OK 2");
    // An empty name is an error and does not mean the whole section.
    EXPECT_EQ(getAs("demo1", "PersonRecordDelete2.php", query.arg("")).body, "ERROR BAD_VALUE");
    // The three counts cover the limits of the removal: nothing left in section 2 of 9170, and the
    // equal text 찬양대 untouched in section 1 and for member 9171.
    EXPECT_EQ(recordCount("churchcode = 'demo_7351' AND PersonNo = 9170 AND RecSection = 2", {}), 0);
    EXPECT_EQ(recordCount("churchcode = 'demo_7351' AND PersonNo = 9170 AND RecSection = 1", {}), 1);
    EXPECT_EQ(recordCount("churchcode = 'demo_7351' AND PersonNo = 9171 AND RecSection = 2", {}), 1);
}

TEST_F(HistoryTest, DeleteAllRemovesTheHistoryOfADeletedMember)
{
    // The member form deletes the member row first and clears the history afterwards.
    addMember(kDemo, 9180, "1교구");
    // Five history sections and the pledges, one row each.
    for (int section : {0, 1, 2, 3, 4, 10})
        addRecord(kDemo, 9180, section, "", QStringLiteral("항목%1").arg(section));
    addRecord(kTest, 9180, 0, "", "다른교회");
    // Once this row is gone there is no district to compare with that of kyogu1. The script must
    // still let the user clear the history, or the form could not finish its work.
    adminQuery("DELETE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 9180");

    // Six rows were stored for this church; all but the pledge go, which gives 5.
    EXPECT_EQ(getAs("kyogu1", "PersonRecordDeleteAll.php", "churchcode=demo_7351&personcode=9180").body, "OK 5");
    EXPECT_EQ(recordCount("churchcode = 'demo_7351' AND PersonNo = 9180", {}), 1); // the pledge
    EXPECT_EQ(recordCount("churchcode = 'test_0001' AND PersonNo = 9180", {}), 1);
}

TEST_F(HistoryTest, NotesAreAddedListedNewestFirstChangedAndDeleted)
{
    addMember(kDemo, 9190, "1교구");
    // The angle brackets are there for the escaping check on the list below.
    const QString first =
        getAs("demo1", "PersonMemoInsert.php", "etc=첫 상담 <기도>&per_num=9190&completed=일반&churchcode=demo_7351")
            .body;
    const QString second =
        getAs("demo1", "PersonMemoInsert.php", "etc=두번째&per_num=9190&completed=진행중&churchcode=demo_7351").body;
    // Both answers are cut at the third character next, so the test stops here if either is an
    // error text.
    ASSERT_TRUE(first.startsWith("OK ") && second.startsWith("OK ")) << first.toStdString() << second.toStdString();
    const QString firstId = first.mid(3), secondId = second.mid(3);

    const Reply list = getAs("demo1", "SearchPersonMemo.php", "code=9190&churchcode=demo_7351");
    const auto rows = answerRows(list.body);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].tags, QStringList({"recid", "recorddate", "etc", "completed"}));
    // The two notes can fall in the same second, so the order cannot rest on recorddate alone; the
    // later key has to come first.
    EXPECT_EQ(column(list.body, "recid"), QStringList({secondId, firstId}));
    // Looks at the raw answer and not at a parsed row, because parsing would turn the escaped
    // brackets back and hide whether they were escaped.
    EXPECT_TRUE(list.body.contains("<etc>첫 상담 &lt;기도&gt;</etc>"));
    // No date was sent with the note, so this one was set on the server, and it is given down to
    // the second.
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(rows[0]["recorddate"]).hasMatch());

    EXPECT_EQ(
        getAs("demo1", "PersonMemoUpdate.php", "etc=끝남&completed=완료&recid=" + firstId + "&churchcode=demo_7351")
            .body,
        "OK 1");
    // Sends the key alone, without a church, like the deletion of a history entry.
    EXPECT_EQ(getAs("demo1", "PersonMemoDelete.php", "recid=" + secondId).body, "OK 1");
    const auto after = answerRows(getAs("demo1", "SearchPersonMemo.php", "code=9190&churchcode=demo_7351").body);
    ASSERT_EQ(after.size(), 1);
    // The note left is the first one with both values changed, so the update went to the row of
    // its key and the deletion took the other.
    EXPECT_EQ(after[0]["etc"], "끝남");
    EXPECT_EQ(after[0]["completed"], "완료");
}

TEST_F(HistoryTest, NoteRequestsWithoutATextOrARealNoteAreRefused)
{
    addMember(kDemo, 9195, "1교구");
    // A key that is no number is a bad value, while a well-formed key without a note is not found.
    // 9199 was never added as a member, so a note for that number is refused for the member and
    // not for its text.
    const struct {
        const char *script;
        const char *query;
        const char *answer;
    } cases[] = {
        {"PersonMemoInsert.php", "etc=&per_num=9195&completed=일반", "ERROR BAD_VALUE"},
        {"PersonMemoInsert.php", "etc=메모&per_num=9199&completed=일반", "ERROR NOT_FOUND"},
        {"PersonMemoUpdate.php", "etc=메모&completed=일반&recid=xxx", "ERROR BAD_VALUE"},
        {"PersonMemoUpdate.php", "etc=메모&completed=일반&recid=99999999", "ERROR NOT_FOUND"},
        {"PersonMemoDelete.php", "recid=xxx", "ERROR BAD_VALUE"},
        {"PersonMemoDelete.php", "recid=99999999", "ERROR NOT_FOUND"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getAs("demo1", c.script, QString(c.query) + "&churchcode=demo_7351").body, c.answer) << c.query;
    // Counts both numbers, so a note stored for the unknown member 9199 would be seen too.
    EXPECT_EQ(adminCount("SELECT COUNT(*) FROM PersonMemo WHERE per_num IN (9195, 9199)"), 0);
}

} // namespace
