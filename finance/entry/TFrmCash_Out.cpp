/*
 * Lets the user enter, change and delete expense vouchers, with the history of the current account
 * below the entry boxes and the vouchers of the record date beside them. Queries fill m_dayRows
 * and m_historyRows, and each grid shows its list in the same order, so a clicked row number is
 * also the list index. m_selectedKey holds the key of the opened voucher, 0 for none, and modify
 * and delete act on that key. setEditing switches between saving a new voucher and modifying an
 * opened one. m_resetting is raised while code sets the record date, so that only the user's own
 * change starts a new entry.
 */
#include "TFrmCash_Out.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceSql.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "TFrmSelectAccount.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// The code list category that FormShow reads the departments from.
constexpr int kDepartmentCategory = 10;

// Column 0 is narrow because it carries the voucher's key, so callers pass an empty first header.
// Cells cannot be edited in place: a voucher changes only through the entry boxes.
QTableWidget *voucherGrid(const QString &name, const QStringList &headers, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setColumnWidth(0, 30);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The text is fixed under the dollar option in force at this moment, so a grid has to be filled
// again after the option changes. The grid that receives the item owns it.
QTableWidgetItem *amountItem(Cents cents)
{
    auto *item = new QTableWidgetItem(formatAmount(cents, glbDollarOption));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent. Nothing is queried here;
// the dates, departments and lists are filled by FormShow when the window is shown.
TFrmCash_Out::TFrmCash_Out(TDM &dm, QWidget *parent) : QWidget(parent, Qt::Window), m_dm(dm), m_data(dm)
{
    buildLayout();
}

// Both panels must stand before the record date changes for the first time: its signal is
// connected in the entry panel, but the handler ends in loadDayList, which uses the grid, totals
// and sort buttons of the day panel.
void TFrmCash_Out::buildLayout()
{
    setObjectName(QStringLiteral("FrmCash_Out"));
    setWindowTitle(QStringLiteral("재정-지출"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildEntryPanel(), 1);
    layout->addWidget(buildDayPanel(), 1);
    resize(1280, 760);
}

// Each box below the voucher number has a check box as its row label, and resetEntry clears just
// the boxes whose check is set. The signals are connected at the end, once all the widgets they
// touch in this panel exist.
QWidget *TFrmCash_Out::buildEntryPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    auto *entry = new QGroupBox(panel);
    entry->setToolTip(QStringLiteral("각 항목의 체크박스를 체크하시면 저장 후 선택된 항목의 값만 초기화합니다"));
    auto *form = new QFormLayout(entry);
    const auto edit = [&](const QString &name, bool readOnly = false) {
        auto *box = new QLineEdit(entry);
        box->setObjectName(name);
        box->setReadOnly(readOnly);
        return box;
    };
    // Copies the group box's tool tip, which therefore has to be set before the first call.
    const auto resetBox = [&](const QString &caption, bool checked) {
        auto *box = new QCheckBox(caption, entry);
        box->setChecked(checked);
        box->setToolTip(entry->toolTip());
        return box;
    };
    const auto date = [&](const QString &name) {
        auto *picker = new QDateEdit(entry);
        picker->setObjectName(name);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return picker;
    };
    m_numberEdit = edit(QStringLiteral("Edit1"), true);
    m_numberEdit->setPlaceholderText(QStringLiteral("2004-08-12-00001"));
    m_recordDateEdit = date(QStringLiteral("DateTimePicker1"));
    m_departmentCombo = new QComboBox(entry);
    m_departmentCombo->setObjectName(QStringLiteral("ComboBox1"));
    // A department outside the list may be typed. NoInsert keeps Enter from adding such a text to
    // the list.
    m_departmentCombo->setEditable(true);
    m_departmentCombo->setInsertPolicy(QComboBox::NoInsert);
    m_departmentCombo->lineEdit()->setPlaceholderText(QStringLiteral("지출부서설정"));
    m_accountCodeEdit = edit(QStringLiteral("Edit2"));
    auto *search = new QPushButton(QStringLiteral("검색"), entry);
    search->setObjectName(QStringLiteral("SearchAccountButton"));
    search->setAutoDefault(false);
    // The names are read-only and filled by lookUpAccount, so saveVoucher and modifyVoucher can
    // refuse an entry whose account was not found by checking that they are not empty.
    m_groupNameEdit = edit(QStringLiteral("Edit3"), true);
    m_itemNameEdit = edit(QStringLiteral("Edit4"), true);
    m_expenseDateEdit = date(QStringLiteral("DateTimePicker2"));
    m_debitEdit = edit(QStringLiteral("Edit5"));
    m_debitEdit->setAlignment(Qt::AlignRight);
    m_creditEdit = edit(QStringLiteral("Edit6"));
    m_creditEdit->setAlignment(Qt::AlignRight);
    // The credit box only mirrors the debit box. The stored amount is read from the debit box
    // alone.
    m_creditEdit->setEnabled(false);
    m_memoEdit = edit(QStringLiteral("Edit7"));

    // By default the dates, department and account stay for the next voucher, while the amounts
    // and the memo are cleared, which suits a run of vouchers on one account.
    m_resetRecordDate = resetBox(QStringLiteral("기록일자"), false);
    m_resetDepartment = resetBox(QStringLiteral("지출부서"), false);
    m_resetAccount = resetBox(QStringLiteral("지출계정코드"), false);
    m_resetNames = resetBox(QStringLiteral("지출계정"), false);
    m_resetExpenseDate = resetBox(QStringLiteral("지출일자"), false);
    m_resetDebit = resetBox(QStringLiteral("지출금액(차변)"), true);
    m_resetCredit = resetBox(QStringLiteral("지출금액(대변)"), true);
    m_resetMemo = resetBox(QStringLiteral("적요"), true);

    const auto row = [&](QWidget *label, std::initializer_list<QWidget *> fields) {
        auto *line = new QHBoxLayout;
        for (QWidget *field : fields)
            line->addWidget(field, 1);
        form->addRow(label, line);
    };
    form->addRow(QStringLiteral("전표번호"), m_numberEdit);
    row(m_resetRecordDate, {m_recordDateEdit});
    row(m_resetDepartment, {m_departmentCombo});
    row(m_resetAccount, {m_accountCodeEdit, search});
    row(m_resetNames, {m_groupNameEdit, m_itemNameEdit});
    row(m_resetExpenseDate, {m_expenseDateEdit});
    row(m_resetDebit, {m_debitEdit});
    row(m_resetCredit, {m_creditEdit});
    row(m_resetMemo, {m_memoEdit});

    auto *newEntry = new QPushButton(QStringLiteral("새로시작"), entry);
    newEntry->setObjectName(QStringLiteral("NewEntryButton"));
    m_saveButton = new QPushButton(QStringLiteral("저장"), entry);
    m_saveButton->setObjectName(QStringLiteral("SaveButton"));
    m_modifyButton = new QPushButton(QStringLiteral("수 정"), entry);
    m_modifyButton->setObjectName(QStringLiteral("ModifyButton"));
    m_modifyButton->setToolTip(QStringLiteral("입력값을 수정합니다."));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {newEntry, m_saveButton, m_modifyButton}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    form->addRow(QString(), buttons);

    auto *historyTitle = new QLabel(QStringLiteral("해당 계정 지출 내역"), panel);
    historyTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_historyGrid =
        voucherGrid(QStringLiteral("HistoryGrid"),
                    {QString(), QStringLiteral("전표번호"), QStringLiteral("기록일자"), QStringLiteral("지출일자"),
                     QStringLiteral("기록부서"), QStringLiteral("금액"), QStringLiteral("적          요")},
                    panel);
    m_historyGrid->setColumnWidth(1, 130);
    layout->addWidget(entry);
    layout->addWidget(historyTitle);
    layout->addWidget(m_historyGrid, 1);

    // Qt does not support exceptions that leave a slot, and these handlers run queries that can
    // throw, so each call goes through withProgramErrorMessage. The returned lambda takes no
    // arguments, which lets it serve clicked(bool) and dateChanged(QDate) alike.
    const auto guarded = [this](void (TFrmCash_Out::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(search, &QPushButton::clicked, this, guarded(&TFrmCash_Out::lookUpAccount));
    connect(newEntry, &QPushButton::clicked, this, guarded(&TFrmCash_Out::resetEntry));
    connect(m_saveButton, &QPushButton::clicked, this, guarded(&TFrmCash_Out::saveVoucher));
    connect(m_modifyButton, &QPushButton::clicked, this, guarded(&TFrmCash_Out::modifyVoucher));
    connect(m_recordDateEdit, &QDateEdit::dateChanged, this, guarded(&TFrmCash_Out::recordDateChanged));
    connect(m_historyGrid, &QTableWidget::cellClicked, this,
            [this](int r, int) { withProgramErrorMessage([this, r] { loadHistoryVoucher(r); }); });
    // eventFilter compares the watched object with these same boxes. A box added here also needs a
    // branch there, or its Enter key is swallowed without effect.
    for (QWidget *w : std::initializer_list<QWidget *>{m_accountCodeEdit, m_groupNameEdit, m_itemNameEdit,
                                                       m_expenseDateEdit, m_debitEdit, m_memoEdit, m_departmentCombo})
        w->installEventFilter(this);
    return panel;
}

// Holds the vouchers of the record date, their sort order, count and total, and the delete, export
// and close buttons. The list follows the date box of the entry panel and has no date of its own.
QWidget *TFrmCash_Out::buildDayPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    auto *title = new QLabel(QStringLiteral("금 일 지 출 내 역"), panel);
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    auto *orderBox = new QGroupBox(QStringLiteral("정렬방식"), panel);
    orderBox->setObjectName(QStringLiteral("RadioGroup1"));
    m_orderChoice = new QButtonGroup(orderBox);
    auto *orderLayout = new QHBoxLayout(orderBox);
    // The position of each caption becomes its button id, which dayOrder casts to VoucherOrder.
    // Captions and enum values must therefore keep the same order.
    const QStringList orders = {QStringLiteral("전표번호"), QStringLiteral("지출일자"), QStringLiteral("지출계정"),
                                QStringLiteral("지출금액")};
    for (int i = 0; i < orders.size(); ++i) {
        auto *radio = new QRadioButton(orders[i], orderBox);
        m_orderChoice->addButton(radio, i);
        orderLayout->addWidget(radio);
    }
    // Checking the button from code does not emit idClicked, so no list is loaded while the window
    // is being built.
    m_orderChoice->button(0)->setChecked(true);
    m_dayGrid = voucherGrid(QStringLiteral("DayGrid"),
                            {QString(), QStringLiteral("전 표 번 호"), QStringLiteral("지 출 일 자"),
                             QStringLiteral("지 출 계 정"), QStringLiteral("금  액"), QStringLiteral("적          요")},
                            panel);
    m_dayGrid->setColumnWidth(1, 130);
    auto *remove = new QPushButton(QStringLiteral("삭제"), panel);
    remove->setObjectName(QStringLiteral("DeleteButton"));
    m_dayTotalEdit = new QLineEdit(panel);
    m_dayTotalEdit->setObjectName(QStringLiteral("DayTotal"));
    m_dayTotalEdit->setReadOnly(true);
    m_dayTotalEdit->setAlignment(Qt::AlignRight);
    m_unitLabel = new QLabel(QStringLiteral("원"), panel);
    m_dayCountEdit = new QLineEdit(panel);
    m_dayCountEdit->setObjectName(QStringLiteral("DayCount"));
    m_dayCountEdit->setReadOnly(true);
    m_dayCountEdit->setAlignment(Qt::AlignRight);
    m_dayCountEdit->setMaximumWidth(60);
    auto *totals = new QHBoxLayout;
    totals->addWidget(remove);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("금일지출합계"), panel));
    totals->addWidget(m_dayTotalEdit);
    totals->addWidget(m_unitLabel);
    totals->addWidget(new QLabel(QStringLiteral("기록건수"), panel));
    totals->addWidget(m_dayCountEdit);
    totals->addWidget(new QLabel(QStringLiteral("건"), panel));
    auto *accountExport = new QPushButton(QStringLiteral("해당계정"), panel);
    auto *dayExport = new QPushButton(QStringLiteral("금일지출"), panel);
    auto *close = new QPushButton(QStringLiteral("닫기"), panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {remove, accountExport, dayExport, close})
        b->setAutoDefault(false);
    buttons->addWidget(accountExport);
    buttons->addWidget(dayExport);
    buttons->addWidget(close);
    layout->addWidget(title);
    layout->addWidget(orderBox);
    layout->addWidget(m_dayGrid, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    const auto guarded = [this](void (TFrmCash_Out::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(remove, &QPushButton::clicked, this, guarded(&TFrmCash_Out::deleteVoucher));
    connect(accountExport, &QPushButton::clicked, this, guarded(&TFrmCash_Out::exportHistory));
    connect(dayExport, &QPushButton::clicked, this, guarded(&TFrmCash_Out::exportDayList));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The rows move when the order changes, so the opened voucher is let go first. With the key at
    // 0, modify and delete ask for a new selection instead of acting on the earlier one.
    connect(m_orderChoice, &QButtonGroup::idClicked, this, [this] {
        withProgramErrorMessage([this] {
            m_selectedKey = 0;
            loadDayList();
        });
    });
    // cellClicked comes from the mouse only, so the row that showDayList makes current is not
    // opened as a voucher.
    connect(m_dayGrid, &QTableWidget::cellClicked, this,
            [this](int r, int) { withProgramErrorMessage([this, r] { loadDayVoucher(r); }); });
    return panel;
}

// A spontaneous show event comes from the window system, for example when a minimized window is
// restored. Running FormShow then would throw away a half-typed entry.
void TFrmCash_Out::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        withProgramErrorMessage([this] { FormShow(); });
}

// Puts both dates on today and reads the departments anew at each show. resetEntry comes last
// because the voucher number and the day list depend on the record date set here.
void TFrmCash_Out::FormShow()
{
    // Without the flag, setDate would run recordDateChanged, which resets the entry and compares
    // the new record date with an expense date not yet set.
    m_resetting = true;
    m_recordDateEdit->setDate(QDate::currentDate());
    m_expenseDateEdit->setDate(QDate::currentDate());
    m_resetting = false;
    m_departmentCombo->clear();
    m_departmentCombo->addItems(m_dm.codeListValues(kDepartmentCategory));
    // Adding items to an empty combo box selects the first one. Index -1 leaves the box empty, so
    // no department is stored that the user did not pick.
    m_departmentCombo->setCurrentIndex(-1);
    m_unitLabel->setText(glbDollarOption ? QStringLiteral("$") : QStringLiteral("원"));
    resetEntry();
}

// checkedId is -1 when no button is checked. That falls back to 0, the order by voucher number.
VoucherOrder TFrmCash_Out::dayOrder() const
{
    return VoucherOrder(m_orderChoice->checkedId() < 0 ? 0 : m_orderChoice->checkedId());
}

// Starts a new voucher: drops the opened one, shows the next number, reloads the day and clears
// the checked boxes. Save and modify call it after writing, so whatever they still need from the
// boxes must be copied beforehand.
void TFrmCash_Out::resetEntry()
{
    m_selectedKey = 0;
    // This number is a preview. saveVoucher asks for the next one again when it writes.
    m_numberEdit->setText(m_data.nextVoucherNumber(m_recordDateEdit->date()));
    setEditing(false);
    loadDayList();
    // recordDateChanged calls resetEntry, so an unguarded setDate would enter this method again
    // from inside itself.
    m_resetting = true;
    if (m_resetRecordDate->isChecked())
        m_recordDateEdit->setDate(QDate::currentDate());
    m_resetting = false;
    if (m_resetAccount->isChecked())
        m_accountCodeEdit->clear();
    if (m_resetNames->isChecked()) {
        m_groupNameEdit->clear();
        m_itemNameEdit->clear();
    }
    if (m_resetExpenseDate->isChecked())
        m_expenseDateEdit->setDate(QDate::currentDate());
    if (m_resetDebit->isChecked())
        m_debitEdit->clear();
    if (m_resetCredit->isChecked())
        m_creditEdit->clear();
    if (m_resetDepartment->isChecked()) {
        m_departmentCombo->clear();
        m_departmentCombo->setEditText(QString());
    }
    if (m_resetMemo->isChecked())
        m_memoEdit->clear();
    m_accountCodeEdit->setFocus();
}

// The number and both dates are locked for an opened voucher because modifyVoucher does not pass
// them on. Locking the record date also keeps a date change from resetting the entry in the middle
// of an edit. Exactly one of save and modify is enabled after this call.
void TFrmCash_Out::setEditing(bool editing)
{
    m_numberEdit->setEnabled(!editing);
    m_recordDateEdit->setEnabled(!editing);
    m_expenseDateEdit->setEnabled(!editing);
    m_saveButton->setEnabled(!editing);
    m_modifyButton->setEnabled(editing);
}

// Reads the day and adds up its total from the same rows, so list, count and total agree. It
// leaves the entry boxes alone, which is why a change of order or a deletion can call it without
// losing typed values.
void TFrmCash_Out::loadDayList()
{
    m_dayRows = m_data.dayVouchers(m_recordDateEdit->date(), dayOrder());
    // The total is the day's own, also when the day has none.
    m_dayTotal = 0;
    for (const VoucherRow &row : std::as_const(m_dayRows))
        m_dayTotal += row.amount;
    showDayList();
}

// Grid row r must show m_dayRows[r], since loadDayVoucher uses the row number as index. Sorting
// therefore goes through a new query and not through the grid.
void TFrmCash_Out::showDayList()
{
    m_dayGrid->setRowCount(int(m_dayRows.size()));
    for (int r = 0; r < m_dayRows.size(); ++r) {
        const VoucherRow &v = m_dayRows[r];
        m_dayGrid->setItem(r, 0, new QTableWidgetItem(QString::number(v.pkid)));
        m_dayGrid->setItem(r, 1, new QTableWidgetItem(v.transactid));
        m_dayGrid->setItem(r, 2, new QTableWidgetItem(isoDate(v.inoutdate)));
        // The 1 asks for the item name. A lookup that finds its code also overwrites the global
        // glbAccountInOutType, so filling the grid changes that value.
        m_dayGrid->setItem(r, 3, new QTableWidgetItem(GetNamebyOutCode(v.account, 1)));
        m_dayGrid->setItem(r, 4, amountItem(v.amount));
        m_dayGrid->setItem(r, 5, new QTableWidgetItem(v.memo));
    }
    // The last row is highlighted but not opened: m_selectedKey stays as it is.
    if (!m_dayRows.isEmpty())
        m_dayGrid->setCurrentCell(int(m_dayRows.size()) - 1, 1);
    m_dayCountEdit->setText(QString::number(m_dayRows.size()));
    m_dayTotalEdit->setText(formatAmountBox(m_dayTotal, glbDollarOption));
}

void TFrmCash_Out::loadHistory()
{
    loadHistoryOf(m_accountCodeEdit->text());
}

// Takes the account as an argument because resetEntry may have emptied the code box by the time a
// save or a change shows its history. Rows and list keep the same order for loadHistoryVoucher.
void TFrmCash_Out::loadHistoryOf(const QString &account)
{
    m_historyRows = m_data.accountHistory(account);
    m_historyGrid->setRowCount(int(m_historyRows.size()));
    for (int r = 0; r < m_historyRows.size(); ++r) {
        const VoucherRow &v = m_historyRows[r];
        m_historyGrid->setItem(r, 0, new QTableWidgetItem(QString::number(v.pkid)));
        m_historyGrid->setItem(r, 1, new QTableWidgetItem(v.transactid));
        m_historyGrid->setItem(r, 2, new QTableWidgetItem(isoDate(v.transactdate)));
        m_historyGrid->setItem(r, 3, new QTableWidgetItem(isoDate(v.inoutdate)));
        m_historyGrid->setItem(r, 4, new QTableWidgetItem(v.department));
        m_historyGrid->setItem(r, 5, amountItem(v.amount));
        m_historyGrid->setItem(r, 6, new QTableWidgetItem(v.memo));
    }
}

// Created at the first lookup and owned by this window. The same dialog is used again, so it still
// holds the previous search until a new one is run; lookUpAccount searches before it reads found()
// or opens it.
TFrmSelectAccount &TFrmCash_Out::selectAccount()
{
    if (!m_selectAccount)
        m_selectAccount = new TFrmSelectAccount(m_dm, this);
    return *m_selectAccount;
}

// With a code typed, the names are filled from the search without opening the dialog. With the box
// empty, the dialog opens so the user can choose. Either way the history is then reloaded for the
// code in the box, and the focus moves to the amount.
void TFrmCash_Out::lookUpAccount()
{
    TFrmSelectAccount &pick = selectAccount();
    const QString code = m_accountCodeEdit->text().trimmed();
    if (!code.isEmpty()) {
        pick.GetAccountbyCode(code);
        // A code typed whole names its account even when longer codes contain it.
        std::optional<ExpenseAccountRow> match;
        // With 1101 typed and both 11011 and 1101 found, the loop passes the first and stops at
        // the second.
        for (const ExpenseAccountRow &row : pick.found()) {
            if (row.alias == code) {
                match = row;
                break;
            }
        }
        // Several finds without an exact one are ambiguous. The match stays empty and both names
        // are cleared, which blocks saving until the code is settled.
        if (!match && pick.found().size() == 1)
            match = pick.found().first();
        m_groupNameEdit->setText(match ? match->groupName : QString());
        m_itemNameEdit->setText(match ? match->name : QString());
    } else {
        pick.GetAccountbyName(QString());
        // Cancelling, or accepting with nothing chosen, leaves the boxes as they were.
        if (pick.exec() == QDialog::Accepted && pick.chosen()) {
            m_accountCodeEdit->setText(pick.chosen()->alias);
            m_groupNameEdit->setText(pick.chosen()->groupName);
            m_itemNameEdit->setText(pick.chosen()->name);
        }
    }
    m_debitEdit->setFocus();
    loadHistory();
}

// True, after a warning, when the expense date lies after the record date. Equal dates pass: an
// expense of March 6 recorded on March 6 is accepted, one of March 7 is not. saveVoucher stops on
// true, while recordDateChanged only wants the warning shown.
bool TFrmCash_Out::expenseDateAfterRecordDate()
{
    if (m_expenseDateEdit->date() <= m_recordDateEdit->date())
        return false;
    dialogs().warning(QStringLiteral("기록일자가 지출일자보다 이전입니다. 확인 바랍니다."));
    return true;
}

// Gives no value for text that does not parse and for zero or negative amounts. The warning is
// shown and the focus set here, so callers just return.
std::optional<Cents> TFrmCash_Out::typedAmount()
{
    const auto cents = parseAmount(m_debitEdit->text(), glbDollarOption);
    if (!cents || *cents <= 0) {
        dialogs().warning(QStringLiteral("지출금액을 확인하시기 바랍니다."));
        m_debitEdit->setFocus();
        return std::nullopt;
    }
    return cents;
}

// All checks run before anything is written, and each failed one leaves the entry as typed for
// correction. The filled names stand for a successful account lookup.
void TFrmCash_Out::saveVoucher()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (expenseDateAfterRecordDate())
        return;
    if (m_accountCodeEdit->text().trimmed().isEmpty() || m_groupNameEdit->text().isEmpty() ||
        m_itemNameEdit->text().isEmpty()) {
        dialogs().warning(QStringLiteral("계정코드를 확인하시기 바랍니다. 계적코드 입력 후 ENTER를 치십시요."));
        return;
    }
    const auto amount = typedAmount();
    if (!amount)
        return;
    VoucherRow row;
    // Asked for again instead of read from the number box, which shows what was next when the
    // entry was last reset. Other vouchers may have been saved since.
    row.transactid = m_data.nextVoucherNumber(m_recordDateEdit->date());
    row.transactdate = m_recordDateEdit->date();
    row.inoutdate = m_expenseDateEdit->date();
    row.account = m_accountCodeEdit->text();
    row.amount = *amount;
    row.department = m_departmentCombo->currentText();
    row.memo = m_memoEdit->text();
    m_numberEdit->setText(m_data.insertVoucher(row));
    resetEntry();
    // The account's history shows the voucher just saved, whether or not the code box was cleared.
    loadHistoryOf(row.account);
}

// A click opens the voucher from the list already in memory, without reading it again. The range
// check guards the index into that list.
void TFrmCash_Out::loadDayVoucher(int row)
{
    if (row >= 0 && row < m_dayRows.size())
        loadVoucher(m_dayRows[row]);
}

void TFrmCash_Out::loadHistoryVoucher(int row)
{
    if (row >= 0 && row < m_historyRows.size())
        loadVoucher(m_historyRows[row]);
}

// Fills the entry from a voucher and locks what may not change. The parameter refers to an element
// of m_dayRows or m_historyRows, so neither list may be replaced while it is still needed.
void TFrmCash_Out::loadVoucher(const VoucherRow &voucher)
{
    m_selectedKey = voucher.pkid;
    m_numberEdit->setText(voucher.transactid);
    // An unguarded date change would run resetEntry, which clears m_selectedKey and replaces
    // m_dayRows, the list that a voucher opened from the day grid lives in.
    m_resetting = true;
    m_recordDateEdit->setDate(voucher.transactdate);
    m_resetting = false;
    m_expenseDateEdit->setDate(voucher.inoutdate);
    m_accountCodeEdit->setText(voucher.account);
    m_debitEdit->setText(formatAmount(voucher.amount, glbDollarOption));
    m_creditEdit->setText(m_debitEdit->text());
    // The stored department may be missing from the list, so it is set as text and not by index.
    m_departmentCombo->setEditText(voucher.department);
    m_memoEdit->setText(voucher.memo);
    setEditing(true);
    // Must stay last. It reloads m_historyRows, and a voucher opened from the history grid refers
    // into that list.
    lookUpAccount();
}

// Writes the opened voucher back under its key after the user confirms. The dates are not compared
// as in saveVoucher, because setEditing has locked them.
void TFrmCash_Out::modifyVoucher()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (m_selectedKey == 0) {
        dialogs().warning(QStringLiteral("수정 대상 지출내역을 선택하십시요."));
        return;
    }
    if (m_groupNameEdit->text().isEmpty() || m_itemNameEdit->text().isEmpty()) {
        dialogs().warning(QStringLiteral("계정코드를 확인하시기 바랍니다. 계적코드 입력 후 ENTER를 치십시요."));
        return;
    }
    const auto amount = typedAmount();
    if (!amount)
        return;
    if (!dialogs().askYesNo(QStringLiteral("해당 내역을 수정합니다. 수정하시겠습니까?"))) {
        dialogs().information(QStringLiteral("수정이 취소되었습니다."));
        return;
    }
    // Number and dates are left unset in this row: only account, amount, department and memo are
    // handed over to be changed.
    VoucherRow row;
    row.pkid = m_selectedKey;
    row.account = m_accountCodeEdit->text();
    row.amount = *amount;
    row.department = m_departmentCombo->currentText();
    row.memo = m_memoEdit->text();
    if (!m_data.updateVoucher(row)) {
        // Deleted meanwhile (here or by another program): nothing was changed.
        dialogs().warning(QStringLiteral("수정 대상 지출내역을 선택하십시요."));
        resetEntry();
        return;
    }
    dialogs().information(QStringLiteral("수정이 완료되었습니다."));
    resetEntry();
    // The account's history shows the voucher as it now stands.
    loadHistoryOf(row.account);
}

// Deletes the voucher opened by a click, not the highlighted row. After a reload the last row is
// highlighted while m_selectedKey may be 0, and the user is then asked to select one.
void TFrmCash_Out::deleteVoucher()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (m_selectedKey == 0) {
        dialogs().warning(QStringLiteral("삭제할 지출내역을 선택하십시요."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("해당 내역을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    m_data.deleteVoucher(m_selectedKey);
    // The deleted voucher can no longer be modified.
    m_selectedKey = 0;
    // The typed values stay on screen. The save button comes back with the next resetEntry.
    m_modifyButton->setEnabled(false);
    loadDayList();
}

// A record date changed by the user starts a new entry for that day. The date check follows the
// reset because resetEntry may itself move the expense date to today. It only warns; the new date
// stands.
void TFrmCash_Out::recordDateChanged()
{
    if (m_resetting)
        return;
    resetEntry();
    expenseDateAfterRecordDate();
}

// An empty result from the export shows no completion message. The title carries the record date,
// and the rows are those now in the grid.
void TFrmCash_Out::exportDayList()
{
    if (!DBGridToExcel2(m_dayGrid, QStringLiteral("금일지출 ") + isoDate(m_recordDateEdit->date())).isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

// Exports the history grid as it stands, with the text of the code box in the title.
void TFrmCash_Out::exportHistory()
{
    if (!DBGridToExcel2(m_historyGrid, QStringLiteral("해당계정 ") + m_accountCodeEdit->text().trimmed()).isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

// Makes Enter walk through the entry: department, account code, amount, memo, save button. The
// step from account to amount is made by lookUpAccount, and the expense date also leads to the
// amount. Other keys and events go on to the base class.
bool TFrmCash_Out::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The cast is valid only because the event type was checked above. Key_Enter is the key on the
    // number pad.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    withProgramErrorMessage([this, watched] {
        if (watched == m_accountCodeEdit || watched == m_groupNameEdit || watched == m_itemNameEdit)
            lookUpAccount();
        else if (watched == m_expenseDateEdit)
            m_debitEdit->setFocus();
        else if (watched == m_debitEdit) {
            // A readable amount is rewritten in its grouped form, so 12345 won becomes 12,345.
            // Unreadable text stays as typed and is caught by typedAmount on saving.
            if (const auto cents = parseAmount(m_debitEdit->text(), glbDollarOption))
                m_debitEdit->setText(formatAmount(*cents, glbDollarOption));
            m_creditEdit->setText(m_debitEdit->text());
            m_memoEdit->setFocus();
        } else if (watched == m_memoEdit)
            m_saveButton->setFocus();
        else if (watched == m_departmentCombo)
            m_accountCodeEdit->setFocus();
    });
    // Enter ends here for the watched boxes, so none of them handles the key a second time.
    return true;
}

} // namespace orvela::finance
