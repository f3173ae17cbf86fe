// The groups form against the real service and database: groups made in a tree, filled from the
// member search by dragging, renamed, emptied and deleted; and the main window's tree beside it.
#include "RecordsTestBase.h"

#include "MemberDropGrid.h"
#include "MemberGridModel.h"
#include "RecordScreens.h"
#include "TFormPersonSearch.h"
#include "TFormSetGroup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidget>

namespace orvela::membership::testing
{
namespace
{

class GroupsFormTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_groups")); }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        RecordsTestBase::SetUp();
        // A skip or fatal failure in the base set-up does not stop this method by itself, and
        // signing in makes no sense after either.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerRecordScreens();
        signIn(QStringLiteral("demo1"));
    }

    // Goes through the menu command, as a user would, and returns null when no such form came up;
    // callers assert on that.
    TFormSetGroup *openGroups()
    {
        form->runMenuItem(QStringLiteral("SetGroup"));
        return form->findChild<TFormSetGroup *>(QStringLiteral("FormSetGroup"));
    }

    // Drops rows of one list on the other as a mouse drag ends there.
    static void drop(MemberDropGrid *from, const QList<int> &rows, MemberDropGrid *onto)
    {
        // The caller owns the data rowsData makes. The events only point to it, so it has to
        // outlive both of them.
        std::unique_ptr<QMimeData> data(from->rowsData(rows));
        // Close to the bottom edge, which is below the last row as long as the rows do not fill
        // the viewport.
        const QPoint at(5, onto->viewport()->height() - 2);
        // Qt offers a drop only to a widget that accepted the drag on entry. Sending events
        // directly bypasses that rule, so the enter event is sent and its acceptance checked by
        // hand. The viewport is the target because item views receive drag events there.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onto->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onto->viewport(), &event);
    }

    // The name is in column 1. The result is -1 when the group is not listed, which the tests also
    // use to check that a group is gone.
    static int rowOfGroup(TFormSetGroup *groups, const QString &name)
    {
        for (int row = 0; row < groups->groupListGrid->rowCount(); ++row)
            if (groups->groupListGrid->item(row, 1)->text() == name)
                return row;
        return -1;
    }

    // Groups are the CodeList rows with CodeID -1, and REC_ID is their key. An empty text means
    // there is no group of that name.
    QString groupKey(const QString &name)
    {
        return adminValue(QStringLiteral("SELECT REC_ID FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = -1 "
                                         "AND CodeFValue = ?"),
                          {name})
            .toString();
    }

    // Members are stored under the group's name, not its key. Rows 8 and 4 come back as "4,8" and
    // become {"4", "8"}, and a member stored twice would appear twice. Without rows GROUP_CONCAT
    // gives NULL, and skipping empty parts turns that into an empty list instead of a list with
    // one empty text.
    QStringList storedMembers(const QString &group)
    {
        return adminValue(QStringLiteral("SELECT GROUP_CONCAT(per_num ORDER BY per_num) FROM GroupMembers WHERE "
                                         "churchcode = 'demo_7351' AND groupname = ?"),
                          {group})
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    // The recursive flag is needed to find groups below the top level.
    bool mainTreeHas(const QString &name)
    {
        return !form->groupTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    }
};

// One long run in which each step uses what the one before it left: the two keys, the chosen row
// and the stored members.
TEST_F(GroupsFormTest, GroupsAreMadeInATreeFilledByDraggingRenamedEmptiedAndDeleted)
{
    TFormSetGroup *groups = openGroups();
    ASSERT_NE(groups, nullptr);
    auto *search = qobject_cast<TFormPersonSearch *>(form->FormPersonSearch.data());
    ASSERT_NE(search, nullptr) << "the groups command opens the member search beside the form";
    // This entry must be missing from all three places where a group can be picked: the list, the
    // member picker and the parent list.
    EXPECT_EQ(rowOfGroup(groups, QStringLiteral("00.전체성도")), -1);
    EXPECT_EQ(groups->groupPicker->findText(QStringLiteral("00.전체성도")), -1);
    EXPECT_EQ(groups->parentList->findText(QStringLiteral("00.전체성도")), -1);

    // a top-level group and one under it
    groups->startNewGroup();
    groups->groupNameEdit->setText(QStringLiteral("청소년부"));
    // The parent text -1 stands for no parent, so the group is made at the top level.
    groups->parentList->setCurrentText(QStringLiteral("-1"));
    // The question comes up inside saveGroup(), so the answer has to be set before the call.
    recorded.answerYes();
    groups->saveGroup();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹이 정상적으로 생성되었습니다."));
    // Kept to check the child's CodeParent now and, later, that the refused deletion left this
    // very row in place.
    const QString parentKey = groupKey(QStringLiteral("청소년부"));
    ASSERT_FALSE(parentKey.isEmpty());
    groups->startNewGroup();
    groups->groupNameEdit->setText(QStringLiteral("청소년찬양팀"));
    groups->parentList->setCurrentIndex(groups->parentList->findText(QStringLiteral("청소년부")));
    EXPECT_EQ(groups->parentKeyLabel->text(), parentKey);
    recorded.answerYes();
    groups->saveGroup();
    const QString childKey = groupKey(QStringLiteral("청소년찬양팀"));
    ASSERT_FALSE(childKey.isEmpty());
    EXPECT_EQ(adminValue(QStringLiteral("SELECT CodeParent FROM CodeList WHERE REC_ID = ?"), {childKey}).toString(),
              parentKey);
    EXPECT_GE(rowOfGroup(groups, QStringLiteral("청소년찬양팀")), 0);
    EXPECT_TRUE(mainTreeHas(QStringLiteral("청소년찬양팀")));
    auto children = groups->groupTree->findItems(QStringLiteral("청소년찬양팀"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children.first()->parent()->text(0), QStringLiteral("청소년부"));

    // candidates from the search, dragged across and back
    search->searchTextEdit->setText(QStringLiteral("김"));
    search->searchByText();
    // The search ran in the other window, yet its result fills this form's candidates; 7 is the
    // number of matches in the test data.
    ASSERT_EQ(groups->candidateGrid->rowCount(), 7);
    drop(groups->candidateGrid, {0, 1}, groups->memberGrid);
    EXPECT_EQ(groups->memberGrid->rowCount(), 2);
    EXPECT_EQ(groups->candidateGrid->rowCount(), 7) << "a copy stays a candidate";
    // Row 0 is about to be dragged back, so the member in row 1 is the one that stays.
    const QString kept = groups->memberGrid->item(1, 0)->text();
    // Dragging to the right copies, dragging back moves: the member list goes from 2 to 1 and the
    // candidates from 7 to 8, although the same member was still among them.
    drop(groups->memberGrid, {0}, groups->candidateGrid);
    EXPECT_EQ(groups->memberGrid->rowCount(), 1);
    EXPECT_EQ(groups->candidateGrid->rowCount(), 8);
    groups->candidateGrid->selectRow(6);
    // The button way to the same list: the one member left plus this one makes "2 명".
    groups->moveCandidatesRight();
    const QString added = groups->candidateGrid->item(6, 0)->text();
    EXPECT_EQ(groups->memberCountLabel->text(), QStringLiteral("2 명"));

    groups->groupPicker->setCurrentText(QStringLiteral("청소년찬양팀"));
    recorded.answerYes();
    groups->saveGroupMembers();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹 구성원 저장이 완료되었습니다."));
    QStringList expected{kept, added};
    // Sorted as numbers to match the order storedMembers returns; as text, "12" would come before
    // "4".
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(storedMembers(QStringLiteral("청소년찬양팀")), expected);

    // renamed by its key: the same row, its members along
    groups->chooseGroupRow(rowOfGroup(groups, QStringLiteral("청소년찬양팀")));
    // With a group chosen, saveGroup() changes the row of this key; startNewGroup() is what led to
    // a new row before.
    EXPECT_EQ(groups->chosenGroupKey(), childKey);
    EXPECT_EQ(groups->parentList->currentText(), QStringLiteral("청소년부"));
    groups->groupNameEdit->setText(QStringLiteral("청소년 워십팀"));
    recorded.answerYes();
    groups->saveGroup();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹 정보가 정상적으로 변경되었습니다."));
    EXPECT_EQ(groupKey(QStringLiteral("청소년 워십팀")), childKey);
    EXPECT_TRUE(groupKey(QStringLiteral("청소년찬양팀")).isEmpty());
    // Because GroupMembers refers to a group by name, a rename has to carry its rows along. The
    // old name must be left with none, or they would belong to no group.
    EXPECT_EQ(storedMembers(QStringLiteral("청소년 워십팀")), expected);
    EXPECT_TRUE(storedMembers(QStringLiteral("청소년찬양팀")).isEmpty());
    EXPECT_TRUE(mainTreeHas(QStringLiteral("청소년 워십팀")));

    // the name of another group is not taken over
    groups->groupNameEdit->setText(QStringLiteral("청소년부"));
    // The duplicate name is refused with a message, and the chosen group keeps its key and its
    // name.
    groups->saveGroup();
    EXPECT_TRUE(recorded.lastText().startsWith(QStringLiteral("같은 이름의 그룹이 이미 있습니다.")));
    EXPECT_EQ(groupKey(QStringLiteral("청소년 워십팀")), childKey);

    // emptied
    groups->groupPicker->setCurrentText(QStringLiteral("청소년 워십팀"));
    groups->showGroupMembers();
    ASSERT_EQ(groups->memberGrid->rowCount(), 2);
    groups->memberGrid->selectAll();
    groups->removeSelectedMembers();
    recorded.answerYes();
    // Saving an empty list removes the stored members of the group.
    groups->saveGroupMembers();
    EXPECT_TRUE(storedMembers(QStringLiteral("청소년 워십팀")).isEmpty());

    // a group with a group under it stays; the child first, then the parent
    adminExec(QStringLiteral("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', "
                             "'청소년부', 3)"));
    groups->chooseGroupRow(rowOfGroup(groups, QStringLiteral("청소년부")));
    groups->deleteGroup();
    EXPECT_TRUE(recorded.lastText().startsWith(QStringLiteral("하위 그룹이 있는 그룹은 삭제할 수 없습니다.")));
    EXPECT_EQ(groupKey(QStringLiteral("청소년부")), parentKey);
    // Once the child is gone, nothing hangs below the parent any more and its own deletion goes
    // through.
    groups->chooseGroupRow(rowOfGroup(groups, QStringLiteral("청소년 워십팀")));
    recorded.answerYes();
    groups->deleteGroup();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹이 정상적으로 삭제되었습니다."));
    groups->chooseGroupRow(rowOfGroup(groups, QStringLiteral("청소년부")));
    recorded.answerYes();
    groups->deleteGroup();
    EXPECT_TRUE(groupKey(QStringLiteral("청소년부")).isEmpty());
    EXPECT_TRUE(storedMembers(QStringLiteral("청소년부")).isEmpty());
    EXPECT_EQ(rowOfGroup(groups, QStringLiteral("청소년부")), -1);
    EXPECT_FALSE(mainTreeHas(QStringLiteral("청소년부")));
}

TEST_F(GroupsFormTest, SavingMembersOfANewNameMakesATopLevelGroupFirst)
{
    TFormSetGroup *groups = openGroups();
    ASSERT_NE(groups, nullptr);
    groups->fillCandidates(DM->QueryAll);
    groups->groupPicker->setCurrentText(QStringLiteral("새벽기도팀"));
    // The name is not a group yet, so saving asks first, and No must leave CodeList without it.
    recorded.answerNo();
    groups->saveGroupMembers();
    EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Question);
    EXPECT_TRUE(groupKey(QStringLiteral("새벽기도팀")).isEmpty()) << "answered No";

    // Member 4 is put in twice on purpose: the rows 4, 4, 8 must be stored as 4 and 8.
    groups->memberGrid->insertTexts(-1, {QStringLiteral("4"), QStringLiteral("김성호")});
    groups->memberGrid->insertTexts(-1, {QStringLiteral("4"), QStringLiteral("김성호")});
    groups->memberGrid->insertTexts(-1, {QStringLiteral("8"), QStringLiteral("박정훈")});
    recorded.answerYes();
    groups->saveGroupMembers();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹 구성원 저장이 완료되었습니다."));
    // Checks two columns at once: -1 as parent makes it a top-level group, and CodeSValue holds
    // the name as well.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT CONCAT(CodeParent, '|', CodeSValue) FROM CodeList WHERE churchcode = "
                                        "'demo_7351' AND CodeID = -1 AND CodeFValue = '새벽기도팀'"))
                  .toString(),
              QStringLiteral("-1|새벽기도팀"));
    EXPECT_EQ(storedMembers(QStringLiteral("새벽기도팀")), QStringList({"4", "8"}));
    EXPECT_GE(rowOfGroup(groups, QStringLiteral("새벽기도팀")), 0);

    groups->groupPicker->setCurrentText(QString());
    groups->saveGroupMembers();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹명칭이 누락되었습니다.\r\n\r\n그룹을 선택하시기 바랍니다."));
}

// The form lists a group's active members only; saving it keeps the rows of members removed
// earlier, which it never showed, and a removed member listed again is stored once.
TEST_F(GroupsFormTest, SavingAGroupKeepsTheMembersRemovedEarlier)
{
    const QString group = QStringLiteral("새가족반");
    ASSERT_EQ(storedMembers(group), QStringList({"35", "36", "57", "58", "64", "65"}));
    // Takes member 36 out of the active members while his group row stays, so the form shows five
    // of the six stored.
    adminExec(QStringLiteral("UPDATE Person SET STATE = '이사' WHERE churchcode = 'demo_7351' AND PER_NUM = 36"));
    TFormSetGroup *groups = openGroups();
    ASSERT_NE(groups, nullptr);
    groups->groupPicker->setCurrentText(group);
    groups->showGroupMembers();
    ASSERT_EQ(groups->memberGrid->rowCount(), 5);
    ASSERT_EQ(groups->memberGrid->item(0, 0)->text(), QStringLiteral("35"));
    groups->memberGrid->selectRow(0);
    groups->removeSelectedMembers();
    recorded.answerYes();
    groups->saveGroupMembers();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹 구성원 저장이 완료되었습니다."));
    // Only 35, taken out in the form, is gone. Number 36 was never on screen, so his absence from
    // the grid must not count as a removal: 6 - 1 = 5.
    EXPECT_EQ(storedMembers(group), QStringList({"36", "57", "58", "64", "65"}));

    // His row is still stored at this point, so a plain insert would make a second one. The
    // different name text plays no part in the result.
    groups->memberGrid->insertTexts(-1, {QStringLiteral("36"), QStringLiteral("재등록")});
    recorded.answerYes();
    groups->saveGroupMembers();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹 구성원 저장이 완료되었습니다."));
    EXPECT_EQ(storedMembers(group), QStringList({"36", "57", "58", "64", "65"}));
}

TEST_F(GroupsFormTest, TheMainTreeLeavesTheListAloneWhileTheGroupsFormIsOpen)
{
    form->dxDBTreeView1Change(QStringLiteral("남선교회"));
    const int men = form->memberGrid()->rowCount();
    ASSERT_GT(men, 0);
    TFormSetGroup *groups = openGroups();
    ASSERT_NE(groups, nullptr);
    form->dxDBTreeView1Change(QStringLiteral("새가족반"));
    // Only row counts are compared, so the check needs 남선교회 to have a number of members other than
    // the 6 of 새가족반.
    EXPECT_EQ(form->memberGrid()->rowCount(), men);

    // No keeps the form open; only Yes closes it.
    recorded.answerNo();
    groups->closeConfirmed();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("그룹설정화면을 종료합니다. 진행하시겠습니까?"));
    EXPECT_TRUE(groups->isVisible());
    recorded.answerYes();
    groups->closeConfirmed();
    // The closed form is freed by a deferred delete, and no event loop is running here to carry it
    // out. Without this call findChild would still find the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->findChild<TFormSetGroup *>(QStringLiteral("FormSetGroup")), nullptr);
    form->dxDBTreeView1Change(QStringLiteral("새가족반"));
    // With the groups form gone the tree fills the list again, now with the 6 members of 새가족반.
    EXPECT_EQ(form->memberGrid()->rowCount(), 6);
}

} // namespace
} // namespace orvela::membership::testing
