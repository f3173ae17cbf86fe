/*
 * Lists the members of one service department and lets the user print or export the list, or text,
 * open or relieve a single member. Picking a department makes chooseDepartment() read into the
 * data module's cdTmpPerson, set a filter built from the user's info and let showMembers() copy
 * the set into the grid. After that there are two sources: printing reads the data set, while
 * export and the actions on a member read the grid, whose rows may have been sorted into another
 * order. m_department stays the department the list was read for, and removeEntry() relies on it.
 */
#include "TFrmSupporterMng.h"

#include "ChurchInfo.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "FieldValue.h"
#include "LoginState.h"
#include "MemberListExport.h"
#include "MemberSaveRules.h"
#include "MemberSearchCriteria.h"
#include "MenuRights.h"
#include "RecordWindowPlacement.h"
#include "Report.h"
#include "Rights.h"
#include "ScreenRegistry.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"
#include "TPrintSearchPerson.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

constexpr int kServiceDepartments = 11;
constexpr int kServiceDepartmentField = 4;

struct ListColumn {
    const char *caption;
    const char *field;
};

// Grid columns in display order. The Column enum below indexes this table, so moving or inserting
// a row here means renumbering it: hand_phone is the seventh row, hence MobileColumn = 6.
const ListColumn kColumns[] = {
    {"교인번호", "per_num"},      {"성명", "name"},         {"교구", "kyogu"},        {"구역", "guyuk"},
    {"봉사부서", "support_part"}, {"전화번호", "home_tel"}, {"휴대폰", "hand_phone"}, {"등록일자", "registday"},
};
enum Column { NumberColumn = 0, NameColumn = 1, DistrictColumn = 2, AreaColumn = 3, MobileColumn = 6 };

const QString kCancelledTitle = QStringLiteral("삭제 취소");

} // namespace

TFrmSupporterMng::TFrmSupporterMng(TMainForm &main) : QWidget(&main, Qt::Window), m_main(main)
{
    placeOverOwnerOnOpen(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

// Defined here, where TPrintSearchPerson is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TFrmSupporterMng::~TFrmSupporterMng() = default;

TFrmSupporterMng &TFrmSupporterMng::open(TMainForm &main)
{
    return openKeptForm<TFrmSupporterMng>(main);
}

void TFrmSupporterMng::buildLayout()
{
    setObjectName(QStringLiteral("FrmSupporterMng"));
    setWindowTitle(QStringLiteral("봉사부서 사역자 관리"));
    departmentList = new QComboBox(this);
    departmentList->setObjectName(QStringLiteral("ComboBox1"));
    departmentList->setMinimumWidth(200);
    memberGrid = new QTableWidget(0, int(std::size(kColumns)), this);
    memberGrid->setObjectName(QStringLiteral("cxGrid1"));
    QStringList titles;
    for (const ListColumn &column : kColumns)
        titles << QString::fromUtf8(column.caption);
    memberGrid->setHorizontalHeaderLabels(titles);
    memberGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memberGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    memberGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    memberGrid->verticalHeader()->hide();
    memberGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *sendText = new QAction(QStringLiteral("문자메시지보내기"), memberGrid);
    sendText->setObjectName(QStringLiteral("SendTextAction"));
    memberGrid->addAction(sendText);
    connect(sendText, &QAction::triggered, this, &TFrmSupporterMng::sendTextToCurrent);
    // Sorts ascending by the cells' text; a click on the member number column does nothing. Grid
    // rows then no longer match the rows of cdTmpPerson, so the actions must read their member
    // from the grid's cells.
    connect(memberGrid->horizontalHeader(), &QHeaderView::sectionClicked, memberGrid, [this](int column) {
        if (column > 0)
            memberGrid->sortItems(column);
    });
    connect(memberGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openMemberOfRow(row); });

    printButton = new QPushButton(QStringLiteral("출력"), this);
    printButton->setObjectName(QStringLiteral("PrintButton"));
    excelButton = new QPushButton(QStringLiteral("Excel"), this);
    excelButton->setObjectName(QStringLiteral("ExcelButton"));
    removeButton = new QPushButton(QStringLiteral("봉사부서 삭제"), this);
    removeButton->setObjectName(QStringLiteral("RemoveButton"));
    historyButton = new QPushButton(QStringLiteral("봉사부서 이력"), this);
    historyButton->setObjectName(QStringLiteral("HistoryButton"));
    closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("봉사부서"), this));
    top->addWidget(departmentList);
    top->addStretch();
    for (QPushButton *button : {printButton, excelButton, removeButton, historyButton, closeButton})
        top->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(memberGrid, 1);
    resize(1000, 700);

    // activated fires for a user's pick, not for the clear() and addItems() in showEvent(), so
    // refilling the box reads nothing. Picking the same department again does read it afresh.
    connect(departmentList, &QComboBox::activated, this,
            [this](int index) { chooseDepartment(departmentList->itemText(index)); });
    connect(printButton, &QPushButton::clicked, this, &TFrmSupporterMng::printList);
    connect(excelButton, &QPushButton::clicked, this, &TFrmSupporterMng::exportList);
    connect(removeButton, &QPushButton::clicked, this, &TFrmSupporterMng::removeEntry);
    connect(historyButton, &QPushButton::clicked, this, &TFrmSupporterMng::openServiceHistory);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmSupporterMng::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; refilling then would drop the department shown in the box.
    if (event->spontaneous())
        return;
    QStringList departments = codeValuesOf(glbCodeList, kServiceDepartments);
    departments.sort();
    departmentList->clear();
    departmentList->addItems(departments);
    // addItems() on an empty box makes the first entry current; -1 shows that no department has
    // been picked yet.
    departmentList->setCurrentIndex(-1);
}

void TFrmSupporterMng::chooseDepartment(const QString &department)
{
    m_department = department;
    ClientDataset &members = DM->cdTmpPerson;
    try {
        DM->db_mysql_getPersonInfobyField(kServiceDepartmentField, department, members);
    } catch (const std::exception &) {
        // The grid shows what the read left.
    }
    members.setFilter(readableMembers(glbUserInfo));
    // A quote in the name is doubled as in a quoted literal: A'B gives 'A''B'. replace() changes
    // its string in place, hence the copy of the const parameter.
    m_searchText = QStringLiteral("검색어 : 봉사부서 = '") + QString(department).replace(u'\'', QStringLiteral("''")) +
                   QLatin1Char('\'');
    showMembers();
}

void TFrmSupporterMng::showMembers()
{
    const ClientDataset &members = DM->cdTmpPerson;
    // With sorting on, setItem() could move a row while its other cells are still being filled.
    memberGrid->setSortingEnabled(false);
    memberGrid->setRowCount(members.recordCount());
    for (int row = 0; row < members.recordCount(); ++row)
        for (int column = 0; column < int(std::size(kColumns)); ++column) {
            // A field the data set does not have comes back negative and leaves its column blank
            // instead of failing.
            const int position = members.findField(QLatin1String(kColumns[column].field));
            memberGrid->setItem(
                row, column,
                new QTableWidgetItem(position < 0 ? QString() : fieldText(members.valueAt(row, position))));
        }
    memberGrid->resizeColumnsToContents();
    // Makes the first member current, so the commands that work on the current row have one right
    // after a read.
    if (memberGrid->rowCount() > 0)
        memberGrid->selectRow(0);
}

QString TFrmSupporterMng::currentText(int column) const
{
    // No current row, or no item in the cell, reads as empty text; sendTextToCurrent() then warns
    // about the missing mobile number.
    const int row = memberGrid->currentRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : memberGrid->item(row, column);
    return item ? item->text() : QString();
}

void TFrmSupporterMng::printList()
{
    if (memberGrid->rowCount() == 0) {
        dialogs().warning(QStringLiteral("봉사부서를 먼저 선택하시기 바랍니다."));
        return;
    }
    if (!exportRightGranted())
        return;
    // Held in a member so that the print object outlives this call; the next print replaces it.
    m_print = std::make_unique<TPrintSearchPerson>();
    orvela::Report &report = m_print->report(DM->cdTmpPerson, m_searchText);
    previewReport(report, this);
}

void TFrmSupporterMng::exportList()
{
    if (!exportRightGranted())
        return;
    // Hands over the grid's model, whose rows stand in the order last sorted on screen, whereas
    // printList() starts from the data set.
    exportListToWorkbook(memberGrid->model(), windowTitle());
}

void TFrmSupporterMng::sendTextToCurrent()
{
    if (!m_main.IsRightRole(QStringLiteral("문자메시지"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("문자메시지")));
        return;
    }
    const QString mobile = currentText(MobileColumn).trimmed();
    if (mobile.isEmpty()) {
        dialogs().warning(QStringLiteral("성도의 핸드폰번호가 없거나 형식에 맞지 않습니다."));
        return;
    }
    // The form opens with this member as its recipient, ready to send to his mobile.
    m_main.sendTextToOneMember(currentText(NameColumn).trimmed(), mobile, this);
}

void TFrmSupporterMng::openMemberOfRow(int row)
{
    const QTableWidgetItem *number = memberGrid->item(row, NumberColumn);
    // showMembers() fills every cell of a row, so once the number is there the name item is too.
    if (!number)
        return;
    TFormPersonalView::ShowMember(number->text(), memberGrid->item(row, NameColumn)->text(), this);
}

// Removes the entry of the department this list was read for: the member's own service-department
// text may list several departments, and all of them must not go with the one chosen here.
void TFrmSupporterMng::removeEntry()
{
    if (memberGrid->rowCount() == 0 || memberGrid->currentRow() < 0) {
        dialogs().warning(QStringLiteral("삭제할 수 없습니다. 확인바랍니다."), kCancelledTitle);
        return;
    }
    // The right is asked for the member's own district and area as the row shows them, so the
    // answer can differ from one row to the next.
    if (!m_main.IsRightRole(QStringLiteral("교적-수정"), currentText(DistrictColumn), currentText(AreaColumn))) {
        dialogs().warning(kRefusalNoUpdateRight);
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("선택한 봉사부서를 삭제하겠습니까?"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."), kCancelledTitle);
        return;
    }
    const QString answer = DM->db_deletePersonRecord2(currentText(NumberColumn), m_department);
    if (!isAcceptedAnswer(answer)) {
        dialogs().error(refusedWriteMessage(answer), kCancelledTitle);
        return;
    }
    dialogs().information(QStringLiteral("삭제가 완료되었습니다."), QStringLiteral("삭제 완료"));
}

void TFrmSupporterMng::openServiceHistory()
{
    if (!openRegisteredScreen(QStringLiteral("InsertSupport"), m_main))
        dialogs().information(notReadyMessage(QStringLiteral("봉사부서관리")));
}

} // namespace orvela::membership
