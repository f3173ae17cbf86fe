#pragma once

#include "ClientDataset.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace orvela::membership
{

class MemberDropGrid;
class TMainForm;

// "사용자 그룹 설정 및 관리": the church's own groups (code-list rows of category -1) in a tree,
// created, renamed, moved and deleted here, and each group's member list filled from the member
// search's candidates, by buttons or by dragging rows between the two lists.
class TFormSetGroup : public QWidget
{
    Q_OBJECT
public:
    explicit TFormSetGroup(TMainForm &main);

    // The main window's "그룹관리": the groups form (made when none is open) and the member search.
    static TFormSetGroup &open(TMainForm &main);

    // The member search's result as candidates, one row per member it shows.
    void fillCandidates(const ClientDataset &found);

    // --- handlers ---------------------------------------------------------------------------
    void chooseGroupRow(int row); // a click in the group list
    void chooseTreeNode(const QString &caption);
    void startNewGroup();       // "새 그룹": the editor empty, nothing chosen
    void saveGroup();           // "그룹생성"
    void deleteGroup();         // "그룹삭제"
    void showGroupMembers();    // "그룹원 조회", or a double click in the group list
    void moveCandidatesRight(); // the selected candidates join the member list
    void removeSelectedMembers();
    void saveGroupMembers();       // "그룹에 저장"
    void openMemberSearch();       // "대상검색"
    void closeConfirmed();         // the title-panel close
    void openMemberOfRow(int row); // a double click in the member list
    void candidatesDropped(const QList<int> &rows, int atRow);
    void membersDropped(const QList<int> &rows, int atRow);

    // The key of the group the editor changes; empty while a new group is being entered.
    QString chosenGroupKey() const { return m_chosenKey; }

    // --- controls ---------------------------------------------------------------------------
    QTreeWidget *groupTree = nullptr;      // dxDBTreeView1
    QTableWidget *groupListGrid = nullptr; // cxGrid1
    QLineEdit *groupNameEdit = nullptr;
    QLabel *groupKeyLabel = nullptr;
    QLineEdit *yearEdit = nullptr;
    QComboBox *parentList = nullptr;
    QLabel *parentKeyLabel = nullptr;
    QLineEdit *noteEdit = nullptr;
    QComboBox *administratorList = nullptr;
    QPushButton *newGroupButton = nullptr;
    QPushButton *saveGroupButton = nullptr;
    QPushButton *deleteGroupButton = nullptr;
    QComboBox *groupPicker = nullptr;
    QPushButton *showMembersButton = nullptr;
    MemberDropGrid *candidateGrid = nullptr; // AdvStringGrid1
    MemberDropGrid *memberGrid = nullptr;    // AdvStringGrid2
    QLabel *memberCountLabel = nullptr;
    QPushButton *moveRightButton = nullptr;
    QPushButton *removeMembersButton = nullptr;
    QPushButton *saveMembersButton = nullptr;
    QPushButton *targetSearchButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildEditor();
    QWidget *buildMemberLists();
    void connectHandlers();
    void fillAdministrators();
    void fillGroupLists();
    void fillTree();
    void showParentKey();
    void updateMemberCount();
    // After a group write the service accepted: the code list, the lists here and the main tree anew.
    void reloadGroups();
    bool confirm(const QString &question);
    bool reportRefusal(const QString &answer, const QString &failure);

    TMainForm &m_main;
    QString m_chosenKey;
};

} // namespace orvela::membership
