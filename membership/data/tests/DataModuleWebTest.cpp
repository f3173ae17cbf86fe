// The data module's web reads and writes against the real service and database.
#include "DataModuleTestBase.h"
#include "DatasetRows.h"
#include "LoginState.h"
#include "MemberColumns.h"
#include "RowDocumentError.h"

#include <QDate>
#include <QThread>

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;
using orvela::testing::rowTexts;

namespace
{

// The module and the login state are new for each test, but the fixture with its database serves
// the whole suite, so rows written by one test are still there for the next.
class DataModuleWebTest : public orvela::membership::testing::DataModuleTestBase
{
protected:
    static void SetUpTestSuite() { startService("membership_data_web"); }
    static void TearDownTestSuite() { stopService(); }
};

TEST_F(DataModuleWebTest, LoginFillsTheStateAndLaterReadsCarryTheSession)
{
    // Starting from a different church code shows that the expected one comes from the login
    // answer.
    glbChurchCode = "stored_0000";
    login("kyogu1");
    EXPECT_EQ(glbChurchCode, "demo_7351");
    EXPECT_EQ(glbUserInfo.sUser, "kyogu1");
    EXPECT_EQ(glbUserInfo.iRole, 2);
    EXPECT_EQ(glbUserInfo.scharged, "1교구");
    EXPECT_EQ(glbUserInfo.sPassword, "");
    EXPECT_TRUE(dm->xmlDocument().text().isEmpty()) << "cleared after a successful login";
    // getCodeList.php answers only a request with the session.
    const int entries = dm->db_getCodeList();
    // The lower bound keeps the comparison with the table below from passing on two zeros.
    EXPECT_GT(entries, 20);
    EXPECT_EQ(entries, adminValue("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'demo_7351'").toInt());
}

// A refused login must leave the church code remembered from before in place, and no user may be
// set.
TEST_F(DataModuleWebTest, RefusedLoginReturnsZeroAndChangesNothing)
{
    glbChurchCode = "stored_0000";
    EXPECT_EQ(dm->db_checkLoginID("guest3", "wrong password"), 0);
    EXPECT_EQ(glbChurchCode, "stored_0000");
    EXPECT_EQ(glbUserInfo.sUser, "");
}

TEST_F(DataModuleWebTest, ValuesArriveWholeAndCannotAddKeys)
{
    login("demo1");
    // The text holds the characters that have a meaning in a URL form. Sent unescaped, the "&"
    // would end the value and start a second churchcode key; decoding it twice would damage the
    // "+" and the percent sequences.
    const QString detail = "a&b=c+d%e#f&churchcode=test_0001 %EC%84 김";
    dm->db_insertLog("2030-01-02 03:04:05", "demo1", "인코딩검사", detail);
    EXPECT_EQ(
        adminValue("SELECT logdetail FROM Log WHERE logwork = '인코딩검사' AND churchcode = 'demo_7351'").toString(),
        detail);
    // The log entry must not turn up under another church, which is where the embedded key would
    // have put it.
    EXPECT_EQ(adminValue("SELECT COUNT(*) FROM Log WHERE logwork = '인코딩검사' AND churchcode <> 'demo_7351'").toInt(),
              0);
}

TEST_F(DataModuleWebTest, AMemberReadFillsByNameAndLeavesFieldsWithoutTagsEmpty)
{
    login("demo1");
    // A "+" typed into an address is stored as %2B in the URL form and reads back as a space.
    adminExec("UPDATE Person SET ADDRESS = '3700+Wilshire+Blvd%2C+LA+Unit+1%2B2' WHERE churchcode = 'demo_7351' AND "
              "PER_NUM = 4");
    ClientDataset &cds = dm->cdFamily;
    ASSERT_EQ(dm->db_getPersonInfobyID("4", cds), 1);
    cds.first();
    EXPECT_EQ(cds.text("NAME"), "김성호");
    // Each "+" becomes a space and %2C a comma. %2B first becomes a "+" and then a space as well,
    // so "1%2B2" reads "1 2".
    EXPECT_EQ(cds.text("ADDRESS"), "3700 Wilshire Blvd, LA Unit 1 2");
    EXPECT_EQ(cds.text("KYOGU"),
              adminValue("SELECT KYOGU FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 4").toString());
    // Makes sure the comparison above was made with a real value and not between two empty ones.
    EXPECT_FALSE(cds.text("KYOGU").isEmpty());
    for (const char *field : {"NAME2", "PER_CODE", "PER_NUMMNG"})
        EXPECT_EQ(cds.text(field), "") << field;
    EXPECT_EQ(cds.fieldCount(), 49) << "web reads fill the structure the dataset has";
}

// The second read finds no row and returns 0, and the row of member 1 from the first read stays.
// Callers have to look at the return value, since the record count does not tell them that nothing
// was found.
TEST_F(DataModuleWebTest, AMemberNumberWithoutRowsLeavesTheDatasetAsItWas)
{
    login("demo1");
    ClientDataset &cds = dm->cdFamily;
    ASSERT_EQ(dm->db_getPersonInfobyID("1", cds), 1);
    EXPECT_EQ(dm->db_getPersonInfobyID("99999", cds), 0);
    EXPECT_EQ(cds.recordCount(), 1);
}

// The last argument decides whether the dataset is emptied first. With false the rows are added,
// and the return value is the new total and not the number added: halves of 3 and 4 rows would
// give 7.
TEST_F(DataModuleWebTest, BirthdayRangesAddUpWhenInitIsFalse)
{
    login("demo1");
    ClientDataset &cds = dm->cdTmpPerson;
    const int firstHalf = dm->db_getPersonBirth(16, "1", "1", "6", "30", cds, true);
    const int secondHalf = dm->db_getPersonBirth(16, "7", "1", "12", "31", cds, true);
    ASSERT_GT(firstHalf, 0);
    ASSERT_GT(secondHalf, 0);
    // The dataset holds the second half at this point, so the first half is read again with true
    // to start the sum from known rows.
    dm->db_getPersonBirth(16, "1", "1", "6", "30", cds, true);
    EXPECT_EQ(dm->db_getPersonBirth(16, "7", "1", "12", "31", cds, false), firstHalf + secondHalf);
    EXPECT_EQ(cds.recordCount(), firstHalf + secondHalf);
}

TEST_F(DataModuleWebTest, AttendanceWithoutAServiceNameReadsEveryService)
{
    login("demo1");
    const QString day = "2031-03-02";
    // Three of the four rows belong to the signed-in church and two of those name the Sunday
    // service. The fourth is in the other church and must not be counted. The counts hold only
    // while no other rows exist for this day.
    adminExec("INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) VALUES "
              "('demo_7351', 1, '최은혁', '주일예배', ?), ('demo_7351', 2, '김선영', '주일예배', ?), "
              "('demo_7351', 1, '최은혁', '새벽예배', ?), ('test_0001', 1, '정대현', '주일예배', ?)",
              {day, day, day, day});
    const int all = 3;
    const int sunday = 2;
    ClientDataset cds;
    // A web read fills the structure it is given, so the fields have to be set before the call.
    cds.setFields({textField("RecID", 20), textField("Per_num", 20), textField("Per_name", 30),
                   textField("PrayName", 30), textField("attendDay", 20)});
    EXPECT_EQ(dm->db_getAttendList("", day, cds), all);
    EXPECT_EQ(dm->db_getAttendList("주일예배", day, cds), sunday);
    EXPECT_LT(sunday, all);
}

// Argument 0 counts every member of the church and 1 only those whose STATE is 교인.
TEST_F(DataModuleWebTest, CountsAreTheServicesNumbers)
{
    login("demo1");
    EXPECT_EQ(dm->db_getCountPerson(0),
              adminValue("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'").toInt());
    EXPECT_EQ(dm->db_getCountPerson(1),
              adminValue("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND STATE = '교인'").toInt());
    EXPECT_GT(dm->db_getCountFamily(1), 5);
}

TEST_F(DataModuleWebTest, TheMemberNumberReadRunsOnAWorkerThreadWithTheSession)
{
    login("demo1");
    // The start value -1 means the read never assigned a result and -2 that it threw, so a failure
    // tells the two apart.
    int numbers = -1;
    QThread *worker = QThread::create([&] {
        ClientDataset own;
        own.setFields({textField("per_num", 25)});
        // An exception that left the thread's function would end the whole program, so it is
        // turned into a value here.
        try {
            numbers = dm->db_getPernum(own);
        } catch (const std::exception &) {
            numbers = -2;
        }
    });
    worker->start();
    // The wait must come before numbers is read: the worker writes it through a reference to this
    // function's local variable.
    worker->wait();
    delete worker;
    EXPECT_EQ(numbers, adminValue("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'").toInt());
}

TEST_F(DataModuleWebTest, ARefusedReadFailsWithTheParsersError)
{
    // No login: the service refuses with a text that is no row document.
    glbChurchCode = "demo_7351";
    // The dataset gets one posted row of its own, so the count at the end shows whether the
    // refused read emptied it.
    ClientDataset cds;
    cds.setFields(memberDatasetLayout());
    cds.append();
    cds.setValue("NAME", "kept");
    cds.post();
    try {
        dm->db_getPersonbyGroup("찬양대", cds);
        FAIL() << "a refused read went through";
    } catch (const RowDocumentError &error) {
        EXPECT_EQ(error.kind(), RowDocumentError::Kind::NotXml);
    }
    EXPECT_EQ(cds.recordCount(), 1) << "the dataset is emptied only after the answer loaded";
    // A successful login clears the document, but after a failed load the text stays available to
    // look into.
    EXPECT_FALSE(dm->xmlDocument().text().isEmpty()) << "the document keeps the answer";
}

TEST_F(DataModuleWebTest, NoReadOrWriteOfOneChurchReachesAnother)
{
    login("demo1");
    ClientDataset &cds = dm->cdTmpPerson;
    ASSERT_EQ(dm->db_getPersonInfobyName("김성호", 0, cds), 1);
    EXPECT_EQ(cds.text("PER_NUM"), "4");
    EXPECT_EQ(cds.text("EMAIL"), "sungho.kim@example.com");

    // The administrative connection looks up keys of the other church's rows; the writes below
    // then try them from a session of demo_7351.
    const QVariant testRecord = adminValue("SELECT RecNo FROM PersonRecord WHERE churchcode = 'test_0001' LIMIT 1");
    const QVariant testVisit = adminValue("SELECT id FROM simbang WHERE churchcode = 'test_0001' LIMIT 1");
    dm->db_deletePersonRecord(testRecord.toString());
    dm->db_updatePersonRecord(testRecord.toString(), "4", "0", "바뀜", "", "", "", "");
    dm->db_deleteSimbang(testVisit.toString());
    // The form names the other church outright. Had that key been followed, member 4 of test_0001
    // would now be in state 이사.
    dm->db_ExecuteTable("PersonInfoUpdateState.php",
                        {{"per_num", "4"}, {"state", "이사"}, {"churchcode", "test_0001"}});
    // Number 5 is sent without a church, so the check below makes sure the member with the same
    // number in test_0001 is left alone.
    dm->db_updateFaceImage("5", "https://elsewhere.example/x.jpg");

    EXPECT_EQ(adminValue("SELECT TermRecord FROM PersonRecord WHERE RecNo = ?", {testRecord}).toString(), "장로");
    EXPECT_EQ(adminValue("SELECT COUNT(*) FROM simbang WHERE id = ?", {testVisit}).toInt(), 1);
    EXPECT_EQ(adminValue("SELECT STATE FROM Person WHERE churchcode = 'test_0001' AND PER_NUM = 4").toString(), "교인");
    EXPECT_EQ(
        adminValue("SELECT COALESCE(faceimagepath, '') FROM Person WHERE churchcode = 'test_0001' AND PER_NUM = 5")
            .toString(),
        "");
}

TEST_F(DataModuleWebTest, HistoryWritesFillAnEmptyDayWithNow)
{
    login("demo1");
    dm->db_insertPersonRecord("6", "4", "빈 날짜 검사", "", "", "", "");
    const QDateTime stored =
        adminValue("SELECT JikbunDay FROM PersonRecord WHERE churchcode = 'demo_7351' AND TermRecord = '빈 날짜 검사'")
            .toDateTime();
    ASSERT_TRUE(stored.isValid());
    // A day's difference either way is allowed, as midnight may pass during the test and the two
    // clocks may be in different time zones.
    EXPECT_LE(qAbs(stored.date().daysTo(QDate::currentDate())), 1);
}

// The start-up's reads run at once, each on a thread of its own: each answers what the same read
// on this thread answers, into its own dataset; one that fails throws when its rows are asked for
// and leaves the dataset that was to take them as it was.
TEST_F(DataModuleWebTest, ReadsApartAnswerAsHereAndAFailedOneLeavesItsDatasetAlone)
{
    login("demo1");
    ClientDataset layout;
    layout.setFields({textField("REC_ID", 20), textField("CodeFValue", 100), textField("CodeParent", 20)});
    // The read uses the module it is handed and does not capture dm, so the same function can run
    // on another thread's module.
    const auto groupRead = [](TDM &module, ClientDataset &rows) { return module.db_getGroupList(rows); };
    std::vector<DatasetReadApart> groupReads;
    // Four equal reads are started before one of them is collected, so they can overlap with each
    // other and with the counts.
    for (int k = 0; k < 4; ++k)
        groupReads.push_back(dm->readIntoApart(layout, groupRead));
    auto families = dm->readApart([](TDM &module) { return module.db_getCountFamily(1); });
    auto members = dm->readApart([](TDM &module) { return module.db_getCountPerson(1); });
    const int expectedFamilies = dm->db_getCountFamily(1);
    const int expectedMembers = dm->db_getCountPerson(1);
    // If both counts were the same number, answers delivered to the wrong caller would go
    // unnoticed.
    ASSERT_NE(expectedFamilies, expectedMembers) << "the two counts must tell themselves apart";
    EXPECT_EQ(families.get(), expectedFamilies);
    EXPECT_EQ(members.get(), expectedMembers);
    ClientDataset here;
    here.setFields(layout.fields());
    ASSERT_GT(dm->db_getGroupList(here), 1);
    for (DatasetReadApart &read : groupReads) {
        ClientDataset target;
        EXPECT_EQ(read.deliverTo(target), here.recordCount());
        // Compares the rows' contents, since the right number of rows alone would not show
        // mixed-up data.
        EXPECT_EQ(rowTexts(target), rowTexts(here));
    }

    // The group list's table gone: that read fails, and only that one.
    adminExec("RENAME TABLE CodeList TO CodeList_away");
    DatasetReadApart failing = dm->readIntoApart(layout, groupRead);
    auto stillCounted = dm->readApart([](TDM &module) { return module.db_getCountPerson(1); });
    ClientDataset kept;
    // The target starts with known rows, so a failed delivery that cleared or changed them would
    // show.
    kept.shareRecordsOf(here);
    EXPECT_ANY_THROW(failing.deliverTo(kept));
    // The table comes back only after the failing read has been collected; earlier, that read
    // might still have found it. The check above is an EXPECT so that this line runs even when it
    // fails.
    adminExec("RENAME TABLE CodeList_away TO CodeList");
    EXPECT_EQ(rowTexts(kept), rowTexts(here));
    EXPECT_EQ(stillCounted.get(), expectedMembers);
}

} // namespace

// A member save with a 1,000-character Korean memo is longer than the service's request line may
// be: the client sends it as a form, and the service stores it whole.
TEST_F(DataModuleWebTest, MemberSaveWithAThousandCharacterKoreanMemoIsStoredWhole)
{
    login("demo1");
    QString memo;
    // Walks through the 11,172 Hangul syllables from U+AC00 in steps of 53 and wraps at the end: i
    // = 211 gives 11183 % 11172 = 11. The step shares no factor with 11172, so the thousand
    // characters all differ. As percent-encoded UTF-8 each takes nine characters, about 9,000 in
    // all.
    for (int i = 0; i < 1000; ++i)
        memo += QChar(0xAC00 + (i * 53) % 11172);
    const QString answer = dm->db_ExecuteTable(
        "PersonInfoUpdate.php", {{"per_num", "6"}, {"etc", memo + " & a=b + 100%"}, {"churchcode", "demo_7351"}});
    EXPECT_EQ(answer, "OK 1");
    EXPECT_EQ(adminValue("SELECT etc FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 6").toString(),
              memo + " & a=b + 100%");
}
