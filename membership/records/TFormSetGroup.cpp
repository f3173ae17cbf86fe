/*
 * Keeps the church's groups and the members in each. The groups come from glbCodeList and are
 * shown as a grid, a tree and two pick lists, which are refilled from it after a change. Two
 * choices run side by side: m_chosenKey names the group that is edited or deleted, and the text of
 * groupPicker names the group whose members are listed or saved. Members are gathered on screen by
 * moving rows between the candidate and member grids, and nothing of that is stored until
 * saveGroupMembers sends the whole list.
 */
#include "TFormSetGroup.h"

#include "RecordWindowPlacement.h"
#include "ScreenRegistry.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "FieldValue.h"
#include "LoginState.h"
#include "MemberDropGrid.h"
#include "MemberSaveRules.h"
#include "TFormPersonSearch.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTreeWidget>

namespace orvela::membership
{

namespace
{

// The CodeID that marks an entry of glbCodeList as a group; the insert requests send the same
// value as text.
constexpr int kGroupCategory = -1;
// The CodeID of the entries offered as administrators.
constexpr int kMembershipAccounts = 0;
// The place of "guyuk" in the field lists of showGroupMembers and fillCandidates, counted from 0.
// It has to move if a field is put in front of it.
constexpr int kAreaColumn = 5;
// This entry appears in the tree but not in the lists built from ownGroups, so it cannot be chosen
// there for editing or as a parent.
const QString kAllMembersGroup = QStringLiteral("00.전체성도");
// Stands for "no parent" both as the first entry of parentList and as the parent key sent to the
// service.
const QString kTopLevel = QStringLiteral("-1");

// The church's own groups as the code list holds them, without the all-members entry.
QList<TCodeMng> ownGroups()
{
    // The entries are copied, so the result stays as it is when glbCodeList is loaded again.
    QList<TCodeMng> groups;
    for (const TCodeMng &code : glbCodeList)
        if (code.CodeID == kGroupCategory && code.CodeFValue != kAllMembersGroup)
            groups << code;
    return groups;
}

// Finds the first group with exactly this name, case included, or returns null. The pointer leads
// into the list passed in and is good only as long as that list.
const TCodeMng *groupNamed(const QList<TCodeMng> &groups, const QString &name)
{
    for (const TCodeMng &group : groups)
        if (group.CodeFValue == name)
            return &group;
    return nullptr;
}

// Keys are compared as text: 12 matches "12" but not " 12", which is why callers trim a parent key
// first. Returns null when no group has the key.
const TCodeMng *groupWithKey(const QList<TCodeMng> &groups, const QString &key)
{
    for (const TCodeMng &group : groups)
        if (QString::number(group.REC_ID) == key)
            return &group;
    return nullptr;
}

// True as soon as one group names this key as its parent; deeper levels need no look, as they hang
// below such a child.
bool hasChildGroups(const QList<TCodeMng> &groups, const QString &key)
{
    for (const TCodeMng &group : groups)
        if (group.CodeParent.trimmed() == key)
            return true;
    return false;
}

QTableWidgetItem *cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

} // namespace

// buildLayout has to come first, since the later steps work on the widgets it makes. The lists are
// filled last, from the code list already in memory.
TFormSetGroup::TFormSetGroup(TMainForm &main) : QWidget(&main, Qt::Window), m_main(main)
{
    placeOverOwnerOnOpen(*this);
    // Closing destroys the form, so unsaved rows and the chosen group are gone at the next
    // opening.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    connectHandlers();
    fillAdministrators();
    fillGroupLists();
    fillTree();
}

// Brings up the member search together with this form, the same window openMemberSearch opens
// later.
TFormSetGroup &TFormSetGroup::open(TMainForm &main)
{
    TFormSetGroup &form = openKeptForm<TFormSetGroup>(main);
    TFormPersonSearch::open(main);
    return form;
}

void TFormSetGroup::connectHandlers()
{
    connect(groupListGrid, &QTableWidget::cellClicked, this, [this](int row, int) { chooseGroupRow(row); });
    // The click is handled again before the listing, because showGroupMembers reads groupPicker
    // and chooseGroupRow is what sets it.
    connect(groupListGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        chooseGroupRow(row);
        showGroupMembers();
    });
    connect(groupTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { chooseTreeNode(item->text(0)); });
    connect(groupTree, &QTreeWidget::itemDoubleClicked, groupTree, &QTreeWidget::expandAll);
    // Keeps parentKeyLabel in step with the picked parent; saveGroup sends the label's key, not
    // the name.
    connect(parentList, &QComboBox::currentTextChanged, this, &TFormSetGroup::showParentKey);
    connect(newGroupButton, &QPushButton::clicked, this, &TFormSetGroup::startNewGroup);
    connect(saveGroupButton, &QPushButton::clicked, this, &TFormSetGroup::saveGroup);
    connect(deleteGroupButton, &QPushButton::clicked, this, &TFormSetGroup::deleteGroup);
    connect(showMembersButton, &QPushButton::clicked, this, &TFormSetGroup::showGroupMembers);
    connect(moveRightButton, &QPushButton::clicked, this, &TFormSetGroup::moveCandidatesRight);
    connect(removeMembersButton, &QPushButton::clicked, this, &TFormSetGroup::removeSelectedMembers);
    connect(saveMembersButton, &QPushButton::clicked, this, &TFormSetGroup::saveGroupMembers);
    connect(targetSearchButton, &QPushButton::clicked, this, &TFormSetGroup::openMemberSearch);
    connect(closeButton, &QPushButton::clicked, this, &TFormSetGroup::closeConfirmed);
    connect(memberGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openMemberOfRow(row); });
    // The signal comes from the grid that receives the rows, so the two handlers are named after
    // what was dragged: members arrive on the candidate grid, candidates on the member grid.
    connect(candidateGrid, &MemberDropGrid::rowsDropped, this, &TFormSetGroup::membersDropped);
    connect(memberGrid, &MemberDropGrid::rowsDropped, this, &TFormSetGroup::candidatesDropped);
    for (MemberDropGrid *grid : {candidateGrid, memberGrid}) {
        // Every column sorts but the member number.
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [grid](int column) {
            if (column > 0)
                grid->sortItems(column);
        });
    }
    // Enter walks the editor from the name to the administrator, and there saves.
    connect(groupNameEdit, &QLineEdit::returnPressed, yearEdit, qOverload<>(&QWidget::setFocus));
    connect(yearEdit, &QLineEdit::returnPressed, parentList, qOverload<>(&QWidget::setFocus));
    connect(noteEdit, &QLineEdit::returnPressed, administratorList, qOverload<>(&QWidget::setFocus));
    // lineEdit() is null for a combo box that cannot be edited, so buildLayout has to make this
    // one editable.
    connect(administratorList->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        saveGroup();
        groupNameEdit->setFocus();
    });
}

void TFormSetGroup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; the headings need no refresh then.
    if (event->spontaneous())
        return;
    // The church can rename this caption, so the heading is read when the form is shown and not
    // fixed in the layout.
    const QString word = m_main.GetItemCode(115);
    for (MemberDropGrid *grid : {candidateGrid, memberGrid})
        grid->horizontalHeaderItem(kAreaColumn)->setText(word);
    showParentKey();
}

// Each entry reads name, bar, person in charge: "a" with "b" gives "a|b", and "a" with nobody set
// gives "a|설정필요".
void TFormSetGroup::fillAdministrators()
{
    administratorList->clear();
    for (const TCodeMng &code : glbCodeList)
        if (code.CodeID == kMembershipAccounts)
            administratorList->addItem(code.CodeFValue + QLatin1Char('|') +
                                       (code.CodeCharged.isEmpty() ? QStringLiteral("설정필요") : code.CodeCharged));
    // A combo box selects its first entry when filled, which would name an administrator nobody
    // picked.
    administratorList->setCurrentIndex(-1);
}

// Rebuilds the group grid and both pick lists from the code list and keeps what was picked. It is
// called at opening and after changes.
void TFormSetGroup::fillGroupLists()
{
    // clear() below drops both choices, so their texts are held and looked up again after filling.
    const QString picked = groupPicker->currentText();
    const QString parent = parentList->currentText();
    groupPicker->clear();
    // Clearing and filling would otherwise call showParentKey for passing texts; it is called once
    // at the end instead.
    parentList->blockSignals(true);
    parentList->clear();
    parentList->addItem(kTopLevel);
    const QList<TCodeMng> groups = ownGroups();
    groupListGrid->setRowCount(int(groups.size()));
    for (int row = 0; row < groups.size(); ++row) {
        const TCodeMng &group = groups.at(row);
        // Column 0 has to stay the key, since chooseGroupRow finds the group through it.
        groupListGrid->setItem(row, 0, cell(QString::number(group.REC_ID)));
        groupListGrid->setItem(row, 1, cell(group.CodeFValue));
        groupListGrid->setItem(row, 2, cell(group.CodeParent));
        groupListGrid->setItem(row, 3, cell(group.CodeCharged));
        groupListGrid->setItem(row, 4, cell(group.CodeSValue));
        groupPicker->addItem(group.CodeFValue);
        parentList->addItem(group.CodeFValue);
    }
    groupListGrid->resizeColumnsToContents();
    groupPicker->setCurrentText(picked);
    // findText gives -1 when the former parent is gone, and qMax turns that into entry 0, the top
    // level.
    parentList->setCurrentIndex(qMax(0, parentList->findText(parent)));
    parentList->blockSignals(false);
    showParentKey();
}

// Builds the tree in two passes, because a group may come before its parent in the list. With
// group 7 under group 3 and 7 listed first, the node of 3 does not exist yet when 7 is read.
void TFormSetGroup::fillTree()
{
    groupTree->clear();
    QHash<QString, QTreeWidgetItem *> byKey;
    QList<std::pair<QTreeWidgetItem *, QString>> withParent;
    // Reads glbCodeList itself and not ownGroups, so the all-members entry gets a node too.
    for (const TCodeMng &group : glbCodeList) {
        if (group.CodeID != kGroupCategory)
            continue;
        auto *node = new QTreeWidgetItem({group.CodeFValue});
        byKey.insert(QString::number(group.REC_ID), node);
        withParent.append({node, group.CodeParent.trimmed()});
    }
    for (const auto &[node, parentKey] : withParent) {
        QTreeWidgetItem *parent = byKey.value(parentKey);
        // A key such as "-1" or that of a missing group finds no node, and the group goes to the
        // top level. So does a group that names itself, as a node cannot be its own child.
        if (parent && parent != node)
            parent->addChild(node);
        else
            groupTree->addTopLevelItem(node);
    }
    groupTree->expandAll();
}

void TFormSetGroup::showParentKey()
{
    const TCodeMng *parent = groupNamed(ownGroups(), parentList->currentText());
    parentKeyLabel->setText(parent ? QString::number(parent->REC_ID) : kTopLevel);
}

// Loads the group of the row into the editor and makes it both the group to edit and the one whose
// members can be listed.
void TFormSetGroup::chooseGroupRow(int row)
{
    if (row < 0 || row >= groupListGrid->rowCount())
        return;
    // Held in a local list because group and parent point into it until the end of the method.
    const QList<TCodeMng> groups = ownGroups();
    // Found by key and not by row number, so a row whose group has left the code list does
    // nothing.
    const TCodeMng *group = groupWithKey(groups, groupListGrid->item(row, 0)->text());
    if (!group)
        return;
    // From here on saveGroup updates this group instead of creating one.
    m_chosenKey = QString::number(group->REC_ID);
    groupKeyLabel->setText(m_chosenKey);
    groupNameEdit->setText(group->CodeFValue);
    const TCodeMng *parent = groupWithKey(groups, group->CodeParent.trimmed());
    // The parent is stored as a key but listed by name, hence the two lookups. If either fails,
    // the top level is chosen.
    parentList->setCurrentIndex(parent ? qMax(0, parentList->findText(parent->CodeFValue)) : 0);
    showParentKey();
    noteEdit->setText(group->CodeSValue);
    administratorList->setCurrentText(group->CodeCharged);
    groupPicker->setCurrentText(group->CodeFValue);
}

// Sets the picker alone: the editor and m_chosenKey keep their group, so a click in the tree does
// not change what saveGroup or deleteGroup acts on.
void TFormSetGroup::chooseTreeNode(const QString &caption)
{
    groupPicker->setCurrentText(caption);
}

// Emptying m_chosenKey is the step that matters: without a key saveGroup creates a group, unless
// the name typed exists already. deleteGroup uses this too, to let go of the deleted group.
void TFormSetGroup::startNewGroup()
{
    m_chosenKey.clear();
    groupKeyLabel->clear();
    groupNameEdit->clear();
    yearEdit->clear();
    noteEdit->clear();
    parentList->setCurrentIndex(0);
    administratorList->setCurrentIndex(-1);
    groupListGrid->clearSelection();
    groupNameEdit->setFocus();
}

bool TFormSetGroup::confirm(const QString &question)
{
    return dialogs().askYesNo(question);
}

// True (after telling the user) when the service did not take the write.
bool TFormSetGroup::reportRefusal(const QString &answer, const QString &failure)
{
    // The result is turned round: false means the write was accepted, so callers return on true.
    if (isAcceptedAnswer(answer))
        return false;
    // Takes the second word, counted from 0: "X DUP" gives "DUP". An answer of one word gives an
    // empty code and ends in the general message.
    const QString code = answer.trimmed().section(QLatin1Char(' '), 1, 1);
    // Same names and child groups are also checked before sending, but against the list in memory,
    // which may be older than what the service holds.
    if (code == QLatin1String("DUP"))
        dialogs().warning(failure + QStringLiteral("\r\n같은 이름의 그룹이 이미 있습니다."));
    else if (code == QLatin1String("HAS_CHILDREN"))
        dialogs().warning(failure + QStringLiteral("\r\n하위 그룹을 먼저 삭제하시기 바랍니다."));
    else
        dialogs().error(failure + QStringLiteral("\r\n") + refusedWriteMessage(answer));
    return true;
}

// Loads the code list first, then rebuilds this form's lists and tree from it, then the main
// window's. The two outside calls are guarded apart, so a failure in one does not keep the rest
// from running.
void TFormSetGroup::reloadGroups()
{
    try {
        m_main.GetCodeListFromServer();
    } catch (const std::exception &) {
        // The lists keep what the code list held.
    }
    fillGroupLists();
    fillTree();
    try {
        m_main.updateGroupList();
    } catch (const std::exception &) {
    }
}

// Updates or creates a group, depending on whether a key is known. The checks come before the
// question, so the user is not asked to confirm something that would then be refused.
void TFormSetGroup::saveGroup()
{
    const QString name = groupNameEdit->text().trimmed();
    if (name.isEmpty() || parentList->currentText().isEmpty()) {
        dialogs().warning(QStringLiteral("그룹명, 년도, 상위그룹코드(최상위는 -1)는 필수 선택사항입니다."));
        return;
    }
    const QList<TCodeMng> groups = ownGroups();
    const TCodeMng *sameName = groupNamed(groups, name);
    // The chosen group is changed by its key, its name included; with none chosen, typing the name
    // of an existing group chooses that group.
    QString key = m_chosenKey;
    // With nothing chosen and the name of group 12 typed, the key becomes 12 and the save is an
    // update.
    if (key.isEmpty() && sameName)
        key = QString::number(sameName->REC_ID);
    // With group 7 chosen and the name of group 12 typed, the keys differ and the save stops.
    // Keeping its own name passes, because both keys are then 7.
    if (sameName && QString::number(sameName->REC_ID) != key) {
        dialogs().warning(
            QStringLiteral("같은 이름의 그룹이 이미 있습니다.\r\n\r\n다른 그룹명을 입력하시기 바랍니다."));
        return;
    }
    const QString parentKey = parentKeyLabel->text();
    // The parent list offers the chosen group too, so it can be picked as its own parent; for a
    // new group there is no key to compare.
    if (!key.isEmpty() && parentKey == key) {
        dialogs().warning(QStringLiteral("그룹을 자기 자신의 하위 그룹으로 둘 수 없습니다."));
        return;
    }
    const QString administrator = administratorList->currentText();
    if (!key.isEmpty()) {
        if (!confirm(QStringLiteral("그룹의 정보를 수정합니다.\r\n\r\n진행하시겠습니까?")))
            return;
        // The record key names the group, so the name can be changed in the same request.
        const QString answer = DM->db_updateCodelist({{QStringLiteral("recid"), key},
                                                      {QStringLiteral("codeparent"), parentKey},
                                                      {QStringLiteral("codefvalue"), name},
                                                      {QStringLiteral("codesvalue"), noteEdit->text()},
                                                      {QStringLiteral("codecharged"), administrator},
                                                      {QStringLiteral("churchcode"), glbChurchCode}});
        if (reportRefusal(answer, QStringLiteral("그룹 정보를 변경하지 못했습니다.")))
            return;
        dialogs().information(QStringLiteral("그룹 정보가 정상적으로 변경되었습니다."));
    } else {
        if (!confirm(QStringLiteral("그룹을 생성합니다.\r\n\r\n진행하시겠습니까?")))
            return;
        // No key is sent; it comes back in the answer and is taken over below.
        const QString answer = DM->db_insertCodelist({{QStringLiteral("codeid"), QStringLiteral("-1")},
                                                      {QStringLiteral("codeparent"), parentKey},
                                                      {QStringLiteral("codelevel"), QStringLiteral("0")},
                                                      {QStringLiteral("codefvalue"), name},
                                                      {QStringLiteral("codesvalue"), noteEdit->text()},
                                                      {QStringLiteral("codecharged"), administrator},
                                                      {QStringLiteral("churchcode"), glbChurchCode}});
        if (reportRefusal(answer, QStringLiteral("그룹을 생성하지 못했습니다.")))
            return;
        dialogs().information(QStringLiteral("그룹이 정상적으로 생성되었습니다."));
        // The service answers "OK <key>": the new group is the one chosen from now on.
        key = answer.trimmed().section(QLatin1Char(' '), 1, 1);
    }
    // The reload has to come first: fillGroupLists puts the picker's former text back, which would
    // undo the choice of the saved name.
    reloadGroups();
    m_chosenKey = key;
    groupKeyLabel->setText(key);
    groupPicker->setCurrentText(name);
}

// Deletes the group of m_chosenKey, not the one in the picker. The child check runs before the
// question and saves a request the service would refuse.
void TFormSetGroup::deleteGroup()
{
    if (m_chosenKey.isEmpty()) {
        dialogs().warning(QStringLiteral("삭제할 그룹을 선택하시기 바랍니다."));
        return;
    }
    if (hasChildGroups(ownGroups(), m_chosenKey)) {
        dialogs().warning(
            QStringLiteral("하위 그룹이 있는 그룹은 삭제할 수 없습니다.\r\n\r\n하위 그룹을 먼저 삭제하시기 바랍니다."));
        return;
    }
    if (!confirm(QStringLiteral("선택한 그룹을 삭제합니다.\r\n\r\n진행하시겠습니까?")))
        return;
    const QString answer = DM->db_deleteCodelist({{QStringLiteral("recid"), m_chosenKey}});
    if (reportRefusal(answer, QStringLiteral("그룹을 삭제하지 못했습니다.")))
        return;
    dialogs().information(QStringLiteral("그룹이 정상적으로 삭제되었습니다."));
    // Letting go of the key keeps the next save or delete from naming a group that is gone. The
    // picker is emptied before the reload, because fillGroupLists would otherwise look up the
    // deleted name again.
    startNewGroup();
    groupPicker->setCurrentText(QString());
    // These rows were shown for a group and must not stay as if they belonged to the next one
    // picked.
    memberGrid->setRowCount(0);
    updateMemberCount();
    reloadGroups();
}

// Fills the member grid with the stored members of the picked group. Rows added or removed by hand
// and not yet saved are lost.
void TFormSetGroup::showGroupMembers()
{
    // The dataset belongs to the data module and not to this form, so other code may refill it;
    // the grid takes its own copy of the texts.
    ClientDataset &members = DM->cdTmpPerson;
    try {
        DM->db_getPersonbyGroup(groupPicker->currentText(), members);
    } catch (const std::exception &) {
        // The list shows what the read left.
    }
    memberGrid->setRowCount(0);
    for (int row = 0; row < members.recordCount(); ++row) {
        QStringList texts;
        for (const char *field :
             {"per_num", "name", "singub", "jikbun", "kyogu", "guyuk", "part_code", "support_part"}) {
            // A field the answer lacks gives an empty cell, so the later fields still land in
            // their own columns.
            const int position = members.findField(QLatin1String(field));
            texts << (position < 0 ? QString() : fieldText(members.valueAt(row, position)));
        }
        memberGrid->insertTexts(-1, texts);
    }
    members.first();
    updateMemberCount();
}

// Replaces the candidates with the rows found. The fields and their order must match
// showGroupMembers, because rows pass between the two grids as plain texts, column by column.
void TFormSetGroup::fillCandidates(const ClientDataset &found)
{
    candidateGrid->setRowCount(0);
    for (int row = 0; row < found.recordCount(); ++row) {
        QStringList texts;
        for (const char *field :
             {"per_num", "name", "singub", "jikbun", "kyogu", "guyuk", "part_code", "support_part"}) {
            const int position = found.findField(QLatin1String(field));
            texts << (position < 0 ? QString() : fieldText(found.valueAt(row, position)));
        }
        candidateGrid->insertTexts(-1, texts);
    }
}

// Copies the selected candidates to the member grid; they stay in the candidate grid as well.
void TFormSetGroup::moveCandidatesRight()
{
    for (int row : candidateGrid->selectedRowNumbers())
        memberGrid->insertTexts(-1, candidateGrid->rowTexts(row));
    updateMemberCount();
}

// Takes the selected rows off the screen list; the stored group changes at the next
// saveGroupMembers.
void TFormSetGroup::removeSelectedMembers()
{
    const QList<int> rows = memberGrid->selectedRowNumbers();
    // Goes from the last row to the first, because removing a row moves up those below it: with
    // rows 2 and 5, removing 2 first would turn 5 into 4. The row numbers have to be in ascending
    // order for this.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        memberGrid->removeRow(*row);
    updateMemberCount();
}

// Candidates dragged onto the member list join it and stay candidates.
void TFormSetGroup::candidatesDropped(const QList<int> &rows, int atRow)
{
    // A negative row means the drop hit no row, so the rows go to the end. The place then counts
    // up to keep the dragged order: three rows dropped at 2 become rows 2, 3 and 4.
    int at = atRow < 0 ? memberGrid->rowCount() : atRow;
    for (int row : rows)
        if (row >= 0 && row < candidateGrid->rowCount())
            memberGrid->insertTexts(at++, candidateGrid->rowTexts(row));
    updateMemberCount();
}

// Members dragged back onto the candidates leave the member list.
void TFormSetGroup::membersDropped(const QList<int> &rows, int atRow)
{
    // The rows are copied first and removed afterwards, since their texts are read from the member
    // grid. Inserting into the other grid does not shift their numbers.
    int at = atRow < 0 ? candidateGrid->rowCount() : atRow;
    for (int row : rows)
        if (row >= 0 && row < memberGrid->rowCount())
            candidateGrid->insertTexts(at++, memberGrid->rowTexts(row));
    // From the last to the first again, so the numbers still to come stay right.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        if (*row >= 0 && *row < memberGrid->rowCount())
            memberGrid->removeRow(*row);
    updateMemberCount();
}

void TFormSetGroup::updateMemberCount()
{
    memberCountLabel->setText(QStringLiteral("%1 명").arg(memberGrid->rowCount()));
}

void TFormSetGroup::saveGroupMembers()
{
    // The group is the one in the picker, whatever m_chosenKey holds, and is passed to the service
    // by name.
    const QString name = groupPicker->currentText().trimmed();
    if (name.isEmpty()) {
        dialogs().error(QStringLiteral("그룹명칭이 누락되었습니다.\r\n\r\n그룹을 선택하시기 바랍니다."));
        return;
    }
    if (!confirm(QStringLiteral("선택한 리스트의 성도를 그룹에 추가합니다.\r\n\r\n진행하시겠습니까?")))
        return;
    // A name not among the church's own groups is first created at the top level, so the member
    // list has a group to go to. If that is refused, no members are sent.
    const bool newGroup = !groupNamed(ownGroups(), name);
    if (newGroup) {
        const QString answer = DM->db_insertCodelist({{QStringLiteral("codeid"), QStringLiteral("-1")},
                                                      {QStringLiteral("codeparent"), kTopLevel},
                                                      {QStringLiteral("codelevel"), QStringLiteral("0")},
                                                      {QStringLiteral("codefvalue"), name},
                                                      {QStringLiteral("codesvalue"), name},
                                                      {QStringLiteral("churchcode"), glbChurchCode}});
        if (reportRefusal(answer, QStringLiteral("그룹을 생성하지 못했습니다.")))
            return;
    }
    // Rows without a number are left out: "3", "" and "8" are sent as "3,8". The list replaces the
    // stored one, so a member missing from the grid leaves the group, and an empty grid sends an
    // empty list.
    QStringList numbers;
    for (int row = 0; row < memberGrid->rowCount(); ++row) {
        const QString number = memberGrid->item(row, 0) ? memberGrid->item(row, 0)->text().trimmed() : QString();
        if (!number.isEmpty())
            numbers << number;
    }
    // The whole list in one request: the service replaces the group's members in one transaction.
    const QString answer = DM->db_ExecuteTable(QStringLiteral("GroupMemberReplace.php"),
                                               {{QStringLiteral("groupname"), name},
                                                {QStringLiteral("per_nums"), numbers.join(QLatin1Char(','))},
                                                {QStringLiteral("churchcode"), glbChurchCode}});
    // Comes before the answer is judged: the group exists by now even if its members were refused,
    // and the lists have to show it.
    if (newGroup)
        reloadGroups();
    if (reportRefusal(answer, QStringLiteral("그룹 구성원을 저장하지 못했습니다.")))
        return;
    dialogs().information(QStringLiteral("그룹 구성원 저장이 완료되었습니다."));
    // For a new group reloadGroups has already rebuilt these lists.
    if (!newGroup)
        fillGroupLists();
}

void TFormSetGroup::openMemberSearch()
{
    TFormPersonSearch::open(m_main);
}

// close() also destroys the form, so the question is the last chance to keep unsaved rows.
void TFormSetGroup::closeConfirmed()
{
    if (confirm(QStringLiteral("그룹설정화면을 종료합니다. 진행하시겠습니까?")))
        close();
}

// Opens the member view for the row's number and name; a row without a number cell is passed over.
void TFormSetGroup::openMemberOfRow(int row)
{
    if (row < 0 || !memberGrid->item(row, 0))
        return;
    TFormPersonalView::ShowMember(memberGrid->item(row, 0)->text(), memberGrid->item(row, 1)->text(), &m_main);
}

} // namespace orvela::membership
