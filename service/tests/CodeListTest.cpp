// The code-list scripts over real HTTPS: who may write which category, password columns kept out
// of the answers, rows addressed by key only within the session's church, and group renames
// that carry the group's members along.
#include "ServiceTestSupport.h"

#include <QXmlStreamReader>

using namespace orvela::service::testing;

namespace
{

// Rows read as XML: values with their entities decoded, and a missing tag read as empty.
using Row = QMap<QString, QString>;

// Checks the code-list scripts by comparing their XML answers with the rows in the database.
// CodeList holds many kinds of entry in one table, told apart by CodeID, and what a user may do
// depends on that category, on the user's rights and on the church. Tests plant rows straight into
// the tables, so they can aim at categories the scripts refuse to create, then call a script
// through getAs() and compare the row before and after. rowsOf() turns an answer into one map per
// row, while storedValue() and groupMembers() read back what was stored.
QList<Row> rowsOf(const QString &body)
{
    QList<Row> rows;
    QXmlStreamReader xml(body);
    // Depth 1 is the result element, 2 a row and 3 a field inside a row.
    int depth = 0;
    while (!xml.atEnd()) {
        // An answer that isn't XML, such as an ERROR text, puts the reader into its error state.
        // atEnd() is then true and the rows read so far are returned, so callers check for an
        // empty list before they index it.
        const auto token = xml.readNext();
        // The increment sits in the condition and runs for each start tag, whichever branch is
        // taken. Moving it behind the comparison or repeating it in the next branch would break
        // the count.
        if (token == QXmlStreamReader::StartElement && ++depth == 2)
            rows.append(Row());
        else if (token == QXmlStreamReader::StartElement && depth == 3)
            rows.last().insert(xml.name().toString(), xml.readElementText());
        // readElementText() also consumes the field's end tag, so the loop never sees it and the
        // step back up happens here. For a row with two fields the depth goes 2, 3, 2, 3, 2, and
        // the row's own end tag then brings it to 1.
        if (token == QXmlStreamReader::EndElement || (token == QXmlStreamReader::StartElement && depth == 3))
            --depth;
    }
    return rows;
}

// The helpers go to the database directly, past the scripts and their rights, so a check doesn't
// depend on another script under test.
class CodeListTest : public ServiceSuite<CodeListTest>
{
public:
    static constexpr const char *kDatabase = "service_codelist";

protected:
    // Returns the new row's key, by which the update and delete scripts address it. CodeLevel
    // isn't set here, and the expected texts that end in |0 rest on the column's default.
    static int insertRow(const QString &church, int codeId, const QString &fValue, const QString &sValue,
                         const QString &parent = QStringLiteral("0"))
    {
        QSqlQuery q(fixture->database().connection());
        q.prepare(
            "INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue) VALUES (?, ?, ?, ?, ?)");
        q.addBindValue(church);
        q.addBindValue(codeId);
        q.addBindValue(parent);
        q.addBindValue(fValue);
        q.addBindValue(sValue);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(q.exec());
        return q.lastInsertId().toInt();
    }
    // Gives category, first value, second value and level as one text, such as 8||cat-office|0, so
    // a single comparison shows whether any of them changed. CodeParent and the church aren't part
    // of it, so a changed parent goes unnoticed here.
    static QString storedValue(int recId)
    {
        return scalar(QStringLiteral(
                          "SELECT CONCAT(CodeID, '|', CodeFValue, '|', CodeSValue, '|', CodeLevel) FROM CodeList "
                          "WHERE REC_ID = %1")
                          .arg(recId))
            .toString();
    }
    // Looks only at the demo church and sorts by per_num, so the result can be compared with a
    // fixed list.
    static QStringList groupMembers(const QString &name)
    {
        QSqlQuery q(fixture->database().connection());
        q.prepare("SELECT per_num FROM GroupMembers WHERE churchcode = 'demo_7351' AND groupname = ? ORDER BY per_num");
        q.addBindValue(name);
        q.exec();
        QStringList numbers;
        while (q.next())
            numbers << q.value(0).toString();
        return numbers;
    }
};

TEST_F(CodeListTest, EveryScriptRefusesARequestWithoutSession)
{
    for (const char *script : {"getCodeList.php", "getCodeList2.php", "getGroupList.php", "CodelistInsert.php",
                               "CodelistUpdate.php", "CodelistDelete.php"}) {
        // One query serves all six scripts, with a category, a key and a value, so that no script
        // can refuse for an absent parameter instead.
        const Reply r = fixture->get(script, "churchcode=demo_7351&codeid=8&recid=1&codesvalue=x");
        EXPECT_EQ(r.status, 401) << script;
        EXPECT_EQ(r.body, "ERROR AUTH") << script;
    }
    // A token the server doesn't know is treated like none at all.
    EXPECT_EQ(fixture->get("CodelistDelete.php", "recid=1", "not-a-token").status, 401);
}

TEST_F(CodeListTest, PasswordColumnsAreSentEmptyUnlessTheUserManagesTheSettings)
{
    struct Case {
        const char *user;
        int codeId;
        bool expectValue;
    };
    // Categories 22 and 25 depend on who asks, while 0 and 1 stay empty even for demo1, who has
    // the system right.
    const Case cases[] = {
        {"demo1", 0, false},   {"demo1", 1, false},   {"kyogu1", 0, false}, // account passwords never
        {"demo1", 22, true},   {"demo1", 25, true},                         // system right: shown
        {"kyogu1", 22, false}, {"kyogu1", 25, false}, {"guest3", 22, false},
        {"kyogu1", 21, true}, // the message account's user name is no secret
    };
    for (const Case &c : cases) {
        // The full list and the single-category list are separate scripts, so the same rows are
        // read through both: a column emptied in one could still be sent by the other.
        const auto all = rowsOf(getAs(c.user, "getCodeList.php", "churchcode=demo_7351").body);
        const auto one = rowsOf(
            getAs(c.user, "getCodeList2.php", QStringLiteral("churchcode=demo_7351&codeid=%1").arg(c.codeId)).body);
        QList<Row> ofCategory;
        // The tag is spelled codeID and map keys are case-sensitive. Any other spelling would read
        // as empty and match no row.
        for (const Row &row : all)
            if (row.value("codeID") == QString::number(c.codeId))
                ofCategory << row;
        ASSERT_FALSE(one.isEmpty()) << c.user << " " << c.codeId;
        // Equal sizes are asserted first because the loop below uses one index for both lists.
        ASSERT_EQ(ofCategory.size(), one.size()) << c.user << " " << c.codeId;
        for (int i = 0; i < one.size(); ++i) {
            EXPECT_EQ(!ofCategory[i].value("CodeSValue").isEmpty(), c.expectValue) << c.user << " " << c.codeId;
            EXPECT_EQ(!one[i].value("CodeSValue").isEmpty(), c.expectValue) << c.user << " " << c.codeId;
        }
    }
    // The account rows still come with their IDs: the users editor lists them.
    const auto accounts = rowsOf(getAs("demo1", "getCodeList2.php", "churchcode=demo_7351&codeid=0").body);
    ASSERT_GE(accounts.size(), 3);
    EXPECT_EQ(accounts[0].value("CodeFValue"), "demo1");
}

TEST_F(CodeListTest, ReadsCarryOnlyTheSessionsChurchInInsertionOrder)
{
    const Reply r = getAs("test1", "getCodeList.php", "churchcode=test_0001");
    const auto rows = rowsOf(r.body);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(r.body.startsWith("<?xml version='1.0' encoding='euc-kr'?><result><row><REC_ID>"));
    // Keys must rise strictly from row to row, which proves insertion order and also that no row
    // comes twice.
    int previous = 0;
    for (const Row &row : rows) {
        EXPECT_NE(row.value("CodeFValue"), "demo1");
        EXPECT_NE(row.value("codeID"), "502"); // shared rows are no part of a church's list
        EXPECT_GT(row.value("REC_ID").toInt(), previous);
        previous = row.value("REC_ID").toInt();
        // A map has one entry for each tag that was sent, so nine keys mean that empty columns
        // keep their tags too.
        EXPECT_EQ(row.keys().size(), 9);
    }
    EXPECT_EQ(getAs("test1", "getCodeList.php", "churchcode=demo_7351").status, 403);
    EXPECT_EQ(getAs("test1", "getGroupList.php", "churchcode=demo_7351").status, 403);
    EXPECT_FALSE(getAs("test1", "getGroupList.php", "churchcode=test_0001").body.contains("01.새가족"));
    // guest3, who is refused when writing groups, may still read them.
    const auto groups = rowsOf(getAs("guest3", "getGroupList.php", "churchcode=demo_7351").body);
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(groups[0].value("CodeFValue"), "00.전체성도");
    EXPECT_EQ(groups[0].value("CodeParent"), "-1");
    // A category that is no number is a bad value and doesn't read as category 0, which would list
    // the accounts.
    EXPECT_EQ(getAs("demo1", "getCodeList2.php", "churchcode=demo_7351&codeid=x").body, "ERROR BAD_VALUE");
}

TEST_F(CodeListTest, InsertIsAuthorisedByCategory)
{
    struct Case {
        const char *user;
        const char *query;
        const char *answer; // "OK" for an insert, else the exact refusal
    };
    // Each refusal should have a single cause. The BAD_VALUE rows come from demo1, who may write
    // category 8, so only the unreadable or absent number can be at fault there.
    const Case cases[] = {
        {"demo1", "codeid=8&codeparent=16696&codelevel=0&codefvalue=&codesvalue=rm-office", "OK"},
        {"kyogu1", "codeid=8&codeparent=16696&codelevel=0&codesvalue=rm-office", "ERROR DENIED"},
        {"guest3", "codeid=2&codeparent=0&codelevel=0&codefvalue=목사&codesvalue=rm-x", "ERROR DENIED"},
        // a user without the system right cannot grant himself one
        {"kyogu1", "codeid=243&codeparent=0&codelevel=1&codesvalue=kyogu1", "ERROR DENIED"},
        {"test1", "codeid=243&codeparent=0&codelevel=1&codesvalue=rm-user", "OK"},
        // the demo church keeps its rights as shipped, even for its administrator
        {"demo1", "codeid=201&codeparent=0&codelevel=1&codesvalue=rm-user", "ERROR DENIED"},
        // accounts, message balance, finance settings, expense groups, the update address: never
        {"test1", "codeid=0&codefvalue=rm-intruder&codesvalue=pw", "ERROR DENIED"},
        {"test1", "codeid=1&codefvalue=rm-intruder&codesvalue=pw", "ERROR DENIED"},
        {"test1", "codeid=3&codelevel=100000", "ERROR DENIED"},
        {"test1", "codeid=20&codesvalue=rm-period", "ERROR DENIED"},
        {"test1", "codeid=200&codesvalue=rm-group", "ERROR DENIED"},
        {"test1", "codeid=502&codesvalue=https://evil.example/", "ERROR DENIED"},
        {"test1", "codeid=24&codesvalue=rm-mail", "ERROR DENIED"},
        // field captions: the member editors may rename them
        {"kyogu1", "codeid=101&codeparent=0&codelevel=0&codesvalue=rm-caption", "OK"},
        {"guest3", "codeid=101&codeparent=0&codelevel=0&codesvalue=rm-caption", "ERROR DENIED"},
        // groups: any membership user of a level with rights (the groups form checks no right)
        {"kyogu1", "codeid=-1&codeparent=-1&codelevel=0&codefvalue=rm-group-kyogu&codesvalue=rm", "OK"},
        {"guest3", "codeid=-1&codeparent=-1&codelevel=0&codefvalue=rm-group-guest&codesvalue=rm", "ERROR DENIED"},
        {"demo1", "codeid=abc&codesvalue=rm", "ERROR BAD_VALUE"},
        {"demo1", "codesvalue=rm", "ERROR BAD_VALUE"},
        {"demo1", "codeid=8&codelevel=high&codesvalue=rm", "ERROR BAD_VALUE"},
    };
    for (const Case &c : cases) {
        // test1 belongs to test_0001 and the other users to the demo church. The wrong code would
        // be refused for the church before the category is looked at.
        const QString church = QString(c.user) == "test1" ? "test_0001" : "demo_7351";
        // The count is taken anew for each case because the successful inserts before it have
        // added rows.
        const int before = scalar("SELECT COUNT(*) FROM CodeList").toInt();
        const Reply r = getAs(c.user, "CodelistInsert.php", QString(c.query) + "&churchcode=" + church);
        if (QString(c.answer) == "OK") {
            ASSERT_TRUE(r.body.startsWith("OK ")) << c.user << " " << c.query << " -> " << r.body.toStdString();
            // The answer is the text OK, a space and the new key, so mid(3) leaves the key: "OK
            // 512" gives 512.
            const int recId = r.body.mid(3).toInt();
            EXPECT_EQ(scalar(QStringLiteral("SELECT churchcode FROM CodeList WHERE REC_ID = %1").arg(recId)).toString(),
                      church);
            // The accepted cases send values that start with rm, so this shows that the named key
            // belongs to the row just written.
            EXPECT_TRUE(scalar(QStringLiteral("SELECT CodeSValue FROM CodeList WHERE REC_ID = %1").arg(recId))
                            .toString()
                            .startsWith("rm"));
        } else {
            EXPECT_EQ(r.body, c.answer) << c.user << " " << c.query;
            // A refusal must leave the table as it was, so an insert that is answered with an
            // error but still happens is caught here.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM CodeList").toInt(), before) << c.user << " " << c.query;
        }
    }
}

TEST_F(CodeListTest, UpdateAndDeleteReachOnlyRowsOfTheSessionsChurch)
{
    const int office = insertRow("demo_7351", 8, "", "iso-office", "16696");
    const QString original = storedValue(office);
    // test_0001's administrator names a demo row by its key, with and without a church code
    EXPECT_EQ(getAs("test1", "CodelistUpdate.php", QStringLiteral("recid=%1&codesvalue=taken").arg(office)).body,
              "ERROR NOT_FOUND");
    EXPECT_EQ(getAs("test1", "CodelistUpdate.php",
                    QStringLiteral("recid=%1&codesvalue=taken&churchcode=test_0001").arg(office))
                  .body,
              "ERROR NOT_FOUND");
    // Naming the other church's code is refused with 403 before the row is looked up. Without it,
    // the row simply isn't found within the session's own church.
    EXPECT_EQ(getAs("test1", "CodelistUpdate.php",
                    QStringLiteral("recid=%1&codesvalue=taken&churchcode=demo_7351").arg(office))
                  .status,
              403);
    EXPECT_EQ(getAs("test1", "CodelistDelete.php", QStringLiteral("recid=%1").arg(office)).body, "ERROR NOT_FOUND");
    EXPECT_EQ(storedValue(office), original);
    // An empty, zero or unreadable key names no row, so the answer is NOT_FOUND and not BAD_VALUE.
    for (const char *recid : {"", "0", "x"})
        EXPECT_EQ(getAs("demo1", "CodelistUpdate.php", QStringLiteral("recid=%1&codesvalue=y").arg(recid)).body,
                  "ERROR NOT_FOUND");

    // the settings form changes a list entry without a church code
    EXPECT_EQ(getAs("demo1", "CodelistUpdate.php", QStringLiteral("recid=%1&codesvalue=변경된직분").arg(office)).body,
              "OK 1");
    // Only the sent value has changed: category 8, the empty first value and level 0 are as they
    // were planted.
    EXPECT_EQ(storedValue(office), "8||변경된직분|0");
    EXPECT_EQ(getAs("demo1", "CodelistDelete.php", QStringLiteral("recid=%1").arg(office)).body, "OK 1");
    EXPECT_FALSE(scalar(QStringLiteral("SELECT 1 FROM CodeList WHERE REC_ID = %1").arg(office)).isValid());
}

TEST_F(CodeListTest, UpdateKeepsTheStoredCategoryAndItsRights)
{
    const int office = insertRow("demo_7351", 8, "", "cat-office", "16696");
    // This row comes with the test data and isn't planted, so the unchanged check below also
    // guards the balance for other tests.
    const int balance = scalar("SELECT REC_ID FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = 3").toInt();
    const int churchName = insertRow("test_0001", 4, "", "cat-category");
    const int caption = insertRow("demo_7351", 102, "", "cat-caption");
    struct Case {
        const char *user;
        int recId;
        const char *values;
        const char *answer;
    };
    // A sent codeid may repeat the stored category, as in the two rows that succeed, but a
    // different one is denied even to a user who may write both kinds. Rights are judged by the
    // stored category, so leaving codeid out changes nothing for guest3.
    const Case cases[] = {
        {"demo1", office, "codeid=0&codefvalue=intruder&codesvalue=pw", "ERROR DENIED"}, // no re-categorising
        {"demo1", office, "codeid=243&codesvalue=demo1", "ERROR DENIED"},
        {"demo1", balance, "codelevel=99999", "ERROR DENIED"}, // the message balance
        {"kyogu1", office, "codesvalue=cat-x", "ERROR DENIED"},
        {"demo1", office, "codelevel=x", "ERROR BAD_VALUE"},
        {"test1", churchName, "codeid=4&codesvalue=cat-renamed", "OK 1"},
        {"kyogu1", caption, "codeid=102&codesvalue=cat-renamed", "OK 1"},
        {"guest3", caption, "codesvalue=cat-guest", "ERROR DENIED"},
    };
    for (const Case &c : cases) {
        const QString before = storedValue(c.recId);
        // The values are appended to the key, so a case lists just the fields that the request is
        // to change.
        const Reply r = getAs(c.user, "CodelistUpdate.php", QStringLiteral("recid=%1&%2").arg(c.recId).arg(c.values));
        EXPECT_EQ(r.body, c.answer) << c.user << " " << c.values;
        // Both accepted cases send the same new value and no level, so one ending fits them: the
        // new value, then the level still at 0.
        if (QString(c.answer) == "OK 1")
            EXPECT_TRUE(storedValue(c.recId).endsWith("|cat-renamed|0")) << storedValue(c.recId).toStdString();
        else
            EXPECT_EQ(storedValue(c.recId), before) << c.user << " " << c.values;
    }
    // Rights rows of the demo church stay, even for its administrator.
    const int right = scalar("SELECT REC_ID FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = 243 "
                             "AND CodeSValue = 'kyogu1'")
                          .toInt();
    // The request repeats the stored category and user and differs only in the level, 1 instead of
    // 0, which would switch the right on.
    EXPECT_EQ(getAs("demo1", "CodelistUpdate.php",
                    QStringLiteral("recid=%1&codelevel=1&codeid=243&codesvalue=kyogu1&churchcode=demo_7351").arg(right))
                  .body,
              "ERROR DENIED");
    EXPECT_EQ(storedValue(right), "243||kyogu1|0");
}

TEST_F(CodeListTest, OnlyListsMinistersAndGroupsCanBeDeleted)
{
    struct Case {
        const char *user;
        const char *church;
        int codeId;
        const char *answer;
    };
    // kyogu1 may delete a group (-1) but not an entry of list 12, so the right depends on the
    // category and not just on the user. Accounts (0) and rights (243) are refused even to test1;
    // UserDelete.php removes those together.
    const Case cases[] = {
        {"demo1", "demo_7351", 2, "OK 1"},           {"demo1", "demo_7351", 26, "OK 1"},
        {"kyogu1", "demo_7351", -1, "OK 1"},         {"kyogu1", "demo_7351", 12, "ERROR DENIED"},
        {"guest3", "demo_7351", -1, "ERROR DENIED"}, {"demo1", "demo_7351", 4, "ERROR DENIED"},
        {"demo1", "demo_7351", 101, "ERROR DENIED"}, {"test1", "test_0001", 243, "ERROR DENIED"},
        {"test1", "test_0001", 0, "ERROR DENIED"},
    };
    for (const Case &c : cases) {
        // Planting the row directly makes sure that it exists, so a refusal can't be a hidden
        // NOT_FOUND.
        const int recId = insertRow(c.church, c.codeId, QStringLiteral("del-%1").arg(c.codeId), "del");
        EXPECT_EQ(getAs(c.user, "CodelistDelete.php", QStringLiteral("recid=%1").arg(recId)).body, c.answer)
            << c.user << c.codeId;
        // One row is left after a refusal and none after a delete, so the answer and the table
        // have to agree.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE REC_ID = %1").arg(recId)).toInt(),
                  QString(c.answer) == "OK 1" ? 0 : 1);
    }
}

TEST_F(CodeListTest, RenamedGroupTakesItsMembersAlong)
{
    QSqlQuery q(fixture->database().connection());
    // GroupMembers refers to a group by its name and not by its key, so renaming the CodeList row
    // alone would cut the group off from its members.
    const int alpha = insertRow("demo_7351", -1, "rn-alpha", "note", "-1");
    const int gamma = insertRow("demo_7351", -1, "rn-gamma", "note", "-1");
    // rn-beta rows are left over from a group deleted earlier; rn-gamma has members of its own
    ASSERT_TRUE(q.exec("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES "
                       "('demo_7351', 'rn-alpha', 1), ('demo_7351', 'rn-alpha', 2), ('demo_7351', 'rn-beta', 1), "
                       "('demo_7351', 'rn-beta', 3), ('demo_7351', 'rn-gamma', 5), ('test_0001', 'rn-alpha', 9)"));

    EXPECT_EQ(getAs("demo1", "CodelistUpdate.php",
                    QStringLiteral("recid=%1&codeparent=-1&codefvalue=rn-beta&codesvalue=n&codecharged=demo1|설정필요&"
                                   "churchcode=demo_7351")
                        .arg(alpha))
                  .body,
              "OK 1");
    // Members 1 and 2 have moved from rn-alpha. Number 3, left over under the new name, is gone,
    // and number 1, who was in both, appears once.
    EXPECT_EQ(groupMembers("rn-beta"), QStringList({"1", "2"}));
    EXPECT_TRUE(groupMembers("rn-alpha").isEmpty());
    // The other church has a group name spelled the same, and its member row must not move along.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM GroupMembers WHERE churchcode = 'test_0001' AND groupname = 'rn-alpha'").toInt(),
        1);

    // a name another group has is refused, and nothing moves
    EXPECT_EQ(getAs("demo1", "CodelistUpdate.php", QStringLiteral("recid=%1&codefvalue=rn-gamma").arg(alpha)).body,
              "ERROR DUP");
    EXPECT_EQ(groupMembers("rn-gamma"), QStringList({"5"}));
    // The group keeps the name and the note n from the first rename, so the refused request
    // changed neither table.
    EXPECT_EQ(storedValue(alpha), "-1|rn-beta|n|0");

    // a change of case only keeps the members
    EXPECT_EQ(getAs("demo1", "CodelistUpdate.php", QStringLiteral("recid=%1&codefvalue=RN-Beta").arg(alpha)).body,
              "OK 1");
    EXPECT_EQ(groupMembers("RN-Beta"), QStringList({"1", "2"}));

    // a group cannot hang under itself or under a row that is no group of this church
    const int testGroup = insertRow("test_0001", -1, "rn-other", "note", "-1");
    for (const QString &parent : {QString::number(alpha), QString::number(testGroup), QStringLiteral("abc")})
        EXPECT_EQ(
            getAs("demo1", "CodelistUpdate.php", QStringLiteral("recid=%1&codeparent=%2").arg(alpha).arg(parent)).body,
            "ERROR BAD_VALUE")
            << parent.toStdString();
    // A group of the same church is accepted as the parent. This also shows that a request with
    // codeparent alone is complete, so the refusals above were about the parent given.
    EXPECT_EQ(getAs("demo1", "CodelistUpdate.php", QStringLiteral("recid=%1&codeparent=%2").arg(alpha).arg(gamma)).body,
              "OK 1");

    // deleting a group takes its member rows along, so a later group of that name starts empty
    EXPECT_EQ(getAs("demo1", "CodelistDelete.php", QStringLiteral("recid=%1").arg(alpha)).body, "OK 1");
    EXPECT_TRUE(groupMembers("rn-beta").isEmpty());
    // The deleted group hung under rn-gamma, and deleting it leaves the members of its parent
    // alone.
    EXPECT_EQ(groupMembers("rn-gamma"), QStringList({"5"}));
}

TEST_F(CodeListTest, NewGroupNeedsAFreeNameAndAParentOfTheSameChurch)
{
    // The first group serves both as a valid parent and as the name already taken. The second
    // differs from it only in its church.
    const int parent = insertRow("demo_7351", -1, "ng-parent", "note", "-1");
    const int foreign = insertRow("test_0001", -1, "ng-foreign", "note", "-1");
    struct Case {
        QString query;
        QString answerStart;
    };
    // A parent of -1 means the top level and needs no row, while 99999999 names a row that doesn't
    // exist. NG-PARENT is a duplicate too, so names are compared without regard to case.
    const Case cases[] = {
        {QStringLiteral("codeid=-1&codeparent=%1&codelevel=0&codefvalue=ng-child&codesvalue=n").arg(parent), "OK "},
        {QStringLiteral("codeid=-1&codeparent=-1&codelevel=0&codefvalue=ng-parent&codesvalue=n"), "ERROR DUP"},
        {QStringLiteral("codeid=-1&codeparent=-1&codelevel=0&codefvalue=NG-PARENT&codesvalue=n"), "ERROR DUP"},
        {QStringLiteral("codeid=-1&codeparent=%1&codelevel=0&codefvalue=ng-x&codesvalue=n").arg(foreign),
         "ERROR BAD_VALUE"},
        {QStringLiteral("codeid=-1&codeparent=99999999&codelevel=0&codefvalue=ng-y&codesvalue=n"), "ERROR BAD_VALUE"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(
            getAs("demo1", "CodelistInsert.php", c.query + "&churchcode=demo_7351").body.startsWith(c.answerStart))
            << c.query.toStdString();
}

} // namespace
