/*
 * Shows the expense budget lines of the fiscal period beside what was spent on each account
 * between the two pickers, and lets the user add, change, delete, export and preview them.
 * fillGrid() is the centre: it reloads m_lines and m_unbudgeted, draws them one after the other
 * and adds a total row, so a grid row number leads straight back to its entry. The three editing
 * handlers first ask refuseReadOnly() and refill the grid once they have run. showLineVouchers()
 * opens the vouchers behind a row, and preview() builds a report from the same lines.
 */
#include "TFrmSetBudget.h"

#include "Dialogs.h"
#include "FinancePreview.h"
#include "FinancePrints.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "Report.h"
#include "ReportGrid.h"
#include "TFrmAddBudget.h"
#include "TFrmOutList.h"
#include "VoucherData.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{
// These are the grid's column numbers, so their order has to match the header texts given to
// makeReportGrid() in buildLayout().
enum Column { Code, Group, Item, Term, Budget, Spent, Ratio, Difference };

QLineEdit *totalBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(130);
    return box;
}
} // namespace

// m_dm is kept beside m_data because the add dialog and VoucherData are built from it later. The
// pickers start on today, as FormShow() does not set them without a fiscal period.
TFrmSetBudget::TFrmSetBudget(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_data(dm)
{
    buildLayout();
    m_fromPicker->setDate(QDate::currentDate());
    m_toPicker->setDate(QDate::currentDate());
}

void TFrmSetBudget::buildLayout()
{
    setObjectName(QStringLiteral("FrmSetBudget"));
    setWindowTitle(QStringLiteral("예산관리(지출지부)"));
    auto *layout = new QVBoxLayout(this);
    m_title = makeScreenTitle(QStringLiteral("예산관리(지출지부)"), this);
    layout->addWidget(m_title);
    auto *search = new QHBoxLayout;
    m_fromPicker = makePeriodPicker(QStringLiteral("DateTimePicker1"), this);
    m_toPicker = makePeriodPicker(QStringLiteral("DateTimePicker2"), this);
    auto *searchButton = new QPushButton(QStringLiteral("검색"), this);
    searchButton->setObjectName(QStringLiteral("BitBtn5"));
    auto *previewButton = new QPushButton(QStringLiteral("미리보기"), this);
    previewButton->setObjectName(QStringLiteral("BitBtn6"));
    search->addWidget(new QLabel(QStringLiteral("검색기간:"), this));
    search->addWidget(m_fromPicker);
    search->addWidget(new QLabel(QStringLiteral("~"), this));
    search->addWidget(m_toPicker);
    search->addWidget(searchButton);
    search->addStretch();
    search->addWidget(previewButton);
    layout->addLayout(search);
    m_grid = makeReportGrid(QStringLiteral("StringGrid1"),
                            {QStringLiteral("예산코드"), QStringLiteral("항"), QStringLiteral("목"),
                             QStringLiteral("회기기간"), QStringLiteral("예산금액"), QStringLiteral("현 지출금액"),
                             QStringLiteral("비율(현지출/예산)"), QStringLiteral("차액(예산 - 지출)")},
                            this);
    layout->addWidget(m_grid, 1);
    auto *totals = new QHBoxLayout;
    m_budgetTotalEdit = totalBox(QStringLiteral("Edit1"), this);
    m_spentTotalEdit = totalBox(QStringLiteral("Edit2"), this);
    m_ratioLabel = new QLabel(QStringLiteral("%"), this);
    m_ratioLabel->setObjectName(QStringLiteral("Label5"));
    m_differenceEdit = totalBox(QStringLiteral("Edit3"), this);
    totals->addWidget(
        new QLabel(QStringLiteral("그룹을 더블클릭하면 그룹 내의 항목에 대한 지출리스트를 확인할 수 있습니다."), this));
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("예산"), this));
    totals->addWidget(m_budgetTotalEdit);
    totals->addWidget(new QLabel(QStringLiteral("지출"), this));
    totals->addWidget(m_spentTotalEdit);
    totals->addWidget(m_ratioLabel);
    totals->addWidget(new QLabel(QStringLiteral("차액"), this));
    totals->addWidget(m_differenceEdit);
    layout->addLayout(totals);
    auto *buttons = new QHBoxLayout;
    // The order matters: the buttons are collected in bottom and connected below by position, so
    // bottom[2] is the delete button. A caption inserted in the middle would shift the handlers.
    const QList<QPair<QString, QString>> captions{{QStringLiteral("BitBtn1"), QStringLiteral("등록")},
                                                  {QStringLiteral("BitBtn2"), QStringLiteral("수정")},
                                                  {QStringLiteral("BitBtn3"), QStringLiteral("삭제")},
                                                  {QStringLiteral("BitBtn7"), QStringLiteral("Excel저장")},
                                                  {QStringLiteral("BitBtn4"), QStringLiteral("닫기")}};
    QList<QPushButton *> bottom;
    buttons->addStretch();
    for (const auto &[name, caption] : captions) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        bottom.append(button);
    }
    layout->addLayout(buttons);
    resize(1100, 640);

    // Wraps a member function in a slot that runs it inside withProgramErrorMessage(). The handler
    // is captured by value, because the slot outlives this function.
    const auto guarded = [this](void (TFrmSetBudget::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(searchButton, &QPushButton::clicked, this, guarded(&TFrmSetBudget::fillGrid));
    connect(previewButton, &QPushButton::clicked, this, guarded(&TFrmSetBudget::preview));
    connect(bottom[0], &QPushButton::clicked, this, guarded(&TFrmSetBudget::registerLine));
    connect(bottom[1], &QPushButton::clicked, this, guarded(&TFrmSetBudget::modifyLine));
    connect(bottom[2], &QPushButton::clicked, this, guarded(&TFrmSetBudget::deleteLine));
    connect(bottom[3], &QPushButton::clicked, this, guarded(&TFrmSetBudget::exportGrid));
    connect(bottom[4], &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { withProgramErrorMessage([this, row] { showLineVouchers(row); }); });
}

// Reads the period, shows it in the title and sets the pickers to its first and last day, so that
// fillGrid() covers the whole period. Without a period it warns and does not fill the grid.
void TFrmSetBudget::FormShow()
{
    m_period = m_data.fiscalPeriod();
    m_title->setText(QStringLiteral("회기년도(") + m_period.text + QStringLiteral(") 예산관리(지출지부)"));
    if (!m_period.isSet()) {
        dialogs().warning(QString::fromUtf8(kNoFiscalPeriodMessage));
        return;
    }
    m_fromPicker->setDate(m_period.start);
    m_toPicker->setDate(m_period.end);
    fillGrid();
}

// Rebuilds the grid and both totals from fresh data. It replaces m_lines and m_unbudgeted, so a
// pointer from chosenLine() must not be used after this call.
void TFrmSetBudget::fillGrid()
{
    // The setting may have changed since the screen opened.
    m_period = m_data.fiscalPeriod();
    m_lines = m_period.isSet() ? m_data.budgetLines(1, m_period.text) : QList<BudgetLine>{};
    const QList<AccountSpending> spentByAccount = m_data.spendingByAccount(m_fromPicker->date(), m_toPicker->date());
    // Indexed by account so that each row finds its sum directly; value() gives 0 for an account
    // without spending.
    QHash<QString, Cents> spending;
    for (const AccountSpending &sum : spentByAccount)
        spending.insert(sum.account, sum.total);
    m_unbudgeted = unbudgetedAccounts(m_lines, spentByAccount);
    m_budgetTotal = 0;
    m_spentTotal = 0;
    m_grid->clearContents();
    // Budget lines come first, then the accounts without a budget, then the total. With 3 lines
    // and 2 such accounts there are 6 rows: 0 to 2, 3 and 4, and the total in row 5.
    m_grid->setRowCount(int(m_lines.size() + m_unbudgeted.size()) + 1);
    for (int r = 0; r < m_lines.size(); ++r) {
        const BudgetLine &line = m_lines[r];
        const Cents spent = spending.value(line.alias);
        m_budgetTotal += line.amount;
        m_spentTotal += spent;
        setGridText(m_grid, r, Code, line.alias);
        setGridText(m_grid, r, Group, line.group);
        setGridText(m_grid, r, Item, line.name);
        setGridText(m_grid, r, Term, line.term, true);
        setGridText(m_grid, r, Budget, gridAmount(line.amount), true);
        setGridText(m_grid, r, Spent, gridAmount(spent), true);
        setGridText(m_grid, r, Ratio, ratioText(spent, line.amount));
        // item() returns null for a cell that has no item, so the text has to be set before the
        // alignment.
        m_grid->item(r, Ratio)->setTextAlignment(Qt::AlignCenter);
        setGridText(m_grid, r, Difference, gridAmount(line.amount - spent));
    }
    // Accounts spent on without a budget line: their spending counts, their budget cells stay empty.
    for (int i = 0; i < m_unbudgeted.size(); ++i) {
        const BudgetLine &account = m_unbudgeted[i];
        // The rows go on after the budget lines: with 3 lines, the second of these accounts (i =
        // 1) is in row 4. showLineVouchers() reverses this sum.
        const int r = int(m_lines.size()) + i;
        const Cents spent = spending.value(account.alias);
        m_spentTotal += spent;
        setGridText(m_grid, r, Code, account.alias);
        setGridText(m_grid, r, Group, account.group);
        setGridText(m_grid, r, Item, account.name);
        setGridText(m_grid, r, Spent, gridAmount(spent), true);
    }
    m_budgetTotalEdit->setText(formatAmountBox(m_budgetTotal, glbDollarOption));
    m_spentTotalEdit->setText(formatAmountBox(m_spentTotal, glbDollarOption));
    // Without any budget there is nothing to divide by, so the label goes back to the bare sign it
    // had at the start.
    m_ratioLabel->setText(m_budgetTotal > 0 ? ratioText(m_spentTotal, m_budgetTotal) : QStringLiteral("%"));
    // Overspending makes this negative: a budget of 1000 with 1200 spent gives -200. Spending
    // without a budget line lowers it too, as it is part of m_spentTotal.
    m_differenceEdit->setText(formatAmountBox(m_budgetTotal - m_spentTotal, glbDollarOption));
    const int total = int(m_lines.size() + m_unbudgeted.size());
    setGridText(m_grid, total, Item, QStringLiteral("누계"));
    setGridText(m_grid, total, Budget, gridAmount(m_budgetTotal), true);
    setGridText(m_grid, total, Spent, gridAmount(m_spentTotal), true);
    setGridText(m_grid, total, Ratio, ratioText(m_spentTotal, m_budgetTotal));
    m_grid->item(total, Ratio)->setTextAlignment(Qt::AlignCenter);
    setGridText(m_grid, total, Difference, gridAmount(m_budgetTotal - m_spentTotal));
    m_grid->resizeColumnsToContents();
}

// Gives the budget line of the current row, or null when no row is current or the row is an
// unbudgeted account or the total, since those have no line to change or delete. The pointer leads
// into m_lines and holds only until the next fillGrid().
const BudgetLine *TFrmSetBudget::chosenLine() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_lines.size() ? &m_lines[row] : nullptr;
}

// Returns true when the user may not edit, after telling him so. The editing handlers call it
// before anything else, so a read-only user gets neither the dialog nor the delete question.
bool TFrmSetBudget::refuseReadOnly() const
{
    if (!isReadOnlyUser())
        return false;
    dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
    return true;
}

// The grid is refilled however the dialog was closed, because the dialog may have stored lines
// while it was open.
void TFrmSetBudget::registerLine()
{
    if (refuseReadOnly())
        return;
    TFrmAddBudget dialog(m_dm, this);
    dialog.startAdding();
    dialog.exec();
    fillGrid();
}

void TFrmSetBudget::modifyLine()
{
    if (refuseReadOnly())
        return;
    const BudgetLine *line = chosenLine();
    if (!line)
        return;
    TFrmAddBudget dialog(m_dm, this);
    // The line is passed by reference into m_lines, which stays unchanged while the dialog runs;
    // fillGrid() replaces the list only after exec() has returned.
    dialog.startModifying(*line);
    dialog.exec();
    fillGrid();
}

// Deletes only after a yes; any other answer is confirmed as a cancellation and leaves the data
// and the grid as they were. The id is read from the line before fillGrid() replaces the list it
// points into.
void TFrmSetBudget::deleteLine()
{
    if (refuseReadOnly())
        return;
    const BudgetLine *line = chosenLine();
    if (!line)
        return;
    if (!dialogs().askYesNo(QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    // Only the chosen line: another line of the same account stays.
    m_data.deleteExpenseLine(line->id);
    dialogs().information(QStringLiteral("정상적으로 삭제되었습니다."));
    fillGrid();
}

// Accepts budget lines and unbudgeted accounts but not the total row: with 3 lines and 2 such
// accounts, rows 0 to 4 pass and row 5 is ignored.
void TFrmSetBudget::showLineVouchers(int row)
{
    if (row < 0 || row >= m_lines.size() + m_unbudgeted.size())
        return;
    // A row past the budget lines is counted from their end: with 3 lines, row 4 is
    // m_unbudgeted[1].
    const BudgetLine &line = row < m_lines.size() ? m_lines[row] : m_unbudgeted[row - m_lines.size()];
    // An open list is used again for the next row. With WA_DeleteOnClose the window deletes itself
    // when closed, so m_voucherList has to read as null after that for the next call to build a
    // new one.
    if (!m_voucherList) {
        m_voucherList = new TFrmOutList(this);
        m_voucherList->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The first argument joins code, group and name with '|'. The vouchers are those of the days
    // now in the pickers, for this account alone.
    m_voucherList->showVouchers(line.alias + QLatin1Char('|') + line.group + QLatin1Char('|') + line.name,
                                VoucherData(m_dm).periodVouchers(m_fromPicker->date(), m_toPicker->date(), line.alias));
}

void TFrmSetBudget::exportGrid()
{
    // The finance:: prefix picks the free function; the member of the same name would hide it
    // otherwise.
    finance::exportGrid(m_grid, m_title->text());
}

// Takes the budget lines from the last fillGrid() but reads the spending again for the days now in
// the pickers.
void TFrmSetBudget::preview()
{
    const ListRowSource rows =
        budgetReportRows(m_lines, m_data.spendingByAccount(m_fromPicker->date(), m_toPicker->date()));
    const Report report(budgetReportDefinition(), rows);
    showFinancePreview(report, this);
}

} // namespace orvela::finance
