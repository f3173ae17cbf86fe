// The member tree, the quick search and the member list with its three buttons.
#include "TMainForm.h"

#include "DBGridToExcel.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "GroupTree.h"
#include "LoginState.h"
#include "MemberGridModel.h"
#include "MenuRights.h"
#include "RecordFilter.h"
#include "Report.h"
#include "Rights.h"
#include "TFrmAttendance.h"
#include "TfrmSend.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace orvela::membership
{

namespace
{
const QString kAllMembersNode = QStringLiteral("00.전체성도");
constexpr int kMemberListPage = 2;

QString countText(int rows)
{
    return QString::number(rows) + QStringLiteral(" 건");
}
} // namespace

void TMainForm::fillTree()
{
    fillGroupTree(*groupTree, cdTableTree);
}

void TMainForm::showMemberList(ClientDataset *dataset)
{
    ClientDataset *shown = dataset;
    // A user who may not read every member sees, prints, exports and messages only the members the
    // member view would show him: the list shows its own share of the rows, narrowed to those.
    if (dataset && !readsEveryMember(glbUserInfo)) {
        ControlsDisabled quiet(m_readableMembers);
        m_readableMembers.setFilter(readableMembers(glbUserInfo));
        m_readableMembers.shareRecordsOf(*dataset);
        m_readableMembers.first();
        shown = &m_readableMembers;
    }
    DataSource1 = shown;
    m_memberGrid->setDataset(shown);
    listCountEdit->setText(countText(shown ? shown->recordCount() : 0));
}

ClientDataset *TMainForm::listedMembers()
{
    // For a user who may not read every member, only the ones the list shows him.
    return DataSource1 == &m_readableMembers ? &m_readableMembers : DM->cdPerson;
}

void TMainForm::dxDBTreeView1Change(const QString &nodeText)
{
    showGroupMembers(nodeText);
}

void TMainForm::showGroupMembers(const QString &nodeText)
{
    placeMemberListButtons();
    pageTabs->setCurrentIndex(kMemberListPage);
    // The groups form uses the tree for its own choices while it is open.
    if (findChild<QWidget *>(QStringLiteral("FormSetGroup")))
        return;
    try {
        // A quick search's name filter on the shared member dataset must not narrow the group.
        DM->cdPerson->clearFilter();
        if (nodeText == kAllMembersNode) {
            DM->db_mysql_getPersonInfoAll(1, DM->cdPersonAll);
            DM->cdPerson = &DM->cdPersonAll;
            DM->cdPerson->clearFilter();
            DM->QueryAll.first();
            showMemberList(&DM->QueryAll);
        } else if (!nodeText.isEmpty()) {
            // Read into the group's own dataset: cdPerson may be the all-members view or a
            // search's result, whose filter would narrow the group to that search's members.
            DM->cdGroupPerson.clearFilter();
            DM->db_mysql_getPersonbyGroup(nodeText, DM->cdGroupPerson);
            DM->cdPerson = &DM->cdGroupPerson;
            DM->cdPerson->first();
            showMemberList(DM->cdPerson);
        } else {
            return;
        }
    } catch (const std::exception &) {
        // The list keeps what it showed.
        return;
    }
    // While attendance is entered, the chosen members become its candidates instead.
    if (auto *attendance = findChild<TFrmAttendance *>(); attendance && attendance->isVisible()) {
        attendance->fillCandidates(*listedMembers());
        return;
    }
    UpdateImageGrid();
}

void TMainForm::expandGroupTree()
{
    groupTree->expandAll();
}

void TMainForm::quickSearch()
{
    const QString name = quickSearchEdit->text().trimmed();
    if (name.isEmpty())
        return;
    reloadMembersIfChanged();
    photosAfterTyping->stop();
    pageTabs->setCurrentIndex(kMemberListPage);
    try {
        // Over the cache the read filters the main window's view of it, which it first takes back
        // from whatever group was read into it since.
        if (DM->QueryAll.recordCount() > 0)
            DM->cdPerson = &DM->cdPersonAll;
        DM->db_mysql_getPersonInfobyName(name, 1, *DM->cdPerson);
    } catch (const std::exception &) {
        return;
    }
    showMemberList(DM->cdPerson);
    UpdateImageGrid();
}

void TMainForm::searchAsTyped(const QString &text)
{
    reloadMembersIfChanged();
    // Only over the loaded cache: a database request per keystroke would make typing wait.
    if (DM->QueryAll.recordCount() == 0)
        return;
    const QString name = text.trimmed();
    pageTabs->setCurrentIndex(kMemberListPage);
    DM->cdPerson = &DM->cdPersonAll;
    try {
        DM->db_mysql_getPersonInfobyName(name, 1, *DM->cdPerson);
    } catch (const std::exception &) {
        return;
    }
    showMemberList(DM->cdPerson);
    // The photos follow once the typing pauses; reading them per keystroke would slow it down.
    photosAfterTyping->start();
}

namespace
{
TMainForm::MemberViewOpener &memberViewOpener()
{
    static TMainForm::MemberViewOpener opener;
    return opener;
}
} // namespace

void TMainForm::setMemberViewOpener(MemberViewOpener opener)
{
    memberViewOpener() = std::move(opener);
}

void TMainForm::openMemberAtRow(int row)
{
    const QString perNum = m_memberGrid->textAt(row, QStringLiteral("Per_num"));
    if (!perNum.isEmpty())
        openMemberOfRow(perNum, m_memberGrid->textAt(row, QStringLiteral("name")));
}

void TMainForm::openMemberOfRow(const QString &perNum, const QString &name)
{
    if (memberViewOpener()) {
        // The view clears itself, loads the member and checks the read right.
        memberViewOpener()(perNum, name);
        return;
    }
    ClientDataset member;
    try {
        DM->db_mysql_getPersonInfobyID(perNum, member);
    } catch (const std::exception &) {
    }
}

void TMainForm::sendTextToListedMembers()
{
    if (!IsRightRole(QStringLiteral("문자메시지"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("문자메시지")));
        return;
    }
    DM->cdSMS = listedMembers();
    runMenuItem(kTextMessageCommand);
}

// The list export and the all-members print hand member data out of the program: both need the
// export right.
bool TMainForm::exportAllowed()
{
    if (IsRightRole(QStringLiteral("내보내기"), QString(), QString()))
        return true;
    dialogs().warning(settingRefusalFor(QStringLiteral("내보내기")));
    return false;
}

void TMainForm::exportMemberList()
{
    if (!exportAllowed())
        return;
    // The grid exports what it shows, which after start-up is the all-members cache rather than
    // the search results.
    if (!DataSource1 || DataSource1->recNo() == 0)
        return;
    const QString written = DBGridToExcel(m_memberGrid, QStringLiteral("성도리스트조회"));
    if (!written.isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

} // namespace orvela::membership
