// The login state taken from the service's answers, the code list copied into datasets, and member
// rows landing in the member layout's fields by their tag names.
#include "LoginState.h"
#include "ClientDataset.h"
#include "MemberColumns.h"
#include "RowDocument.h"
#include "RowDocumentError.h"
#include "RowReader.h"

#include <gtest/gtest.h>

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;

namespace
{

// Wraps the rows in the service's result element. With no rows it stands for an answer that loads
// but has nothing in it.
QString document(const QString &rows)
{
    return QStringLiteral("<?xml version='1.0' encoding='euc-kr'?><result>") + rows + QStringLiteral("</result>");
}

// The level is passed as text so that a test can send one that is no number. Values go in without
// escaping and must hold no markup.
QString loginRow(const QString &name, const QString &church, const QString &level, const QString &district)
{
    return QStringLiteral("<row><CodeUserName>%1</CodeUserName><churchcode>%2</churchcode><codeLevel>%3</codeLevel>"
                          "<CodeCharged>%4</CodeCharged><CodeCharged2></CodeCharged2><token>t</token></row>")
        .arg(name, church, level, district);
}

// The record number also marks the other texts, so record 11 carries f11, c11 and u11 and a test
// can tell which row a value came from. The level is text here too, to allow empty and unreadable
// ones.
QString codeRow(int recId, int codeId, const QString &name, const QString &level)
{
    return QStringLiteral(
               "<row><REC_ID>%1</REC_ID><CodeParent>0</CodeParent><codeID>%2</codeID><CodeFValue>f%1</CodeFValue>"
               "<CodeSValue>%3</CodeSValue><CodeLevel>%4</CodeLevel><CodeCharged>c%1</CodeCharged>"
               "<CodeCharged2></CodeCharged2><CodeUserName>u%1</CodeUserName></row>")
        .arg(recId)
        .arg(codeId)
        .arg(name, level);
}

class LoginStateTest : public ::testing::Test
{
protected:
    // The globals outlive a test, so each starts from known values. They differ from what the
    // answers carry, which makes an unwanted change visible.
    void SetUp() override
    {
        glbChurchCode = "stored_0000";
        glbUserInfo = TUserInfo{};
        glbUserInfo.sPassword = "typed";
        glbCodeList.clear();
    }
    static RowDocument loaded(const QString &rows)
    {
        RowDocument doc;
        doc.load(document(rows));
        return doc;
    }
};

// Rows are applied in order and the last one wins, while the return value counts both. The user id
// comes from the argument and not from the row.
TEST_F(LoginStateTest, TwoRowsLeaveTheValuesOfTheSecond)
{
    const RowDocument answer =
        loaded(loginRow("첫째", "first_0001", "1", "") + loginRow("둘째", "demo_7351", "2", "1교구"));
    EXPECT_EQ(applyLoginAnswer(answer, "kyogu1"), 2);
    EXPECT_EQ(glbChurchCode, "demo_7351");
    EXPECT_EQ(glbUserInfo.sUserName, "둘째");
    EXPECT_EQ(glbUserInfo.iRole, 2);
    EXPECT_EQ(glbUserInfo.scharged, "1교구");
    EXPECT_EQ(glbUserInfo.sUser, "kyogu1");
    EXPECT_EQ(glbUserInfo.sPassword, "");
}

TEST_F(LoginStateTest, NoRowOrAnUnreadableRowChangesNothing)
{
    EXPECT_EQ(applyLoginAnswer(loaded(""), "demo1"), 0);
    // The level "x" makes the row unreadable. Its name and church are fine, yet neither may reach
    // the globals, so the whole row has to be read before anything is assigned.
    EXPECT_THROW(applyLoginAnswer(loaded(loginRow("a", "demo_7351", "x", "")), "demo1"), RowDocumentError);
    EXPECT_EQ(glbChurchCode, "stored_0000");
    EXPECT_EQ(glbUserInfo.sUserName, "");
    EXPECT_EQ(glbUserInfo.sUser, "");
    EXPECT_EQ(glbUserInfo.sPassword, "typed");
}

// An empty answer returns 0 but does not empty the list, so 0 does not mean that the list has no
// entries.
TEST_F(LoginStateTest, AnEmptyCodeListKeepsThePreviousOneAlsoAfterAReload)
{
    ASSERT_EQ(applyCodeListAnswer(loaded(codeRow(1, 8, "목사", "0") + codeRow(2, 9, "세례", "3"))), 2);
    EXPECT_EQ(applyCodeListAnswer(loaded("")), 0);
    EXPECT_EQ(applyCodeListAnswer(loaded("")), 0);
    ASSERT_EQ(glbCodeList.size(), 2);
    EXPECT_EQ(glbCodeList[1].CodeSValue, "세례");
}

// The second load is shorter and reuses the list. Its first row has no level where the earlier
// entry had 7; the result must be 0, and the third old entry must be gone.
TEST_F(LoginStateTest, AnEmptyCodeLevelGivesZeroWhereTheLastLoadHadALevel)
{
    ASSERT_EQ(applyCodeListAnswer(loaded(codeRow(1, 0, "a", "7") + codeRow(2, 0, "b", "2") + codeRow(3, 0, "c", "1"))),
              3);
    ASSERT_EQ(applyCodeListAnswer(loaded(codeRow(4, 0, "d", "") + codeRow(5, 12, "1교구", "5"))), 2);
    ASSERT_EQ(glbCodeList.size(), 2);
    EXPECT_EQ(glbCodeList[0].CodeLevel, 0);
    EXPECT_EQ(glbCodeList[0].REC_ID, 4);
    EXPECT_EQ(glbCodeList[1].CodeID, 12);
    EXPECT_EQ(glbCodeList[1].CodeLevel, 5);
}

// Unlike the login, this load is not all or nothing. Row one has already replaced entry 0 (record
// 3) when row two throws, so entry 1 still holds record 2 and the list is a mix of both loads.
TEST_F(LoginStateTest, ANonNumericNumberEndsTheLoadKeepingTheEntriesBefore)
{
    applyCodeListAnswer(loaded(codeRow(1, 0, "a", "1") + codeRow(2, 0, "b", "2")));
    EXPECT_THROW(applyCodeListAnswer(loaded(codeRow(3, 0, "c", "3") + codeRow(4, 0, "d", "x"))), RowDocumentError);
    EXPECT_EQ(glbCodeList[0].REC_ID, 3);
    EXPECT_EQ(glbCodeList[1].REC_ID, 2) << "the unreadable row's entry keeps its old values";
}

TEST_F(LoginStateTest, CodeListToDataSetCopiesOneCategoryInListOrder)
{
    applyCodeListAnswer(
        loaded(codeRow(11, 8, "목사", "0") + codeRow(12, 9, "세례", "0") + codeRow(13, 8, "장로", "0")));
    ClientDataset cds;
    // The copy goes by position and not by field name: index 0 takes the record number, 2 the
    // CodeSValue, 3 the CodeCharged and 4 the CodeUserName. A dataset may have further fields
    // after these.
    cds.setFields({typedField("id", FieldType::Integer), textField("f", 25), textField("s", 25), textField("c", 25),
                   textField("u", 25), textField("unused", 25)});
    // Category 8 picks records 11 and 13 and skips 12, which is in category 9. The cursor ends on
    // the first copied row, so a caller can read at once.
    CodeListToDataSet(cds, 8);
    ASSERT_EQ(cds.recordCount(), 2);
    EXPECT_EQ(cds.recNo(), 1);
    EXPECT_EQ(cds.value(0).toInt(), 11);
    EXPECT_EQ(cds.text(2), "목사");
    EXPECT_EQ(cds.text(3), "c11");
    EXPECT_EQ(cds.text(4), "u11");
    cds.next();
    EXPECT_EQ(cds.text(2), "장로");
}

TEST_F(LoginStateTest, CodeListToDataSetOfAnEmptyCategoryLeavesTheDatasetEmptyAtItsStart)
{
    applyCodeListAnswer(loaded(codeRow(11, 8, "목사", "0")));
    ClientDataset cds;
    cds.setFields({textField("a", 5), textField("b", 5), textField("c", 5), textField("d", 5), textField("e", 5)});
    // An old row is put in first to show that the copy empties the dataset even when the category
    // has no entries.
    cds.append();
    cds.setValue(0, "old");
    cds.post();
    CodeListToDataSet(cds, 26);
    EXPECT_EQ(cds.recordCount(), 0);
    EXPECT_TRUE(cds.bof());
    EXPECT_TRUE(cds.eof());
    // The dataset must not be left in an insert or edit state when nothing was copied.
    EXPECT_EQ(cds.state(), DatasetState::Browse);
}

// The id is trimmed and compared without regard to case with the CodeFValue of entries whose
// CodeID is 0. "  KIMPASTOR " becomes "KimPastor", while "treasurer" stays as typed because its
// entry has CodeID 1. An id without a match comes back trimmed.
TEST_F(LoginStateTest, TheSignedInIdTakesTheSpellingItsAccountIsStoredWith)
{
    TCodeMng account;
    account.CodeID = 0;
    account.CodeFValue = QStringLiteral("KimPastor");
    TCodeMng finance;
    finance.CodeID = 1;
    finance.CodeFValue = QStringLiteral("Treasurer");
    TCodeMng right;
    right.CodeID = 202;
    right.CodeSValue = QStringLiteral("KimPastor");
    glbCodeList = {right, finance, account};
    const std::pair<const char *, const char *> cases[] = {
        {"kimpastor", "KimPastor"},
        {"  KIMPASTOR ", "KimPastor"},
        {"KimPastor", "KimPastor"},
        // Only membership accounts name a signed-in user of this program.
        {"treasurer", "treasurer"},
        {" nobody ", "nobody"}};
    for (const auto &[typed, stored] : cases)
        EXPECT_EQ(storedAccountId(QString::fromLatin1(typed)), QString::fromLatin1(stored)) << typed;
}

TEST(RowReaderTest, MemberColumnsGoToTheFieldsOfTheirNames)
{
    RowDocument doc;
    QString row;
    // Every tag gets a value made from its own name, so a value in the wrong field gives away
    // where it came from.
    for (const QString &tag : memberTags())
        row += QStringLiteral("<%1>%1-value</%1>").arg(tag);
    // The percent sequences are the UTF-8 bytes of 서울. "1%2B1" holds an encoded plus sign, which
    // ends up as a space like the plain ones.
    row.replace("ADDRESS-value", "12+Main+St%2C+%EC%84%9C%EC%9A%B8+1%2B1");
    row.replace("KYOGU-value", "1교구");
    doc.load(document("<row>" + row + "</row>"));

    ClientDataset cds;
    // This layout has a field long but none called lon, which is the case the LON check below
    // relies on.
    cds.setFields(memberDatasetLayout());
    NamedRead read;
    read.tags = memberTags();
    read.cipherKey = "demo_7351";
    ASSERT_EQ(fillByName(doc, cds, read), 1);
    cds.first();
    EXPECT_EQ(cds.text("KYOGU"), "1교구");
    EXPECT_EQ(cds.text("NAME2"), "");
    EXPECT_EQ(cds.text("PER_CODE"), "");
    EXPECT_EQ(cds.text("PER_NUMMNG"), "");
    EXPECT_EQ(cds.text("RecID"), "RECID-value");
    EXPECT_EQ(cds.text("long"), "LON-value") << "LON goes to long where there is no lon";
    // URL form decoded, and a "+" that was stored as a character reads back as a space.
    EXPECT_EQ(cds.text("ADDRESS"), "12 Main St, 서울 1 1");
}

} // namespace
