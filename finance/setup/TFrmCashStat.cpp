/*
 * Sets each income budget line of the fiscal period against the contributions received under the
 * same name, and shows amount, income, ratio and difference in a grid that ends in a total row.
 * FormShow() puts the period's first and last day into the two pickers and calls compare(); the
 * search button calls compare() again for the days chosen since. compare() reads the period, the
 * contributions and the budget lines anew on each run and leaves the two sums in m_budgetTotal and
 * m_incomeTotal. exportGrid() hands over what the grid holds at that moment, so it follows the
 * last compare().
 */
#include "TFrmCashStat.h"

#include "Dialogs.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "ReportGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

TFrmCashStat::TFrmCashStat(TDM &dm, QWidget *parent) : QDialog(parent), m_data(dm)
{
    buildLayout();
    // Both pickers get a day here because FormShow() leaves them alone when no fiscal period is
    // set, and a search can still be started then.
    m_fromPicker->setDate(QDate::currentDate());
    m_toPicker->setDate(QDate::currentDate());
}

void TFrmCashStat::buildLayout()
{
    setObjectName(QStringLiteral("FrmCashStat"));
    setWindowTitle(QStringLiteral("예산관리(수입지부)"));
    auto *layout = new QVBoxLayout(this);
    m_title = makeScreenTitle(QStringLiteral("예산관리(수입지부)"), this);
    layout->addWidget(m_title);
    auto *search = new QHBoxLayout;
    m_fromPicker = makePeriodPicker(QStringLiteral("DateTimePicker1"), this);
    m_toPicker = makePeriodPicker(QStringLiteral("DateTimePicker2"), this);
    auto *searchButton = new QPushButton(QStringLiteral("검색"), this);
    searchButton->setObjectName(QStringLiteral("BitBtn1"));
    search->addWidget(m_fromPicker);
    search->addWidget(new QLabel(QStringLiteral("~"), this));
    search->addWidget(m_toPicker);
    search->addWidget(searchButton);
    search->addStretch();
    layout->addLayout(search);
    m_grid = makeReportGrid(QStringLiteral("StringGrid1"),
                            {QString(), QStringLiteral("예산"), QStringLiteral("현재수입"), QStringLiteral("백분율"),
                             QStringLiteral("차액")},
                            this);
    layout->addWidget(m_grid, 1);
    auto *totals = new QHBoxLayout;
    const auto box = [this](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    m_budgetTotalEdit = box(QStringLiteral("Edit1"));
    m_incomeTotalEdit = box(QStringLiteral("Edit2"));
    m_ratioLabel = new QLabel(QStringLiteral("%"), this);
    m_ratioLabel->setObjectName(QStringLiteral("Label5"));
    m_differenceEdit = box(QStringLiteral("Edit3"));
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("예산"), this));
    totals->addWidget(m_budgetTotalEdit);
    totals->addWidget(new QLabel(QStringLiteral("수입"), this));
    totals->addWidget(m_incomeTotalEdit);
    totals->addWidget(m_ratioLabel);
    totals->addWidget(new QLabel(QStringLiteral("차액"), this));
    totals->addWidget(m_differenceEdit);
    layout->addLayout(totals);
    auto *buttons = new QHBoxLayout;
    auto *excel = new QPushButton(QStringLiteral("Excel 화일저장"), this);
    excel->setObjectName(QStringLiteral("BitBtn2"));
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addStretch();
    buttons->addWidget(excel);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(820, 560);
    connect(searchButton, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { compare(); }); });
    connect(excel, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { exportGrid(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// Shows the period in the title, then sets the pickers to the whole period before comparing.
// Without a period it warns and stops, so the grid and the totals keep what they had.
void TFrmCashStat::FormShow()
{
    const FiscalPeriod period = m_data.fiscalPeriod();
    m_title->setText(QStringLiteral("회기년도(") + period.text + QStringLiteral(") 예산관리(수입지부)"));
    if (!period.isSet()) {
        dialogs().warning(QString::fromUtf8(kNoFiscalPeriodMessage));
        return;
    }
    m_fromPicker->setDate(period.start);
    m_toPicker->setDate(period.end);
    compare();
}

void TFrmCashStat::compare()
{
    const FiscalPeriod period = m_data.fiscalPeriod();
    // The hash is keyed by type name and the rows below look themselves up by line.name, so a
    // contribution counts only when the two names are exactly equal.
    const QHash<QString, Cents> received = m_data.contributionsByType(m_fromPicker->date(), m_toPicker->date());
    QList<BudgetLine> lines = period.isSet() ? m_data.budgetLines(0, period.text) : QList<BudgetLine>{};
    // Rows come out in name order; the stable sort keeps lines of the same name in the order
    // budgetLines() gave them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const BudgetLine &a, const BudgetLine &b) { return a.name < b.name; });
    m_budgetTotal = 0;
    m_incomeTotal = 0;
    m_grid->clearContents();
    // One row more than there are lines, for the total: 4 lines take rows 0 to 3 and the total
    // takes row 4. Without a fiscal period the list is empty and only the total row is left.
    m_grid->setRowCount(int(lines.size()) + 1);
    for (int r = 0; r < lines.size(); ++r) {
        const BudgetLine &line = lines[r];
        setGridText(m_grid, r, 0, line.name);
        setGridText(m_grid, r, 1, gridAmount(line.amount), true);
        m_budgetTotal += line.amount;
        // A line without contributions keeps its income, ratio and difference cells empty, yet its
        // budget is already in the total.
        if (!received.contains(line.name))
            continue;
        const Cents income = received.value(line.name);
        m_incomeTotal += income;
        setGridText(m_grid, r, 2, gridAmount(income), true);
        // The ratio divides by the budget, so it needs one above zero. With 1000 budgeted and 400
        // received the difference is 600; with 1300 received it is -300.
        if (line.amount > 0) {
            setGridText(m_grid, r, 3, ratioText(income, line.amount), true);
            setGridText(m_grid, r, 4, gridAmount(line.amount - income), true);
        }
    }
    m_budgetTotalEdit->setText(formatAmountBox(m_budgetTotal, glbDollarOption));
    m_incomeTotalEdit->setText(formatAmountBox(m_incomeTotal, glbDollarOption));
    if (m_budgetTotal > 0)
        m_ratioLabel->setText(ratioText(m_incomeTotal, m_budgetTotal));
    else
        dialogs().information(QStringLiteral("환경설정 >> 예산 설정 을 설정하시기 바랍니다."),
                              QStringLiteral("설정 확인"));
    m_differenceEdit->setText(formatAmountBox(m_budgetTotal - m_incomeTotal, glbDollarOption));
    const int total = int(lines.size());
    setGridText(m_grid, total, 0, QStringLiteral("누계"));
    setGridText(m_grid, total, 1, gridAmount(m_budgetTotal), true);
    setGridText(m_grid, total, 2, gridAmount(m_incomeTotal), true);
    setGridText(m_grid, total, 3, m_budgetTotal > 0 ? ratioText(m_incomeTotal, m_budgetTotal) : QString(), true);
    setGridText(m_grid, total, 4, gridAmount(m_budgetTotal - m_incomeTotal), true);
    m_grid->resizeColumnsToContents();
}

void TFrmCashStat::exportGrid()
{
    // The finance:: prefix is needed: without it the member of the same name hides the free
    // function and the call does not compile.
    finance::exportGrid(m_grid, m_title->text());
}

} // namespace orvela::finance
