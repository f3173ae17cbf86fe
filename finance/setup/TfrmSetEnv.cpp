/*
 * Sets up the finance module on five tabs: fiscal period, offering types, income budgets, expense
 * groups and expense accounts. Showing the dialog or changing the tab goes through showPage(),
 * which reads the data of the page concerned into a member list and fills its grid. The actions
 * then take the grid's current row, check it, write through m_data and load the list again. The
 * offering types in m_types serve two pages, and the choice to include shared accounts is one
 * setting for both expense pages. Typed budgets stay in the grid until saved, and closing the
 * dialog offers to save them.
 */
#include "TfrmSetEnv.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceSettings.h"
#include "FinanceState.h"
#include "IniSettings.h"
#include "ProgramErrorMessage.h"
#include "TFrmInoutAccountEdit.h"
#include "TFrmOutGroupAdd.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// Key of the fiscal period among the stored settings; FormShow(), savePeriod() and
// saveIncomeBudgets() must use the same one.
constexpr int kFiscalPeriodCategory = 20;
// In a Qt mask "0" allows a digit but does not demand it, and "_" after the semicolon marks the
// blanks. An untouched box therefore reads "- ~ -", not an empty text, so the handlers test the
// text with isFiscalPeriod().
const QString kPeriodMask = QStringLiteral("0000-00 ~ 0000-00;_");

// Common form of the list grids: one whole row can be selected and nothing can be edited. The
// budget page switches editing on again for its own grid.
QTableWidget *listGrid(const QString &name, const QStringList &headers, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The row must exist already, since Qt does not store an item outside the table; callers set the
// row count first. The cells go in from column 0 on, in the order of the headers, and replace the
// old items, which Qt deletes.
void setRow(QTableWidget *grid, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    return label;
}

} // namespace

// m_dm is kept beside m_data because the dialogs for groups and accounts are built with it.
TfrmSetEnv::TfrmSetEnv(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_data(dm)
{
    buildLayout();
}

// The tabs must be added in the order of the page numbers, because showPage() compares and
// switches on the tab index.
void TfrmSetEnv::buildLayout()
{
    setObjectName(QStringLiteral("frmSetEnv"));
    setWindowTitle(QStringLiteral("재정환경설정"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildPeriodPage(), QStringLiteral("회기년도설정"));
    m_pages->addTab(buildOfferingTypePage(), QStringLiteral("헌금항목설정"));
    m_pages->addTab(buildBudgetPage(), QStringLiteral("예산설정"));
    m_pages->addTab(buildGroupPage(), QStringLiteral("지출계정[항](그룹)설정"));
    m_pages->addTab(buildAccountPage(), QStringLiteral("지출계정[목]설정"));
    layout->addWidget(m_pages);
    resize(760, 560);
    // Connected once all tabs are in, as the first addTab() already changes the current index and
    // would start showPage() while the pages are still being built.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int page) { withProgramErrorMessage([this, page] { showPage(page); }); });
}

// Holds two period boxes: the upper one is the period to save and also the target of a copy, the
// lower one the past period to copy from.
QWidget *TfrmSetEnv::buildPeriodPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(
        note(QStringLiteral("회기년도를 설정하십시요.\n회기년도는 해당 년도를 입력하시면 됩니다."), page));
    layout->addWidget(new QLabel(QStringLiteral("회기년도 기간설정"), page));
    auto *periodRow = new QHBoxLayout;
    m_periodEdit = new QLineEdit(page);
    m_periodEdit->setObjectName(QStringLiteral("Edit5"));
    m_periodEdit->setInputMask(kPeriodMask);
    auto *save = new QPushButton(QStringLiteral("설정저장"), page);
    save->setObjectName(QStringLiteral("SavePeriodButton"));
    periodRow->addWidget(m_periodEdit);
    periodRow->addWidget(save);
    periodRow->addStretch();
    layout->addLayout(periodRow);
    layout->addSpacing(20);
    layout->addWidget(new QLabel(QStringLiteral("과거 이력 불러오기"), page));
    m_pastPeriodEdit = new QLineEdit(page);
    m_pastPeriodEdit->setObjectName(QStringLiteral("MaskEdit1"));
    m_pastPeriodEdit->setInputMask(kPeriodMask);
    auto *copyIncome = new QPushButton(QStringLiteral("[헌금]과거 이력을 현 회기기간 적용"), page);
    copyIncome->setObjectName(QStringLiteral("CopyIncomeButton"));
    auto *copyExpense = new QPushButton(QStringLiteral("[지출]과거 이력을 현 회기기간 적용"), page);
    copyExpense->setObjectName(QStringLiteral("CopyExpenseButton"));
    auto *pastRow = new QHBoxLayout;
    pastRow->addWidget(m_pastPeriodEdit);
    pastRow->addWidget(copyIncome);
    pastRow->addWidget(copyExpense);
    pastRow->addStretch();
    layout->addLayout(pastRow);
    layout->addStretch();
    auto *close = new QPushButton(QStringLiteral("닫기"), page);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(save, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { savePeriod(); }); });
    // The argument picks the kind of budget lines to copy: 0 for income, 1 for expense.
    connect(copyIncome, &QPushButton::clicked, this,
            [this] { withProgramErrorMessage([this] { copyPastBudgets(0); }); });
    connect(copyExpense, &QPushButton::clicked, this,
            [this] { withProgramErrorMessage([this] { copyPastBudgets(1); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Entry box and tick box describe a type to be added, while the delete button works on the row
// chosen in the list.
QWidget *TfrmSetEnv::buildOfferingTypePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note(QStringLiteral("헌금 목록을 설정하십시요\n- 별도관리는 개인 집계에는 포함되고 결산 관련 "
                                          "통계에서는 제외됩니다."),
                           page));
    auto *entry = new QHBoxLayout;
    m_typeNameEdit = new QLineEdit(page);
    m_typeNameEdit->setObjectName(QStringLiteral("Edit1"));
    m_setAsideCheck = new QCheckBox(QStringLiteral("별도관리(통계에서 제외)"), page);
    m_setAsideCheck->setObjectName(QStringLiteral("CheckBox1"));
    auto *add = new QPushButton(QStringLiteral("등록"), page);
    add->setObjectName(QStringLiteral("AddTypeButton"));
    auto *remove = new QPushButton(QStringLiteral("삭제"), page);
    remove->setObjectName(QStringLiteral("DeleteTypeButton"));
    entry->addWidget(m_typeNameEdit);
    entry->addWidget(m_setAsideCheck);
    entry->addWidget(add);
    entry->addWidget(remove);
    layout->addLayout(entry);
    m_typeList = listGrid(QStringLiteral("TypeList"), {QStringLiteral("헌금 목록"), QStringLiteral("별도관리")}, page);
    m_typeList->setColumnWidth(0, 185);
    layout->addWidget(m_typeList, 1);
    auto *close = new QPushButton(QStringLiteral("닫기"), page);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(m_typeNameEdit, &QLineEdit::returnPressed, this,
            [this] { withProgramErrorMessage([this] { addOfferingType(); }); });
    connect(add, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { addOfferingType(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { deleteOfferingType(); }); });
    // Only fills the entry from the row; nothing is written by a click.
    connect(m_typeList, &QTableWidget::cellClicked, this, [this](int row, int) { pickOfferingType(row); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Shows a row for each offering type with its amount; typed amounts stay in the grid until the
// save button or the question on closing stores them.
QWidget *TfrmSetEnv::buildBudgetPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note(QStringLiteral("예산을 설정하십시요\n예산 설정은 회기년도 내 예산으로 사용됩니다."), page));
    m_budgetGrid = listGrid(QStringLiteral("BudgetGrid"), {QStringLiteral("헌금명"), QStringLiteral("예산금액")}, page);
    // Undoes the read-only setting of listGrid(). It holds for the whole grid, so loadBudgets()
    // takes the edit flag off the name cells one by one.
    m_budgetGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_budgetGrid->setColumnWidth(0, 200);
    layout->addWidget(m_budgetGrid, 1);
    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(QStringLiteral("회기년도 이력으로 저장"), page);
    save->setObjectName(QStringLiteral("SaveBudgetButton"));
    auto *close = new QPushButton(QStringLiteral("닫기"), page);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Filling the grid in loadBudgets() emits this signal too; without the test, merely opening
    // the page would count as an unsaved edit.
    connect(m_budgetGrid, &QTableWidget::itemChanged, this, [this] {
        if (!m_loading)
            m_budgetEdited = true;
    });
    connect(save, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { saveIncomeBudgets(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Builds the same row of controls for the group page and the account page; the page number decides
// which check box member is set and which handlers the buttons call.
QWidget *TfrmSetEnv::listButtons(Page page)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    auto *shared = new QCheckBox(QStringLiteral("공통계정 포함"), row);
    shared->setObjectName(page == GroupPage ? QStringLiteral("GroupSharedCheck")
                                            : QStringLiteral("AccountSharedCheck"));
    // Only a starting state: FormShow() sets the box from glbIncludeSharedAccounts before a list
    // is loaded.
    shared->setChecked(true);
    (page == GroupPage ? m_groupSharedCheck : m_accountSharedCheck) = shared;
    layout->addWidget(shared);
    layout->addStretch();
    // The connections below address the buttons by position, so a caption added or moved here
    // shifts the actions with it.
    const QStringList captions = {QStringLiteral("Excel저장"), QStringLiteral("등록"), QStringLiteral("수정"),
                                  QStringLiteral("삭제"), QStringLiteral("닫기")};
    QList<QPushButton *> buttons;
    for (const QString &caption : captions) {
        auto *button = new QPushButton(caption, row);
        button->setAutoDefault(false);
        layout->addWidget(button);
        buttons.append(button);
    }
    // Copied into the slots by value, as they run long after this method has ended.
    const bool groups = page == GroupPage;
    connect(buttons[0], &QPushButton::clicked, this,
            [this, page] { withProgramErrorMessage([this, page] { exportGrid(page); }); });
    connect(buttons[1], &QPushButton::clicked, this,
            [this, groups] { withProgramErrorMessage([this, groups] { groups ? addGroup() : addAccount(); }); });
    connect(buttons[2], &QPushButton::clicked, this,
            [this, groups] { withProgramErrorMessage([this, groups] { groups ? modifyGroup() : modifyAccount(); }); });
    connect(buttons[3], &QPushButton::clicked, this,
            [this, groups] { withProgramErrorMessage([this, groups] { groups ? deleteGroup() : deleteAccount(); }); });
    connect(buttons[4], &QPushButton::clicked, this, &QDialog::close);
    // Listens to clicked, which Qt does not emit for setChecked(). FormShow() and
    // setIncludeShared() can therefore set both boxes without starting this handler again.
    connect(shared, &QCheckBox::clicked, this,
            [this](bool checked) { withProgramErrorMessage([this, checked] { setIncludeShared(checked); }); });
    return row;
}

// The buttons below the grid come from listButtons(). This grid is never sorted, so its row number
// is the index into m_groups.
QWidget *TfrmSetEnv::buildGroupPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(
        note(QStringLiteral("지출예산계정을 설정할 수 있습니다.\n지출예산계정은 지출항목설정 시 지출그룹으로 "
                            "적용되며\n예산 설정 시 기준이 되는 예산 항목이 됩니다."),
             page));
    m_groupGrid = listGrid(QStringLiteral("GroupGrid"),
                           {QStringLiteral("코드"), QStringLiteral("그룹명"), QStringLiteral("기타설명")}, page);
    layout->addWidget(m_groupGrid, 1);
    layout->addWidget(listButtons(GroupPage));
    return page;
}

QWidget *TfrmSetEnv::buildAccountPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_accountGrid = listGrid(QStringLiteral("AccountGrid"),
                             {QStringLiteral("코드"), QStringLiteral("그룹명"), QStringLiteral("항목명"),
                              QStringLiteral("입출금구분"), QStringLiteral("채권채무처리"), QStringLiteral("관련항목")},
                             page);
    // With automatic sorting on, Qt could move a row as soon as its first cell is set, and the
    // remaining cells of loadAccounts() would land in other rows. The header click below sorts
    // once, on demand.
    m_accountGrid->setSortingEnabled(false);
    layout->addWidget(m_accountGrid, 1);
    layout->addWidget(listButtons(AccountPage));
    // A click on the group name's header orders the list by group; any other header by code.
    connect(m_accountGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_accountGrid->sortItems(column == 1 ? 1 : 0); });
    return page;
}

void TfrmSetEnv::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        withProgramErrorMessage([this] { FormShow(); });
}

// The shared boxes are set before showPage(), because loadGroups() and loadAccounts() read them to
// decide what to fetch.
void TfrmSetEnv::FormShow()
{
    m_groupSharedCheck->setChecked(glbIncludeSharedAccounts);
    m_accountSharedCheck->setChecked(glbIncludeSharedAccounts);
    const QString period = m_data.GetSettingValue(kFiscalPeriodCategory);
    if (!period.isEmpty()) {
        // The mask is removed first, so the stored text appears exactly as it was saved. From then
        // on the box accepts any text, and the check in savePeriod() alone holds the format.
        m_periodEdit->setInputMask(QString());
        m_periodEdit->setText(period);
    }
    // Loads the page that is in front; the others follow when their tab is opened.
    showPage(m_pages->currentIndex());
}

// Brings a page to the front and loads its data, both for a tab click and for a call from code.
void TfrmSetEnv::showPage(int page)
{
    if (m_pages->currentIndex() != page) {
        m_pages->setCurrentIndex(page); // runs this again through the page change
        // The nested call has already loaded the page; going on would load it a second time.
        return;
    }
    switch (page) {
    case OfferingTypePage:
        loadOfferingTypes();
        break;
    case BudgetPage:
        loadBudgets();
        break;
    case GroupPage:
        loadGroups();
        break;
    case AccountPage:
        loadAccounts();
        break;
    // The fiscal period page has no list to load; FormShow() fills its box.
    default:
        break;
    }
}

// ---- page 0: fiscal period ------------------------------------------------------------------------

void TfrmSetEnv::savePeriod()
{
    // For example "2024-01 ~ 2024-12" has the wanted form, while a box left half filled, such as
    // "2024-01 ~ -", is turned away with the warning.
    const QString period = m_periodEdit->text().trimmed();
    // Budgets and reports cut the months out of this text by position: only a whole period is kept.
    if (!isFiscalPeriod(period)) {
        dialogs().warning(QStringLiteral("회기년도를 \"YYYY-MM ~ YYYY-MM\" 형식으로 입력하십시요."));
        return;
    }
    // Both results count as success: true is reported as a value saved, false as an existing one
    // changed.
    if (m_data.SaveSettingValue(kFiscalPeriodCategory, period))
        dialogs().information(QStringLiteral("저장이 완료되었습니다."));
    else
        dialogs().information(QStringLiteral("변경이 완료되었습니다."));
}

// Copies the budget lines of an earlier period into the current one, for income (0) or expense
// (1). The target is the text now in the period box, whether or not it has been saved.
void TfrmSetEnv::copyPastBudgets(int kind)
{
    const QString past = m_pastPeriodEdit->text().trimmed();
    const QString current = m_periodEdit->text().trimmed();
    if (!isFiscalPeriod(past) || !isFiscalPeriod(current)) {
        dialogs().warning(QStringLiteral("회기년도를 \"YYYY-MM ~ YYYY-MM\" 형식으로 입력하십시요."));
        return;
    }
    // Without lines in the past period there is nothing to take over, so neither the question nor
    // the completion message appears.
    if (m_data.budgetLineCount(kind, past) == 0)
        return;
    const QString question =
        kind == 0 ? QStringLiteral("회기기간(") + past +
                        QStringLiteral(")의 수입예산설정값이 존재합니다. 현재 회기로 불러오겠습니까?")
                  : QStringLiteral("회기기간(") + past +
                        QStringLiteral(")의 지출예산설정값이 존재합니다. 현재 회기 설정값으로 불러오시겠습니까?");
    // Asked before anything is written; a "no" leaves the current period as it was.
    if (!dialogs().askYesNo(question))
        return;
    m_data.copyBudgetLines(kind, past, current);
    dialogs().information(kind == 0 ? QStringLiteral("수입예산 불러오기가 완료되었습니다.")
                                    : QStringLiteral("지출예산 불러오기가 완료되었습니다."));
}

// ---- page 1: offering types -----------------------------------------------------------------------

void TfrmSetEnv::loadOfferingTypes()
{
    // Fills the list in the order of m_types, so that a row number can be used as an index by
    // pickOfferingType() and deleteOfferingType().
    m_types = m_data.offeringTypes();
    m_typeList->setRowCount(int(m_types.size()));
    for (int r = 0; r < m_types.size(); ++r)
        setRow(m_typeList, r, {m_types[r].name, m_types[r].setAside ? QStringLiteral("별도관리") : QString()});
}

// Copies name and mark into the entry. A type picked this way cannot be registered again under the
// same name, since addOfferingType() refuses a name that exists.
void TfrmSetEnv::pickOfferingType(int row)
{
    if (row < 0 || row >= m_types.size())
        return;
    m_typeNameEdit->setText(m_types[row].name);
    m_setAsideCheck->setChecked(m_types[row].setAside);
}

void TfrmSetEnv::addOfferingType()
{
    // Trimmed before both checks, so a name of blanks counts as empty and trailing blanks do not
    // make a second type.
    const QString name = m_typeNameEdit->text().trimmed();
    if (name.isEmpty()) {
        dialogs().warning(QStringLiteral("헌금명을 입력하십시요."));
        return;
    }
    // The entry picks a type by its name: two rows of one name would count twice.
    if (m_data.offeringTypeExists(name)) {
        dialogs().warning(QStringLiteral("이미 등록된 헌금명입니다."));
        return;
    }
    m_data.addOfferingType(name, m_setAsideCheck->isChecked());
    // Emptied only after the type is stored; a refused name stays in the box for correction.
    m_typeNameEdit->clear();
    m_setAsideCheck->setChecked(false);
    loadOfferingTypes();
}

void TfrmSetEnv::deleteOfferingType()
{
    // Goes by the current row of the list, not by the name in the entry box.
    const int row = chosenRow(m_typeList, m_types.size());
    if (row < 0)
        return;
    if (!dialogs().askYesNo(QStringLiteral("정말 해당 항목을 삭제하시겠습니까?"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."), QStringLiteral("삭제 취소"));
        return;
    }
    m_data.deleteOfferingType(m_types[row].recId);
    loadOfferingTypes();
}

// ---- page 2: income budgets -----------------------------------------------------------------------

void TfrmSetEnv::loadBudgets()
{
    // Read again here and not taken over from the offering type page, so types added or deleted
    // there show up with their stored budgets.
    m_types = m_data.offeringTypes();
    // Marks the cell changes that follow as the program's own, so they do not set m_budgetEdited.
    m_loading = true;
    m_budgetGrid->setRowCount(int(m_types.size()));
    for (int r = 0; r < m_types.size(); ++r) {
        auto *name = new QTableWidgetItem(m_types[r].name);
        // Only the amount may be typed; the name belongs to the offering type page.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_budgetGrid->setItem(r, 0, name);
        // Written with the same glbDollarOption that budgetsFromGrid() hands to parseAmount(), so
        // an untouched cell is read back in the format it was shown in.
        auto *amount = new QTableWidgetItem(formatAmount(m_types[r].budget, glbDollarOption));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_budgetGrid->setItem(r, 1, amount);
    }
    m_loading = false;
    // The grid now equals the stored data, so closing has nothing to ask about.
    m_budgetEdited = false;
}

// Reads the amounts into a copy of m_types, pairing row and type by index. The first amount that
// cannot be parsed ends it without a result: if the second of three rows is wrong, the warning
// names that type and none of the three is saved.
std::optional<QList<OfferingTypeRow>> TfrmSetEnv::budgetsFromGrid()
{
    QList<OfferingTypeRow> types = m_types;
    for (int r = 0; r < types.size() && r < m_budgetGrid->rowCount(); ++r) {
        // A cell can lack an item altogether; it is treated like an empty one.
        const QString typed = m_budgetGrid->item(r, 1) ? m_budgetGrid->item(r, 1)->text().trimmed() : QString();
        if (typed.isEmpty()) {
            // An emptied cell means a budget of zero, not an error and not the former amount.
            types[r].budget = 0;
            continue;
        }
        const auto cents = parseAmount(typed, glbDollarOption);
        if (!cents) {
            dialogs().warning(QStringLiteral("예산금액을 확인하십시요: ") + types[r].name);
            return std::nullopt;
        }
        types[r].budget = *cents;
    }
    return types;
}

// Saves all rows or none: the amounts are parsed and the period is checked before the first write.
void TfrmSetEnv::saveIncomeBudgets()
{
    const auto types = budgetsFromGrid();
    if (!types)
        return;
    // Taken from the stored setting and not from the box on the first page, so a period typed
    // there but not saved has no effect on where the budgets go.
    const QString period = m_data.GetSettingValue(kFiscalPeriodCategory);
    if (!isFiscalPeriod(period)) {
        dialogs().warning(QStringLiteral("회기년도를 \"YYYY-MM ~ YYYY-MM\" 형식으로 입력하십시요."));
        return;
    }
    m_data.saveIncomeBudgets(period, *types);
    // Lowered only after the write has returned; if it throws, the edits still count as unsaved.
    m_budgetEdited = false;
    dialogs().information(QStringLiteral("정상적으로 수입예산이 저장되었습니다."));
    // Shows the amounts as they were stored, in the uniform format.
    loadBudgets();
}

// ---- page 3: expense account groups ---------------------------------------------------------------

void TfrmSetEnv::loadGroups()
{
    // The check box decides whether the shared groups are fetched at all, so they are missing from
    // m_groups as well as from the grid when it is off.
    m_groups = m_data.expenseGroups(m_groupSharedCheck->isChecked());
    m_groupGrid->setRowCount(int(m_groups.size()));
    for (int r = 0; r < m_groups.size(); ++r)
        setRow(m_groupGrid, r, {m_groups[r].code, m_groups[r].name, m_groups[r].remark});
}

// Gives the current row if it lies within the list behind the grid, otherwise -1. With an empty
// grid or nothing chosen Qt reports -1 itself, and the callers then return without a message.
int TfrmSetEnv::chosenRow(QTableWidget *grid, qsizetype count) const
{
    const int row = grid->currentRow();
    return row >= 0 && row < count ? row : -1;
}

// Makes a row the current one, which is what chosenRow() reads. Pages other than the two expense
// pages lead to the offering type list.
void TfrmSetEnv::selectRow(int page, int row)
{
    QTableWidget *grid = page == GroupPage ? m_groupGrid : page == AccountPage ? m_accountGrid : m_typeList;
    grid->setCurrentCell(row, 0);
}

// The list is loaded again however the dialog ended, so its result need not be looked at.
void TfrmSetEnv::addGroup()
{
    TFrmOutGroupAdd dialog(m_dm, this);
    dialog.setAddMode();
    dialog.exec();
    loadGroups();
}

void TfrmSetEnv::modifyGroup()
{
    const int row = chosenRow(m_groupGrid, m_groups.size());
    if (row < 0)
        return;
    // Tested before the dialog opens, so a shared group never reaches the modify form from here.
    if (m_groups[row].shared()) {
        dialogs().warning(QStringLiteral("공통코드는 수정할 수 없습니다."));
        return;
    }
    dialogs().information(QStringLiteral("예산 금액 변경은 예산관리(지출지부)에서 가능합니다."));
    TFrmOutGroupAdd dialog(m_dm, this);
    dialog.setModifyMode(m_groups[row]);
    dialog.exec();
    loadGroups();
}

// The tests run from the cheapest to the question: shared mark, use by accounts, then the user's
// consent. Nothing is deleted until all three have passed.
void TfrmSetEnv::deleteGroup()
{
    const int row = chosenRow(m_groupGrid, m_groups.size());
    if (row < 0)
        return;
    if (m_groups[row].shared()) {
        dialogs().warning(QStringLiteral("공통코드는 삭제할 수 없습니다."));
        return;
    }
    // Its items would be left without a group in every list and report.
    if (m_data.groupInUse(m_groups[row].name)) {
        dialogs().warning(QStringLiteral("지출계정[목]이 등록된 그룹은 삭제할 수 없습니다."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        dialogs().warning(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    // The use was looked up by group name, but the row is deleted by its record ID.
    m_data.deleteGroup(m_groups[row].recId);
    dialogs().information(QStringLiteral("삭제되었습니다."));
    loadGroups();
}

// ---- page 4: expense account items ----------------------------------------------------------------

void TfrmSetEnv::loadAccounts()
{
    // Brings the rows back in the order of the query; a sorting chosen by a header click is gone
    // after each load.
    m_accounts = m_data.expenseAccounts(m_accountSharedCheck->isChecked());
    m_accountGrid->setRowCount(int(m_accounts.size()));
    for (int r = 0; r < m_accounts.size(); ++r) {
        const ExpenseAccountRow &a = m_accounts[r];
        // The code has to stay in column 0, because modifyAccount() and deleteAccount() read it
        // from there and the header click sorts by it.
        setRow(m_accountGrid, r,
               {a.alias, a.groupName, a.name, inoutTypeText(a.inouttype), acctText(a.acct), reftypeText(a.reftype)});
    }
}

void TfrmSetEnv::addAccount()
{
    TFrmInoutAccountEdit dialog(m_dm, this);
    dialog.setAddMode();
    dialog.exec();
    loadAccounts();
}

void TfrmSetEnv::modifyAccount()
{
    // The row count still bounds a sorted grid, but the row may not be used as an index into
    // m_accounts.
    const int row = chosenRow(m_accountGrid, m_accounts.size());
    if (row < 0)
        return;
    // The grid may be ordered by group: the row's code names the account.
    const auto account = m_data.account(m_accountGrid->item(row, 0)->text());
    // The code may no longer be found, for instance after the account was deleted elsewhere; then
    // there is nothing to edit.
    if (!account)
        return;
    TFrmInoutAccountEdit dialog(m_dm, this);
    dialog.setModifyMode(*account);
    dialog.exec();
    loadAccounts();
}

void TfrmSetEnv::deleteAccount()
{
    const int row = chosenRow(m_accountGrid, m_accounts.size());
    if (row < 0)
        return;
    // Read once, so the lookup, the test for vouchers and the deletion all concern the same
    // account even though the question comes in between.
    const QString alias = m_accountGrid->item(row, 0)->text();
    const auto account = m_data.account(alias);
    // A code that is no longer found is refused in the same way as a shared account; this also
    // keeps the pointer test ahead of the call to shared().
    if (!account || account->shared()) {
        dialogs().warning(QStringLiteral("공통코드는 삭제할 수 없습니다."));
        return;
    }
    // Its vouchers would lose their account name in every list and report.
    if (m_data.accountInUse(alias)) {
        dialogs().warning(QStringLiteral("지출내역이 있는 계정은 삭제할 수 없습니다."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        dialogs().warning(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    m_data.deleteAccount(alias);
    loadAccounts();
}

// Stores the choice and carries it to both expense pages, whichever of the two boxes was clicked.
void TfrmSetEnv::setIncludeShared(bool include)
{
    WriteIniValue(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), iniCheckState(include));
    // Read back from the settings, so the program goes on with what a later start will find; a
    // missing entry counts as "TRUE".
    glbIncludeSharedAccounts =
        readIniBool(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), QStringLiteral("TRUE"));
    // Both boxes are set before the lists are loaded, since each load reads its own box.
    m_groupSharedCheck->setChecked(glbIncludeSharedAccounts);
    m_accountSharedCheck->setChecked(glbIncludeSharedAccounts);
    loadGroups();
    loadAccounts();
}

// Exports the group grid for the group page and the account grid for any other page number.
void TfrmSetEnv::exportGrid(int page)
{
    QTableWidget *grid = page == GroupPage ? m_groupGrid : m_accountGrid;
    const QString title = page == GroupPage ? QStringLiteral("지출계정[항](그룹)") : QStringLiteral("지출계정[목]");
    // An empty result is taken as no export, and the completion message is left out.
    if (!DBGridToExcel2(grid, title).isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

// Asks only when an amount was typed since the last load or save. The guard keeps an error in
// saving from escaping into the close handling of Qt.
void TfrmSetEnv::offerToSaveBudgetEdits()
{
    if (m_budgetEdited &&
        dialogs().askYesNo(QStringLiteral("수정된 정보가 적용되지 않았습니다. 데이터베이스에 적용하겠습니까?")))
        withProgramErrorMessage([this] { saveIncomeBudgets(); });
    // Cleared whatever the answer. QDialog::closeEvent() calls reject() for a visible dialog, so
    // closing by the window button passes here twice and would otherwise ask twice.
    m_budgetEdited = false;
}

// Reached through the close buttons and the window frame; the question comes before the base class
// hides the dialog.
void TfrmSetEnv::closeEvent(QCloseEvent *event)
{
    offerToSaveBudgetEdits();
    QDialog::closeEvent(event);
}

void TfrmSetEnv::reject()
{
    // Esc closes the screen too: typed budgets are offered for saving first, as on "닫기".
    offerToSaveBudgetEdits();
    QDialog::reject();
}

} // namespace orvela::finance
