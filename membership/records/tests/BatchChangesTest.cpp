// The batch form against the real service and database: members collected by name, a value
// applied to each, the district move, and the members a bound user may not change.
#include "RecordsTestBase.h"

#include "Rights.h"
#include "TFrmPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace orvela::membership::testing
{
namespace
{

// Their member numbers are 4, 8 and 12 in this order, the numbers the tests pass to column().
const QStringList kThree = {QStringLiteral("김성호"), QStringLiteral("박정훈"), QStringLiteral("이동건")};

class BatchChangesTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_batch")); }
    static void TearDownTestSuite() { stopService(); }

    // Runs the menu command and finds the form among the main window's children. The command
    // returns while the modal form is still up, which lets a test go on driving it. The EXPECT
    // does not end the test, so callers assert the pointer before they use it.
    TFrmPackage *openBatch()
    {
        form->runMenuItem(QStringLiteral("Package"));
        auto *batch = form->findChild<TFrmPackage *>();
        EXPECT_TRUE(batch && batch->isVisible() && batch->isModal());
        return batch;
    }

    // The search is handed to pickWhile as a callback because a pick list it opens blocks until
    // someone answers it. A refused member is not reported here; the tests check m_iG1 for that.
    void collect(TFrmPackage *batch, TFrmPackage::Page page, const QStringList &names)
    {
        for (const QString &name : names) {
            batch->searchEdits[page]->setText(name);
            pickWhile([batch, page] { batch->searchMember(page); }, name);
        }
    }

    // A failed ASSERT leaves this helper alone: the test is marked failed but runs on with the old
    // selection.
    static void choose(QComboBox *list, const QString &text)
    {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
    }

    // Values come back in the order of the numbers given, so one comparison with QStringList(3,
    // value) checks three members at once.
    QStringList column(const QString &name, const QList<int> &members)
    {
        QStringList values;
        for (int member : members)
            values << person(name, member);
        return values;
    }
};

// The members are collected once on the department page and then used by the other pages, so the
// steps depend on their order: each one works on the list the first step filled, until
// clearTargets() empties it.
TEST_F(BatchChangesTest, AValueIsAppliedToEveryListedMemberOnAnyPage)
{
    signIn(QStringLiteral("demo1"));
    TFrmPackage *batch = openBatch();
    ASSERT_NE(batch, nullptr);
    collect(batch, TFrmPackage::Department, kThree);
    // m_iG1 is the number of listed members. Rows follow the order of collecting, so row 2 holds
    // the third name.
    ASSERT_EQ(batch->m_iG1, 3);
    EXPECT_EQ(batch->targetGrid->item(2, 1)->text(), QStringLiteral("이동건"));

    choose(batch->departmentCombo, QStringLiteral("청년부"));
    batch->apply(TFrmPackage::Department);
    EXPECT_EQ(recorded.lastText(), QStringLiteral("일괄변경이 완료되었습니다."));
    EXPECT_EQ(batch->resultLabels[TFrmPackage::Department]->text(),
              QStringLiteral("결과 : 3 건의 일괄 등록이 완료되었습니다."));
    EXPECT_EQ(column(QStringLiteral("PART_CODE"), {4, 8, 12}), QStringList(3, QStringLiteral("청년부")));

    // The same list on the faith-grade page: without "일자 기록" the baptism record stays.
    const QStringList baptizers = column(QStringLiteral("youa_man"), {4, 8, 12});
    const QStringList days = column(QStringLiteral("youa_day"), {4, 8, 12});
    choose(batch->faithGradeCombo, QStringLiteral("입교"));
    // A marker that must not reach the database: while recordDateCheck is off, the baptizer box is
    // ignored, and the values read beforehand must still be there after the apply.
    batch->baptizerEdit->setText(QStringLiteral("보내지 않을 이름"));
    batch->apply(TFrmPackage::FaithGrade);
    EXPECT_EQ(column(QStringLiteral("SINGUB"), {4, 8, 12}), QStringList(3, QStringLiteral("입교")));
    EXPECT_EQ(column(QStringLiteral("youa_man"), {4, 8, 12}), baptizers);
    EXPECT_EQ(column(QStringLiteral("youa_day"), {4, 8, 12}), days);

    // With the box checked but no record kind chosen, apply answers with a message. Once 세례 is
    // chosen, the same call writes the baptizer to youa_man and the date to youa_day.
    batch->recordDateCheck->setChecked(true);
    batch->apply(TFrmPackage::FaithGrade);
    EXPECT_EQ(recorded.lastText(), QStringLiteral("일자 기록의 기록구분이 선택되지 않았습니다."));
    choose(batch->recordKindCombo, QStringLiteral("세례"));
    batch->baptizerEdit->setText(QStringLiteral("최은혁"));
    batch->recordDateEdit->setDate(QDate(2024, 4, 7));
    batch->apply(TFrmPackage::FaithGrade);
    EXPECT_EQ(column(QStringLiteral("youa_man"), {4, 8, 12}), QStringList(3, QStringLiteral("최은혁")));
    EXPECT_EQ(column(QStringLiteral("youa_day"), {4, 8, 12}), QStringList(3, QStringLiteral("2024-04-07")));

    // Service departments become history entries; the members' own column is left alone.
    const QStringList supportBefore = column(QStringLiteral("support_part"), {4, 8, 12});
    choose(batch->serviceCombo, QStringLiteral("차량"));
    batch->apply(TFrmPackage::ServiceDepartment);
    EXPECT_EQ(recorded.lastText(), QStringLiteral("일괄등록이 완료되었습니다."));
    // The count covers all matching rows of the three members, so it fails for a missing entry and
    // also for one stored twice.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE churchcode = 'demo_7351' AND "
                                        "RecSection = 2 AND TermRecord = '차량' AND PersonNo IN (4, 8, 12)"))
                  .toInt(),
              3);
    EXPECT_EQ(column(QStringLiteral("support_part"), {4, 8, 12}), supportBefore);

    // Cleared, the list applies to nobody.
    batch->clearTargets();
    EXPECT_EQ(batch->resultLabels[TFrmPackage::Department]->text(), QStringLiteral("결과"));
    choose(batch->officeCombo, QStringLiteral("권사"));
    batch->apply(TFrmPackage::Office);
    EXPECT_EQ(batch->resultLabels[TFrmPackage::Office]->text(),
              QStringLiteral("결과 : 0 건의 일괄 등록이 완료되었습니다."));
    // This tells something only as long as member 4 does not start out as 권사 in the test data.
    EXPECT_NE(person(QStringLiteral("JIKBUN"), 4), QStringLiteral("권사"));
}

TEST_F(BatchChangesTest, AMemberIsListedAsStoredNotAsReadAtStartUp)
{
    signIn(QStringLiteral("demo1"));
    // The main window's list of members, read at start-up; the offices change after it.
    ASSERT_GT(DM->db_mysql_getPersonInfoAll(1, DM->cdPersonAll), 0);
    TFrmPackage *batch = openBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->windowTitle(), QStringLiteral("성도 정보 일괄 수정"));
    choose(batch->officeCombo, QStringLiteral("권사"));
    collect(batch, TFrmPackage::Office, {QStringLiteral("박정훈")});
    batch->apply(TFrmPackage::Office);
    ASSERT_EQ(person(QStringLiteral("JIKBUN"), 8), QStringLiteral("권사"));
    // Written straight to the database, past the client, so the new grade can reach the grid only
    // by a fresh read when the member is listed again. The office was changed through the form
    // instead, so both ways are covered.
    adminExec(QStringLiteral("UPDATE Person SET SINGUB = '입교' WHERE churchcode = 'demo_7351' AND PER_NUM = 8"));

    // Emptied first so that the row checked below is a newly made one and not the row from the
    // first collecting.
    batch->clearTargets();
    collect(batch, TFrmPackage::Office, {QStringLiteral("박정훈")});
    ASSERT_EQ(batch->targetGrid->rowCount(), 1);
    EXPECT_EQ(batch->targetGrid->item(0, 2)->text(), QStringLiteral("입교"));
    EXPECT_EQ(batch->targetGrid->item(0, 3)->text(), QStringLiteral("권사"));
}

TEST_F(BatchChangesTest, EnterInTheSearchBoxAddsTheMemberOnce)
{
    signIn(QStringLiteral("demo1"));
    TFrmPackage *batch = openBatch();
    ASSERT_NE(batch, nullptr);
    // Every pick dialog that comes up, answered with its first row.
    int pickDialogs = 0;
    // The pick dialog runs its own event loop inside keyClick, so the statements after it wait
    // until the dialog is answered. A timer still fires in that loop and can answer it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Either kind of list may come up; both pointers are null while none is open.
        TSearchedList *dialog = SearchedList ? SearchedList.data() : SearchedList1.data();
        if (!dialog || !dialog->isVisible())
            return;
        ++pickDialogs;
        dialog->memberGrid->selectRow(0);
        dialog->chooseButton->click();
    });
    poll.start(5);
    QLineEdit *search = batch->searchEdits[TFrmPackage::Department];
    search->setText(QStringLiteral("김성호"));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    poll.stop();
    // One press of Enter must start one search. A second run would bring up another dialog, or
    // list the member twice and make m_iG1 2.
    EXPECT_EQ(pickDialogs, 1);
    ASSERT_EQ(batch->m_iG1, 1);
    EXPECT_EQ(batch->targetGrid->item(0, 1)->text(), QStringLiteral("김성호"));
}

// The user kyogu1 is bound to 1교구. The test follows that limit through listing, applying, moving
// to another district and the check of the old district.
TEST_F(BatchChangesTest, ABoundUserChangesOnlyHisDistrictsMembersAndIsToldWhoWasLeftOut)
{
    signIn(QStringLiteral("kyogu1"));
    TFrmPackage *batch = openBatch();
    ASSERT_NE(batch, nullptr);
    collect(batch, TFrmPackage::State, {QStringLiteral("박영수")});
    EXPECT_EQ(recorded.lastText(), kRefusalNoSettingRight);
    EXPECT_EQ(batch->m_iG1, 0) << "a member of another district is not listed";

    collect(batch, TFrmPackage::State, kThree);
    ASSERT_EQ(batch->m_iG1, 3);
    // One of them moved to another district after he was listed: the service refuses him.
    adminExec(QStringLiteral("UPDATE Person SET KYOGU = '3교구' WHERE churchcode = 'demo_7351' AND PER_NUM = 12"));
    choose(batch->officeCombo, QStringLiteral("서리집사"));
    // Emptied so that the last text can only come from the apply below.
    recorded.clear();
    batch->apply(TFrmPackage::Office);
    EXPECT_EQ(batch->resultLabels[TFrmPackage::Office]->text(),
              QStringLiteral("결과 : 2 건의 일괄 등록이 완료되었습니다."));
    EXPECT_EQ(column(QStringLiteral("JIKBUN"), {4, 8}), QStringList(2, QStringLiteral("서리집사")));
    EXPECT_NE(person(QStringLiteral("JIKBUN"), 12), QStringLiteral("서리집사"));
    EXPECT_TRUE(recorded.lastText().contains(QStringLiteral("이동건(12)"))) << recorded.lastText().toStdString();

    // Moving his members into a district he does not hold: each is skipped and named.
    choose(batch->districtCombo, QStringLiteral("2교구"));
    choose(batch->areaCombo, QStringLiteral("글렌데일구역"));
    batch->apply(TFrmPackage::Parish);
    EXPECT_EQ(batch->resultLabels[TFrmPackage::Parish]->text(),
              QStringLiteral("결과 : 0 건의 일괄 등록이 완료되었습니다."));
    // Only the start is compared, because 이동건(12) is still in the list and may follow the two
    // names.
    EXPECT_TRUE(recorded.lastText().startsWith(QStringLiteral("변경 권한이 없어 제외된 성도:\r\n김성호(4), 박정훈(8)")))
        << recorded.lastText().toStdString();
    EXPECT_EQ(column(QStringLiteral("KYOGU"), {4, 8}), QStringList(2, QStringLiteral("1교구")));

    // The district move is bounded by the old district.
    choose(batch->oldDistrictCombo, QStringLiteral("2교구"));
    EXPECT_FALSE(batch->checkOldDistrict());
    EXPECT_EQ(recorded.lastText(), kRefusalNoSettingRight);
}

TEST_F(BatchChangesTest, TheDistrictMoveReportsHowManyMembersMoved)
{
    signIn(QStringLiteral("demo1"));
    TFrmPackage *batch = openBatch();
    ASSERT_NE(batch, nullptr);
    // Counted before the move, so the expected result text follows the test data instead of a
    // fixed number.
    const int inThird = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                                  "KYOGU = '3교구'"))
                            .toInt();
    // With nobody in 3교구, a move that did nothing would pass as well.
    ASSERT_GT(inThird, 0);
    choose(batch->oldDistrictCombo, QStringLiteral("3교구"));
    choose(batch->newDistrictCombo, QStringLiteral("2교구"));
    batch->moveDistrict();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("일괄변경이 완료되었습니다."));
    EXPECT_EQ(batch->resultLabels[TFrmPackage::DistrictMove]->text(),
              QStringLiteral("결과 : 3교구 => 2교구 로 %1 건의 일괄 변경을 완료하였습니다.").arg(inThird));
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                        "KYOGU = '3교구'"))
                  .toInt(),
              0);
}

} // namespace
} // namespace orvela::membership::testing
