// The groups form's layout: the tree and group list, the group editor and the two member lists.
#include "MemberDropGrid.h"
#include "TFormSetGroup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// Returning W rather than QWidget lets a control be created, named and stored in its typed member
// in one expression. The name goes through QLatin1String, so it must stay within Latin-1.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Both member lists take their titles from here, so a column means the same in each, with the
// member number at 0 and the name at 1. Adding or reordering a title changes both lists at once.
QStringList memberTitles()
{
    return {QStringLiteral("교인번호"), QStringLiteral("성명"), QStringLiteral("신급"),     QStringLiteral("직분"),
            QStringLiteral("교구"),     QStringLiteral("구역"), QStringLiteral("소속부서"), QStringLiteral("봉사부서")};
}

} // namespace

// Creates the controls the header declares as null pointers, so it has to run before anything
// reads or connects them, and only once per form, since a widget accepts a single top-level
// layout. The editor and member list boxes come from buildEditor and buildMemberLists, which set
// their own controls as a side effect.
void TFormSetGroup::buildLayout()
{
    setObjectName(QStringLiteral("FormSetGroup"));
    setWindowTitle(QStringLiteral("사용자 그룹 설정 및 관리"));

    closeButton = named(new QPushButton(QStringLiteral("닫기"), this), "CloseButton");
    auto *title = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("사용자 그룹 설정 및 관리"), this);
    caption->setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-weight: bold; }"));
    title->addWidget(caption);
    title->addStretch();
    title->addWidget(closeButton);

    groupTree = named(new QTreeWidget(this), "dxDBTreeView1");
    groupTree->setHeaderHidden(true);
    groupTree->setToolTip(QStringLiteral("더블클릭 : 모든 리스트 보기"));
    // With sorting on, nodes go into caption order as they are added, so a node's position in the
    // tree says nothing about the order of insertion. Captions compare as text, which puts "10"
    // ahead of "2".
    groupTree->setSortingEnabled(true);
    groupTree->sortByColumn(0, Qt::AscendingOrder);
    groupTree->setMinimumWidth(220);

    groupListGrid = named(new QTableWidget(0, 5, this), "cxGrid1");
    groupListGrid->setHorizontalHeaderLabels({QStringLiteral("그룹코드"), QStringLiteral("그룹명"),
                                              QStringLiteral("상위그룹코드"), QStringLiteral("관리자"),
                                              QStringLiteral("비고")});
    groupListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, selected whole, so the list never offers more than one group as the
    // choice.
    groupListGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    groupListGrid->verticalHeader()->hide();
    groupListGrid->horizontalHeader()->setStretchLastSection(true);

    // The rows built here have no parent until addLayout hands them to the form's layout. Spare
    // width goes to the group list and the editor at 2 to 1, while the tree has no stretch and
    // stays near its own width, at least 220.
    auto *upper = new QHBoxLayout;
    upper->addWidget(groupTree);
    upper->addWidget(groupListGrid, 2);
    upper->addWidget(buildEditor(), 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    // Height left under the title is shared 2 to 3, so the member lists get about three fifths of
    // it.
    layout->addLayout(upper, 2);
    layout->addWidget(buildMemberLists(), 3);
    resize(1400, 900);
}

QWidget *TFormSetGroup::buildEditor()
{
    auto *box = new QGroupBox(QStringLiteral("그룹 정보"), this);
    auto *form = new QFormLayout(box);
    groupNameEdit = named(new QLineEdit(box), "Edit1");
    groupKeyLabel = named(new QLabel(box), "GroupKeyLabel");
    yearEdit = named(new QLineEdit(box), "Edit2");
    parentList = named(new QComboBox(box), "ComboBox1");
    parentKeyLabel = named(new QLabel(QStringLiteral("-1"), box), "ParentKeyLabel");
    noteEdit = named(new QLineEdit(box), "Edit3");
    administratorList = named(new QComboBox(box), "ComboBox2");
    // Must come before the placeholder is set, because lineEdit() returns null while a combo box
    // is not editable. NoInsert keeps typed text from being added to the list as a new entry.
    administratorList->setEditable(true);
    administratorList->setInsertPolicy(QComboBox::NoInsert);
    administratorList->lineEdit()->setPlaceholderText(QStringLiteral("관리자 선택"));

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(groupNameEdit, 1);
    nameRow->addWidget(groupKeyLabel);
    auto *parentRow = new QHBoxLayout;
    parentRow->addWidget(parentList, 1);
    parentRow->addWidget(parentKeyLabel);
    form->addRow(QStringLiteral("그룹명"), nameRow);
    form->addRow(QStringLiteral("년도"), yearEdit);
    form->addRow(QStringLiteral("상위그룹코드"), parentRow);
    form->addRow(QStringLiteral("비고"), noteEdit);
    form->addRow(QStringLiteral("관리자 아이디"), administratorList);

    newGroupButton = named(new QPushButton(QStringLiteral("새 그룹"), box), "NewGroupButton");
    saveGroupButton = named(new QPushButton(QStringLiteral("그룹생성"), box), "SaveGroupButton");
    deleteGroupButton = named(new QPushButton(QStringLiteral("그룹삭제"), box), "DeleteGroupButton");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newGroupButton);
    buttons->addWidget(saveGroupButton);
    buttons->addWidget(deleteGroupButton);
    // Added without a label, the button row spans both columns of the form.
    form->addRow(buttons);
    return box;
}

QWidget *TFormSetGroup::buildMemberLists()
{
    auto *box = new QGroupBox(QStringLiteral("그룹 구성원"), this);
    groupPicker = named(new QComboBox(box), "ComboBox3");
    groupPicker->setEditable(true);
    groupPicker->setInsertPolicy(QComboBox::NoInsert);
    showMembersButton = named(new QPushButton(QStringLiteral("그룹원 조회"), box), "ShowMembersButton");
    showMembersButton->setToolTip(
        QStringLiteral("그룹변경\n왼쪽 콤보박스에서 변경한 그룹의 성도리스트를 아래 표에 보여줍니다."));
    targetSearchButton = named(new QPushButton(QStringLiteral("대상검색"), box), "TargetSearchButton");
    saveMembersButton = named(new QPushButton(QStringLiteral("그룹에 저장"), box), "SaveMembersButton");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("그룹"), box));
    top->addWidget(groupPicker, 1);
    top->addWidget(showMembersButton);
    top->addStretch();
    top->addWidget(targetSearchButton);
    top->addWidget(saveMembersButton);

    // Both grids have to exist before they are introduced to each other, as each setPartner call
    // takes the other grid's pointer.
    candidateGrid = named(new MemberDropGrid(memberTitles(), box), "AdvStringGrid1");
    memberGrid = named(new MemberDropGrid(memberTitles(), box), "AdvStringGrid2");
    candidateGrid->setPartner(memberGrid);
    memberGrid->setPartner(candidateGrid);
    for (MemberDropGrid *grid : {candidateGrid, memberGrid}) {
        // Rows keep the order they are placed in, while the headers still react to clicks and
        // report them.
        grid->setSortingEnabled(false);
        grid->horizontalHeader()->setSectionsClickable(true);
    }
    moveRightButton = named(new QPushButton(QStringLiteral("▶"), box), "MoveRightButton");
    moveRightButton->setToolTip(QStringLiteral("선택한 성도를 그룹에 추가"));
    removeMembersButton = named(new QPushButton(QStringLiteral("◀"), box), "RemoveMembersButton");
    removeMembersButton->setToolTip(QStringLiteral("선택한 성도를 그룹에서 제외"));
    auto *middle = new QVBoxLayout;
    // Equal stretches above and below hold the two arrow buttons at mid-height between the lists.
    middle->addStretch();
    middle->addWidget(moveRightButton);
    middle->addWidget(removeMembersButton);
    middle->addStretch();

    memberCountLabel = named(new QLabel(QStringLiteral("0 명"), box), "MemberCountLabel");
    auto *right = new QVBoxLayout;
    right->addWidget(memberGrid, 1);
    right->addWidget(memberCountLabel);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("대상 성도 (검색 결과)"), box));
    left->addWidget(candidateGrid, 1);
    // Inserted at position 0, the caption lands above the grid although it is added last; the
    // column then reads caption, grid, count.
    right->insertWidget(0, new QLabel(QStringLiteral("그룹 구성원"), box));

    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);
    auto *v = new QVBoxLayout(box);
    v->addLayout(top);
    v->addLayout(lists, 1);
    return box;
}

} // namespace orvela::membership
