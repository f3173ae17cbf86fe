/*
 * Shows what was spent on each account between two picked dates, either month by month beside the
 * budget or as one sum, with a voucher list per account, an export and a print preview. Both
 * searches take the same path: reset the grid and its titles, check the dates, read the spending
 * through m_data and write one row per account. Spending follows the pickers, but budgets and the
 * voucher list follow the fiscal period, so the two can cover different spans. The voucher list
 * and the export work from the grid, while the preview reads its figures afresh.
 */
#include "TfrmOutStats.h"

#include "Dialogs.h"
#include "FinancePreview.h"
#include "FinancePrints.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "Report.h"
#include "ReportGrid.h"
#include "TFrmOutList.h"
#include "VoucherData.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{
// The first three titles also open the monthly layout, which takes them with mid(0, 3), so a
// column added or moved here shifts both layouts.
const QStringList kSumCaptions{QStringLiteral("그룹명"), QStringLiteral("지출항목"), QStringLiteral("지출코드"),
                               QStringLiteral("지출월"), QStringLiteral("합계")};
} // namespace

TfrmOutStats::TfrmOutStats(TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm), m_data(dm)
{
    buildLayout();
}

void TfrmOutStats::buildLayout()
{
    setObjectName(QStringLiteral("frmOutStats"));
    setWindowTitle(QStringLiteral("지출 그룹별 항목 통계"));
    auto *layout = new QVBoxLayout(this);
    // The pickers are created here, so this must run before FormShow or a search touches them.
    QHBoxLayout *top = makeResultPeriodRow(this, m_fromPicker, m_toPicker);
    auto *monthly = new QPushButton(QStringLiteral("검색(월별)"), this);
    monthly->setObjectName(QStringLiteral("BitBtn5"));
    auto *sums = new QPushButton(QStringLiteral("검색(합산)"), this);
    sums->setObjectName(QStringLiteral("BitBtn6"));
    top->addWidget(monthly);
    top->addWidget(sums);
    top->addStretch();
    layout->addLayout(top);
    m_grid = makeReportGrid(QStringLiteral("StringGrid1"), kSumCaptions, this);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(
        new QLabel(QStringLiteral("그룹을 더블클릭하면 그룹 내의 항목에 대한 지출리스트를 확인할 수 있습니다."), this));
    buttons->addStretch();
    auto *previewButton = new QPushButton(QStringLiteral("미리보기"), this);
    previewButton->setObjectName(QStringLiteral("BitBtn4"));
    auto *refresh = new QPushButton(QStringLiteral("새로고침"), this);
    refresh->setObjectName(QStringLiteral("BitBtn1"));
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    auto *excel = new QPushButton(QStringLiteral("엑셀저장"), this);
    excel->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *button : {previewButton, refresh, close, excel})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    resize(1400, 700);
    connect(monthly, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { searchMonthly(); }); });
    connect(sums, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { searchSums(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { preview(); }); });
    connect(excel, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { exportGrid(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The signal carries row and column; the lambda takes only the row, and Qt drops the rest.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { withProgramErrorMessage([this, row] { showAccountVouchers(row); }); });
}

void TfrmOutStats::FormShow()
{
    m_fromPicker->setDate(QDate::currentDate());
    m_toPicker->setDate(QDate::currentDate());
    m_grid->setRowCount(0);
}

bool TfrmOutStats::checkPeriod()
{
    // Both ends count, so a single day, which is what FormShow sets, passes.
    if (m_toPicker->date() >= m_fromPicker->date())
        return true;
    dialogs().warning(QStringLiteral("검색 기간을 확인하시기 바랍니다."));
    return false;
}

// Fills the three columns that both layouts share. The names stay blank for an unknown account,
// but the code is written regardless, because showAccountVouchers finds the vouchers by column 2.
void TfrmOutStats::writeAccount(int row, const QString &code)
{
    // A voucher on an account no longer in the list still counts, under its code.
    const TInOutCodeMng *account = accountByCode(code);
    setGridText(m_grid, row, 0, account ? account->GroupName : QString());
    setGridText(m_grid, row, 1, account ? account->NAME : QString());
    setGridText(m_grid, row, 2, code);
}

void TfrmOutStats::searchMonthly()
{
    QStringList captions = kSumCaptions.mid(0, 3);
    for (int m = 1; m <= 12; ++m)
        captions.append(QStringLiteral("%1월").arg(m));
    captions += {QStringLiteral("합계"), QStringLiteral("예산금액"), QStringLiteral("비율(현지출/예산)"),
                 QStringLiteral("차액(예산-지출)")};
    // clear() drops the titles as well as the cells, so they are set again afterwards. This
    // happens before the date check, so a wrong period leaves an empty grid rather than rows of
    // the previous search under new titles.
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(int(captions.size()));
    m_grid->setHorizontalHeaderLabels(captions);
    if (!checkPeriod())
        return;
    const FiscalPeriod period = m_data.fiscalPeriod();
    QHash<QString, Cents> budgets;
    QSet<QString> budgeted;
    // Without a fiscal period both containers stay empty, and the search still lists the spending,
    // only with blank budget columns.
    if (period.isSet()) {
        for (const BudgetLine &line : m_data.budgetLines(1, period.text)) {
            // An account may have several budget lines, so they are added up: lines of 300 and 200
            // give a budget of 500.
            budgets[line.alias] += line.amount;
            budgeted.insert(line.alias);
        }
    }
    const QList<AccountSpending> spending = m_data.spendingByAccount(m_fromPicker->date(), m_toPicker->date());
    m_grid->setRowCount(int(spending.size()));
    for (int r = 0; r < spending.size(); ++r) {
        const AccountSpending &sum = spending[r];
        writeAccount(r, sum.account);
        // Columns 3 to 14 hold the twelve months, 15 the total and 16 to 18 the budget figures,
        // which matches the 3 + 12 + 4 titles set above.
        for (int m = 0; m < 12; ++m)
            setGridText(m_grid, r, 3 + m, gridAmount(monthCell(sum.months[m])), true);
        setGridText(m_grid, r, 15, gridAmount(sum.total), true);
        // No budget line at all leaves the last three cells blank, whereas a line of zero still
        // shows as a budget.
        if (!budgeted.contains(sum.account))
            continue;
        const Cents budget = budgets.value(sum.account);
        setGridText(m_grid, r, 16, gridAmount(budget), true);
        setGridText(m_grid, r, 17, ratioText(sum.total, budget), true);
        // Negative once the account is overspent: a budget of 1000 with 1200 spent gives -200.
        setGridText(m_grid, r, 18, gridAmount(budget - sum.total), true);
    }
    m_grid->resizeColumnsToContents();
}

void TfrmOutStats::searchSums()
{
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(int(kSumCaptions.size()));
    m_grid->setHorizontalHeaderLabels(kSumCaptions);
    if (!checkPeriod())
        return;
    const QList<AccountSpending> spending = m_data.spendingByAccount(m_fromPicker->date(), m_toPicker->date());
    m_grid->setRowCount(int(spending.size()));
    for (int r = 0; r < spending.size(); ++r) {
        writeAccount(r, spending[r].account);
        // One sum covers the whole period, so the month column has nothing to show.
        setGridText(m_grid, r, 3, QString());
        setGridText(m_grid, r, 4, gridAmount(spending[r].total), true);
    }
    m_grid->resizeColumnsToContents();
}

void TfrmOutStats::showAccountVouchers(int row)
{
    // The list covers the whole fiscal period, not the picked dates, so its vouchers can add up to
    // more than the row shows.
    const FiscalPeriod period = m_data.fiscalPeriod();
    if (!period.isSet()) {
        dialogs().warning(QString::fromUtf8(kNoFiscalPeriodMessage));
        return;
    }
    // A cell that was never written has no item, which reads as empty text here. An empty code
    // then ends the call below.
    const auto text = [this, row](int column) {
        const QTableWidgetItem *item = m_grid->item(row, column);
        return item ? item->text() : QString();
    };
    if (text(2).isEmpty())
        return;
    // An open list window is reused for the next account. Closing it deletes it, which resets the
    // QPointer to null, so the following double click builds a new one.
    if (!m_voucherList) {
        m_voucherList = new TFrmOutList(this);
        m_voucherList->setAttribute(Qt::WA_DeleteOnClose);
        m_voucherList->setWindowFlag(Qt::Window);
    }
    m_voucherList->showVouchers(text(0) + QLatin1Char('|') + text(1),
                                VoucherData(m_dm).periodVouchers(period.start, period.end, text(2)));
}

void TfrmOutStats::exportGrid()
{
    // The qualifier is needed: inside the class, the plain name finds this method, which takes no
    // arguments.
    finance::exportGrid(m_grid, windowTitle());
}

void TfrmOutStats::preview()
{
    const FiscalPeriod period = m_data.fiscalPeriod();
    // With no fiscal period the report is still built, from spending alone.
    const QList<BudgetLine> lines = period.isSet() ? m_data.budgetLines(1, period.text) : QList<BudgetLine>{};
    const ListRowSource rows =
        monthlyReportRows(lines, m_data.spendingByAccount(m_fromPicker->date(), m_toPicker->date()));
    const Report report(monthlyReportDefinition(), rows);
    showFinancePreview(report, this);
}

} // namespace orvela::finance
