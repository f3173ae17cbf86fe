// Member writes over real HTTPS: values stored verbatim, taken numbers, the rights and the district
// binding, church isolation, the family update's address form and the photo address checks.
#include "ServiceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace orvela::service::testing;

namespace
{

// The tests write through the service and then read the table directly, so a wrong "OK" or a
// refusal that still changed something shows up. Each test that adds members uses its own range of
// numbers from 500 on.
class MemberWriteTest : public ServiceSuite<MemberWriteTest>
{
public:
    static constexpr const char *kDatabase = "service_member_write";

protected:
    // One column of one member; "<none>" when the member does not exist, "<null>" for NULL.
    static QString stored(const QString &church, int number, const QString &column)
    {
        QSqlQuery q(fixture->database().connection());
        q.prepare(QStringLiteral("SELECT %1 FROM Person WHERE churchcode = ? AND PER_NUM = ?").arg(column));
        q.addBindValue(church);
        q.addBindValue(number);
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        // NULL is kept apart from an empty text because the tests rely on the difference: a
        // cleared birthday must be NULL, while an unchosen office is stored as "".
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    static QString demo(int number, const QString &column)
    {
        return stored(QStringLiteral("demo_7351"), number, column);
    }
    static void addMember(int number, const QString &name, const QString &kyogu, const QString &family = QString())
    {
        // HOME_TEL gets a fixed value that tests later look for as proof that a row was left
        // alone. Columns not named here, such as ADDRESS and JIKBUN, are expected to read "<null>"
        // until a write sets them. Without a family argument the code is an empty text, not NULL.
        exec(
            QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK, FAMILY_CODE, HOME_TEL) VALUES "
                           "('demo_7351', %1, '%2', '%3', '구역', '%4', '000-0000')")
                .arg(number)
                .arg(name, kyogu, family));
    }
    // The write scripts are called by GET with their values in the query. There is no default
    // token, as most of these tests turn on who is asking.
    Reply send(const QString &script, const QString &query, const QString &token)
    {
        return fixture->get(script, query, token);
    }
};

// The registration form's request, keys in the order it sends them.
QString insertQuery(int number, const QString &name, const QString &kyogu, const QString &more = QString())
{
    // The number fills both per_num and family_code, so a new member starts as his own family. All
    // five values go in with a single arg call, which replaces them in one pass: with chained
    // calls the %2 in the address's "%2C" would be taken for a placeholder. Extra keys land after
    // the regular ones, which lets a caller repeat a key.
    return QStringLiteral("per_num=%1&name=%2&name2=&family_code=%1&sex=여&birthday=05/20/2001&registDay=2024-03-03"
                          "&lunar_sun=양&wedding=미혼&office_tel=&home_tel=213-555-0000&post_num=90005"
                          "&hand_phone=213-555-0001&singub=신급선택&jikbun=직분선택&address=%5&church=새빛"
                          "&leader=&leader_tel=&kyogu=%3&guyuk=한인타운1구역&state=교인&email=a@b.c&appointday=올해 봄"
                          "&youa_day=&youa_man=&part_code=소속부서선택&support_part=&school=&lastschool=&major="
                          "&faceimagePath=noimage.jpg&prechurch=&job=&office_name=&carnum=&relation=세대주%4"
                          "&churchcode=demo_7351")
        .arg(QString::number(number), name, kyogu, more, QStringLiteral("1+Main+St%2C+LA"));
}

TEST_F(MemberWriteTest, InsertStoresValuesVerbatimAndRefusesATakenNumber)
{
    // The name gathers characters that mean something to SQL, to LIKE patterns or to a URL, and
    // must come back from the table unchanged.
    const QString name = QStringLiteral("Robert'); DROP TABLE Person;-- \"x\" 100%_\\ #1");
    const Reply r = send("PersonInfoInsert.php", insertQuery(500, name, "1교구"), tokenOf("demo1"));
    ASSERT_EQ(r.body, "OK 500");
    EXPECT_EQ(demo(500, "NAME"), name);
    EXPECT_EQ(demo(500, "ADDRESS"), "1+Main+St%2C+LA"); // already in URL form: stored as sent
    // The form sends the birthday as 05/20/2001 and the registration day as 2024-03-03; both are
    // stored year first. The appointment day is free text and stays as written.
    EXPECT_EQ(demo(500, "BIRTHDAY"), "2001-05-20");
    EXPECT_EQ(demo(500, "REGISTDAY"), "2024-03-03");
    EXPECT_EQ(demo(500, "appointday"), "올해 봄");
    EXPECT_EQ(demo(500, "JIKBUN"), ""); // the list's prompt is no office
    EXPECT_EQ(demo(500, "PART_CODE"), "");
    // The request holds just the file name noimage.jpg; the row gets the full address, the same
    // form that the photo update stores.
    EXPECT_EQ(demo(500, "faceimagepath"), "https://127.0.0.1/orvelacloudus/person/noimage.jpg");

    // The second request differs in the name, so finding the first name afterwards proves that the
    // taken number was refused and not overwritten.
    const Reply again = send("PersonInfoInsert.php", insertQuery(500, "다른사람", "1교구"), tokenOf("demo1"));
    EXPECT_EQ(again.body, "ERROR DUP");
    EXPECT_EQ(demo(500, "NAME"), name);
    EXPECT_EQ(demo(500, "HAND_PHONE"), "213-555-0001");
}

TEST_F(MemberWriteTest, InsertChecksRightsDistrictAndValues)
{
    // Number 513 sends a valid birthday and then an impossible one. If the last key won, the
    // answer would be BAD_VALUE. Numbers 511 and 514 are sent by the same bound user and differ in
    // the district, so the district decides.
    const struct {
        QString token;
        int number;
        const char *kyogu;
        const char *more;
        const char *answer;
    } cases[] = {
        {tokenOf("guest3"), 510, "1교구", "", "ERROR DENIED"},
        {tokenOf("kyogu1"), 511, "2교구", "", "ERROR DENIED"},
        {tokenOf("kyogu1"), 512, "교구선택", "", "ERROR DENIED"}, // no district is outside a bound user's reach
        {tokenOf("demo1"), 513, "1교구", "&birthday=1990-02-30", "OK 513"}, // the first birthday key wins
        {tokenOf("kyogu1"), 514, "1교구", "", "OK 514"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(send("PersonInfoInsert.php", insertQuery(c.number, "권한", c.kyogu, c.more), c.token).body, c.answer)
            << c.number;
        EXPECT_EQ(demo(c.number, "NAME") == "권한", QByteArray(c.answer).startsWith("OK")) << c.number;
    }
    // Here the first birthday key itself is 30 February. The whole insert is refused and no row is
    // left without its date.
    const QString badDate = insertQuery(515, "날짜", "1교구").replace("birthday=05/20/2001", "birthday=1990-02-30");
    EXPECT_EQ(send("PersonInfoInsert.php", badDate, tokenOf("demo1")).body, "ERROR BAD_VALUE");
    EXPECT_EQ(demo(515, "NAME"), "<none>");
    // "12a" must not be read as 12, which would create a member under a number nobody entered.
    EXPECT_EQ(send("PersonInfoInsert.php", insertQuery(0, "번호", "1교구").replace("per_num=0", "per_num=12a"),
                   tokenOf("demo1"))
                  .body,
              "ERROR BAD_VALUE");
}

TEST_F(MemberWriteTest, UpdateFollowsTheDistrictBindingAndNeverInserts)
{
    addMember(520, "일교구원", "1교구");
    addMember(521, "이교구원", "2교구");
    // The cases run in order and build on each other: the first renames 520, and the later
    // refusals expect that new name. The third and fourth show that a bound user needs both the
    // present and the new district within reach, so he can neither push 520 out to 2교구 nor pull
    // 521 in.
    const struct {
        QString token;
        const char *query;
        const char *answer;
        int number;
        const char *name;
        const char *kyogu;
    } cases[] = {
        {tokenOf("kyogu1"), "per_num=520&name=고침&kyogu=1교구", "OK 1", 520, "고침", "1교구"},
        {tokenOf("kyogu1"), "per_num=521&name=고침&kyogu=2교구", "ERROR DENIED", 521, "이교구원", "2교구"},
        {tokenOf("kyogu1"), "per_num=520&name=옮김&kyogu=2교구", "ERROR DENIED", 520, "고침", "1교구"},
        {tokenOf("kyogu1"), "per_num=521&name=데려옴&kyogu=1교구", "ERROR DENIED", 521, "이교구원", "2교구"},
        {tokenOf("guest3"), "per_num=520&name=손님", "ERROR DENIED", 520, "고침", "1교구"},
        {tokenOf("demo1"), "per_num=521&name=관리자&kyogu=3교구", "OK 1", 521, "관리자", "3교구"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(send("PersonInfoUpdate.php", QString::fromUtf8(c.query) + "&churchcode=demo_7351", c.token).body,
                  c.answer)
            << c.query;
        EXPECT_EQ(demo(c.number, "NAME"), c.name) << c.query;
        EXPECT_EQ(demo(c.number, "KYOGU"), c.kyogu) << c.query;
    }
    // Only the named columns change; dates and flags are converted.
    EXPECT_EQ(demo(520, "HOME_TEL"), "000-0000");
    // An empty birthday becomes NULL, a number that cannot be read becomes 0, and a lower-case key
    // reaches the column IsKyoguLeader. The quote and the dashes in etc are data and are stored as
    // sent.
    EXPECT_EQ(send("PersonInfoUpdate.php", "per_num=520&birthday=&per_nummng=abc&iskyoguleader=1&etc=a'b;--",
                   tokenOf("demo1"))
                  .body,
              "OK 1");
    EXPECT_EQ(demo(520, "BIRTHDAY"), "<null>");
    EXPECT_EQ(demo(520, "per_nummng"), "0");
    EXPECT_EQ(demo(520, "IsKyoguLeader"), "1");
    EXPECT_EQ(demo(520, "etc"), "a'b;--");

    // An update of an unknown number must not turn into an insert, so the table is checked as well
    // as the answer.
    EXPECT_EQ(send("PersonInfoUpdate.php", "per_num=9999&name=유령", tokenOf("demo1")).body, "ERROR NOT_FOUND");
    EXPECT_EQ(demo(9999, "NAME"), "<none>");
}

TEST_F(MemberWriteTest, AnotherChurchsTokenChangesOnlyItsOwnMembers)
{
    // Both churches have a member 4 called 김성호.
    EXPECT_EQ(send("PersonInfoUpdate.php", "per_num=4&name=김성호2&churchcode=test_0001", tokenOf("test1")).body,
              "OK 1");
    EXPECT_EQ(stored("test_0001", 4, "NAME"), "김성호2");
    EXPECT_EQ(demo(4, "NAME"), "김성호");

    // Naming the demo church with the other church's token is refused before any member is looked
    // at. The two requests after it name no church, so they search in the token's own and find
    // neither 7 nor 8.
    EXPECT_EQ(send("PersonInfoUpdate.php", "per_num=4&name=침입&churchcode=demo_7351", tokenOf("test1")).status, 403);
    EXPECT_EQ(send("PersonInfoDelete.php", "personcode=7", tokenOf("test1")).body,
              "ERROR NOT_FOUND"); // only the demo church has 7
    EXPECT_EQ(send("PersonInfoUpdateJikbun.php", "jikbun=목사&per_num=8", tokenOf("test1")).body, "ERROR NOT_FOUND");
    // Numbers 4, 7 and 8 of the demo church are read last, once every request with the other token
    // has been sent.
    EXPECT_EQ(demo(7, "NAME"), "박옥순");
    EXPECT_EQ(demo(4, "NAME"), "김성호");
    EXPECT_EQ(demo(8, "JIKBUN"), "안수집사");
}

TEST_F(MemberWriteTest, FamilyUpdateStoresTheRawAddressInUrlFormForThatFamilyOnly)
{
    // 530 and 531 share a family code, and 532 is the neighbour whose phone and address show
    // whether the update went too far.
    addMember(530, "가족가", "1교구", "F530");
    addMember(531, "가족나", "1교구", "F530");
    addMember(532, "이웃", "1교구", "F532");
    // The address is sent raw here, unlike in the insert, and is converted on the way in: a space
    // becomes +, # becomes %23, the comma %2C, a real plus %2B, and Korean letters their UTF-8
    // bytes. The number in "OK 2" is that of the members changed.
    const Reply r = send("PersonFamilyUpdate.php",
                         "churchcode=demo_7351&family_code=F530&home_tel=213-555-7777&post_num=90010"
                         "&address=3500 W 6th St #305, 서울+1&kyogu=1교구&guyuk=한인타운2구역",
                         tokenOf("demo1"));
    EXPECT_EQ(r.body, "OK 2");
    for (int number : {530, 531}) {
        EXPECT_EQ(demo(number, "ADDRESS"), "3500+W+6th+St+%23305%2C+%EC%84%9C%EC%9A%B8%2B1");
        EXPECT_EQ(demo(number, "HOME_TEL"), "213-555-7777");
        EXPECT_EQ(demo(number, "GUYUK"), "한인타운2구역");
    }
    EXPECT_EQ(demo(532, "HOME_TEL"), "000-0000");
    EXPECT_EQ(demo(532, "ADDRESS"), "<null>");

    // An empty family code would reach every member without one.
    exec("UPDATE Person SET FAMILY_CODE = '' WHERE churchcode = 'demo_7351' AND PER_NUM = 532");
    EXPECT_EQ(send("PersonFamilyUpdate.php",
                   "family_code=&home_tel=1&post_num=&address=x&kyogu=1교구&guyuk=", tokenOf("demo1"))
                  .body,
              "ERROR BAD_VALUE");
    // 532 now has the empty code that was sent, so this phone number would have become 1 had the
    // update run.
    EXPECT_EQ(demo(532, "HOME_TEL"), "000-0000");

    // A bound user may neither move his family out of reach nor touch a family outside it.
    addMember(533, "가족다", "2교구", "F530");
    EXPECT_EQ(send("PersonFamilyUpdate.php",
                   "family_code=F530&home_tel=1&post_num=&address=x&kyogu=1교구&guyuk=", tokenOf("kyogu1"))
                  .body,
              "ERROR DENIED");
    EXPECT_EQ(demo(530, "HOME_TEL"), "213-555-7777");
}

TEST_F(MemberWriteTest, PhotoAddressIsValidatedAndStoredInOneForm)
{
    addMember(540, "사진", "1교구");
    // The accepted form is built from the church code and the member number, so an address can
    // name only this church's folder and this member's file.
    const QString canonical = QStringLiteral("https://127.0.0.1/orvelacloudus/person/demo_7351/demo_7351_face540");
    // Addresses on the service's own host are accepted with another scheme or port, or as a
    // relative path, and are rewritten to one form; the case of the extension is kept, that of
    // noimage.jpg is not. Another host, church or member, a step up with "..", a .php ending, a
    // fragment or a user name is refused, as is an address that is no web address.
    const struct {
        const char *imagepath;
        QString stored; // empty: refused and the stored address unchanged
    } cases[] = {
        {"https://127.0.0.1/orvelacloudus/person/demo_7351/demo_7351_face540.jpg", canonical + ".jpg"},
        {"http://127.0.0.1:8080/orvelacloudus/person/demo_7351/demo_7351_face540.JPG", canonical + ".JPG"},
        {"person/demo_7351/demo_7351_face540.png", canonical + ".png"},
        {"noimage.jpg", "https://127.0.0.1/orvelacloudus/person/noimage.jpg"},
        {"https://127.0.0.1/orvelacloudus/person/NoImage.jpg", "https://127.0.0.1/orvelacloudus/person/noimage.jpg"},
        {"https://evil.example/orvelacloudus/person/demo_7351/demo_7351_face540.jpg", ""},
        {"https://127.0.0.1/orvelacloudus/person/test_0001/test_0001_face540.jpg", ""},
        {"https://127.0.0.1/orvelacloudus/person/demo_7351/demo_7351_face541.jpg", ""},
        {"person/demo_7351/../test_0001/test_0001_face540.jpg", ""},
        {"person/demo_7351/demo_7351_face540.php", ""},
        {"https://127.0.0.1/orvelacloudus/person/demo_7351/demo_7351_face540.jpg#x", ""},
        {"https://user@127.0.0.1/orvelacloudus/person/demo_7351/demo_7351_face540.jpg", ""},
        {"javascript:alert(1)", ""},
    };
    // Holds what the column must contain after each case. It moves on only when an address is
    // accepted, so each refusal is compared with the last good value and not with an empty column.
    QString last = demo(540, "faceimagepath");
    for (const auto &c : cases) {
        const Reply r =
            send("PersonFaceUpdate.php",
                 QStringLiteral("churchcode=demo_7351&personcode=540&imagepath=%1").arg(c.imagepath), tokenOf("demo1"));
        EXPECT_EQ(r.body, c.stored.isEmpty() ? "ERROR BAD_VALUE" : "OK 1") << c.imagepath;
        if (!c.stored.isEmpty())
            last = c.stored;
        EXPECT_EQ(demo(540, "faceimagepath"), last) << c.imagepath;
    }
    // Even the neutral noimage.jpg, valid for any member, needs the right to change him.
    EXPECT_EQ(send("PersonFaceUpdate.php", "personcode=540&imagepath=noimage.jpg", tokenOf("guest3")).status, 403);
}

TEST_F(MemberWriteTest, OneColumnChangesCheckRightsAndDistrict)
{
    addMember(550, "일괄", "1교구");
    addMember(551, "일괄이", "2교구");
    // Gives 550 a baptism on record, so that the case with an empty youa_man and youa_day can show
    // that blanks leave the stored values alone.
    exec("UPDATE Person SET youa_man = '세례자', youa_day = '2001-01-01' WHERE churchcode = 'demo_7351' AND PER_NUM = "
         "550");
    // The cases run in order on the same two members. After the state is set to 장기결석, the two
    // refused changes that follow must still find it. The list's prompt is an error for the state,
    // whereas the insert stores the office prompt as an empty text. The parish cases refuse a move
    // out of the bound user's district and a move into it alike.
    const struct {
        const char *script;
        const char *query;
        QString token;
        const char *answer;
        int number;
        const char *column;
        const char *value;
    } cases[] = {
        {"PersonInfoUpdatePart.php", "part_code=청년부&per_num=550", tokenOf("kyogu1"), "OK 1", 550, "PART_CODE",
         "청년부"},
        {"PersonInfoUpdateJikbun.php", "jikbun=집사&per_num=550", tokenOf("kyogu1"), "OK 1", 550, "JIKBUN", "집사"},
        {"PersonInfoUpdateJikbun.php", "jikbun=집사&per_num=551", tokenOf("kyogu1"), "ERROR DENIED", 551, "JIKBUN",
         "<null>"},
        {"PersonInfoUpdateSingub.php", "singub=세례&youa_man=&youa_day=&per_num=550", tokenOf("kyogu1"), "OK 1", 550,
         "youa_man", "세례자"},
        {"PersonInfoUpdateSingub.php", "singub=입교&youa_man=목사&youa_day=2020-02-02&per_num=550", tokenOf("demo1"),
         "OK 1", 550, "youa_day", "2020-02-02"},
        {"PersonInfoUpdateState.php", "per_num=550&state=장기결석", tokenOf("kyogu1"), "OK 1", 550, "STATE",
         "장기결석"},
        {"PersonInfoUpdateState.php", "state=등록상태 선택&per_num=550", tokenOf("demo1"), "ERROR BAD_VALUE", 550,
         "STATE", "장기결석"},
        {"PersonInfoUpdateState.php", "state=교인&per_num=550", tokenOf("guest3"), "ERROR DENIED", 550, "STATE",
         "장기결석"},
        {"PersonInfoUpdateParish.php", "kyogu=2교구&guyuk=글렌데일구역&per_num=550", tokenOf("kyogu1"), "ERROR DENIED",
         550, "KYOGU", "1교구"},
        {"PersonInfoUpdateParish.php", "kyogu=1교구&guyuk=한인타운2구역&per_num=551", tokenOf("kyogu1"), "ERROR DENIED",
         551, "KYOGU", "2교구"},
        {"PersonInfoUpdateParish.php", "kyogu=3교구&guyuk=풀러튼구역&per_num=551", tokenOf("demo1"), "OK 1", 551,
         "GUYUK", "풀러튼구역"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(send(c.script, QString::fromUtf8(c.query) + "&churchcode=demo_7351", c.token).body, c.answer)
            << c.script << " " << c.query;
        EXPECT_EQ(demo(c.number, c.column), c.value) << c.script << " " << c.query;
    }
    // The last accepted change sent all three values, and filled-in ones do replace those already
    // stored, unlike the blanks before them.
    EXPECT_EQ(demo(550, "SINGUB"), "입교");
    EXPECT_EQ(demo(550, "youa_man"), "목사");
}

TEST_F(MemberWriteTest, DistrictRenameNeedsBothNamesWithinReach)
{
    // Two members make up 7교구, which the later "OK 2" counts. Neither 7교구 nor 8교구 belongs to the
    // bound user.
    addMember(560, "교구이름", "7교구");
    addMember(561, "교구이름2", "7교구");
    EXPECT_EQ(
        send("PersonInfoUpdateKyogu.php", "kyogu=8교구&Oldkyogu=7교구&churchcode=demo_7351", tokenOf("kyogu1")).body,
        "ERROR DENIED");
    // The old name is the user's own district this time, but the new one is not, and that is
    // enough for a refusal.
    EXPECT_EQ(
        send("PersonInfoUpdateKyogu.php", "kyogu=2교구&Oldkyogu=1교구&churchcode=demo_7351", tokenOf("kyogu1")).body,
        "ERROR DENIED");
    EXPECT_EQ(send("PersonInfoUpdateKyogu.php", "kyogu=&Oldkyogu=7교구&churchcode=demo_7351", tokenOf("demo1")).body,
              "ERROR BAD_VALUE");
    // Read before the permitted rename, since afterwards it could no longer show that the three
    // refused requests changed nothing.
    EXPECT_EQ(demo(560, "KYOGU"), "7교구");
    EXPECT_EQ(
        send("PersonInfoUpdateKyogu.php", "kyogu=8교구&Oldkyogu=7교구&churchcode=demo_7351", tokenOf("demo1")).body,
        "OK 2");
    EXPECT_EQ(demo(561, "KYOGU"), "8교구");
    // The other church has a district called 1교구 as well; its members must keep it whatever is
    // renamed in the demo church.
    EXPECT_EQ(stored("test_0001", 1, "KYOGU"), "1교구");
}

TEST_F(MemberWriteTest, DeleteRemovesEverythingOfTheMemberButTheFinanceRecordsInOneStep)
{
    addMember(570, "삭제", "1교구");
    addMember(571, "삭제불가", "2교구");
    // The number 570 is used in both churches, so a delete that forgets the church code would take
    // the other church's rows with it. The same holds for the history rows below.
    exec("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', '삭제그룹', 570), "
         "('test_0001', '삭제그룹', 570)");
    exec("INSERT INTO PersonMemo (churchcode, per_num, etc) VALUES ('demo_7351', 570, '메모')");
    exec("INSERT INTO PersonDel (churchcode, per_num, name, state) VALUES ('demo_7351', 570, '삭제', '교인')");
    // RecSection decides what goes: the row with 2 is the member's history and is deleted, the row
    // with 10 is a pledge and must survive him.
    exec("INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, TermRecord) VALUES ('demo_7351', 570, 2, "
         "'찬양대'), ('demo_7351', 570, 10, '건축헌금'), ('test_0001', 570, 2, '찬양대')");
    exec("INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) VALUES ('demo_7351', 570, "
         "'삭제', '주일예배', '2026-01-04')");
    const QString photoFolder = fixture->server().settings().photoRoot + QStringLiteral("/demo_7351/");
    QDir().mkpath(photoFolder);
    // Both extensions of number 570 must go. The file of 5700 begins with the same text and must
    // stay, so the name has to be matched up to the dot and not as a prefix.
    for (const char *name : {"demo_7351_face570.jpg", "demo_7351_face570.png", "demo_7351_face5700.jpg"}) {
        QFile photo(photoFolder + QLatin1String(name));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write("\xFF\xD8\xFF");
    }

    // The refused requests come first, while the member still exists; after the successful delete
    // they could no longer show that it was the right or the district that stopped them.
    EXPECT_EQ(send("PersonInfoDelete.php", "churchcode=demo_7351&personcode=570", tokenOf("guest3")).status, 403);
    EXPECT_EQ(send("PersonInfoDelete.php", "churchcode=demo_7351&personcode=571", tokenOf("kyogu1")).body,
              "ERROR DENIED");
    EXPECT_EQ(demo(571, "NAME"), "삭제불가");
    EXPECT_EQ(send("PersonInfoDelete.php", "churchcode=demo_7351&personcode=570", tokenOf("kyogu1")).body, "OK 1");
    EXPECT_EQ(demo(570, "NAME"), "<none>");

    // Each row counts what is left in one table, with 0 for what belongs to the member and 1 for
    // the pledge and the other church's rows. The first column names the failing count in the test
    // output.
    const struct {
        const char *what;
        const char *sql;
        int count;
    } left[] = {
        {"groups", "SELECT COUNT(*) FROM GroupMembers WHERE per_num = 570 AND churchcode = 'demo_7351'", 0},
        {"notes", "SELECT COUNT(*) FROM PersonMemo WHERE per_num = 570 AND churchcode = 'demo_7351'", 0},
        {"registration rows", "SELECT COUNT(*) FROM PersonDel WHERE per_num = 570 AND churchcode = 'demo_7351'", 0},
        {"history",
         "SELECT COUNT(*) FROM PersonRecord WHERE PersonNo = 570 AND churchcode = 'demo_7351' AND "
         "RecSection < 10",
         0},
        {"attendance", "SELECT COUNT(*) FROM attendance WHERE Per_num = 570 AND churchcode = 'demo_7351'", 0},
        {"pledges",
         "SELECT COUNT(*) FROM PersonRecord WHERE PersonNo = 570 AND churchcode = 'demo_7351' AND "
         "RecSection = 10",
         1},
        {"other church's group", "SELECT COUNT(*) FROM GroupMembers WHERE per_num = 570 AND churchcode = 'test_0001'",
         1},
        {"other church's history",
         "SELECT COUNT(*) FROM PersonRecord WHERE PersonNo = 570 AND churchcode = "
         "'test_0001'",
         1},
    };
    for (const auto &c : left)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)).toInt(), c.count) << c.what;
    EXPECT_FALSE(QFile::exists(photoFolder + QStringLiteral("demo_7351_face570.jpg")));
    EXPECT_FALSE(QFile::exists(photoFolder + QStringLiteral("demo_7351_face570.png")));
    EXPECT_TRUE(QFile::exists(photoFolder + QStringLiteral("demo_7351_face5700.jpg")));
    // The unbound administrator asks this time, so the answer can only mean that the member is
    // gone and not that he is out of reach.
    EXPECT_EQ(send("PersonInfoDelete.php", "personcode=570", tokenOf("demo1")).body, "ERROR NOT_FOUND");
}

// The rows are committed before the photo is touched, so a member is never left without his photo;
// a photo that then cannot be removed is reported, not passed over.
TEST_F(MemberWriteTest, DeleteRemovesThePhotoOnlyAfterTheRowsAreStored)
{
    addMember(575, "사진잠김", "1교구");
    exec("INSERT INTO PersonMemo (churchcode, per_num, etc) VALUES ('demo_7351', 575, '메모')");
    // A folder where the photo should be: the store cannot remove it as a file.
    const QString blocked = fixture->server().settings().photoRoot + QStringLiteral("/demo_7351/demo_7351_face575.jpg");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    const Reply r = send("PersonInfoDelete.php", "personcode=575", tokenOf("demo1"));
    // The 500 does not mean that nothing happened: the counts below show the member and his note
    // already gone. Undoing the rows on this error would break the order this test fixes.
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, "ERROR PHOTO");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Person WHERE per_num = 575 AND churchcode = 'demo_7351'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PersonMemo WHERE per_num = 575 AND churchcode = 'demo_7351'").toInt(), 0);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // Removed by the test itself, because the service could not do it and the folder would stay
    // behind in the photo store.
    QDir(blocked).removeRecursively();
}

} // namespace
