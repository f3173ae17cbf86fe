/*
 * Builds a cash book for the days in the two pickers, lists it in a grid, and can export that grid
 * or preview a settlement report. Search and refresh both end in fillGrid, which stores the book
 * in m_book and writes a row per line. The report computes a book of its own from the pickers as
 * they stand, so it can cover other days than the grid does. Both paths pass checkPeriod before
 * cash book data is loaded.
 */
#include "TFrmCashReport.h"

#include "BudgetData.h"
#include "Dialogs.h"
#include "FinancePreview.h"
#include "FinancePrints.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "Report.h"
#include "ReportGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

TFrmCashReport::TFrmCashReport(TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    buildLayout();
}

void TFrmCashReport::buildLayout()
{
    setObjectName(QStringLiteral("FrmCashReport"));
    setWindowTitle(QStringLiteral("현금출납장"));
    auto *layout = new QVBoxLayout(this);
    QHBoxLayout *top = makeResultPeriodRow(this, m_fromPicker, m_toPicker);
    auto *searchButton = new QPushButton(QStringLiteral("검색"), this);
    searchButton->setObjectName(QStringLiteral("BitBtn5"));
    top->addWidget(searchButton);
    top->addStretch();
    layout->addLayout(top);
    auto *note = new QLabel(
        QStringLiteral("이월금은 조회기간 시작일 이전의 회기기간 동안의 수입지출을 기준으로 계산됩니다."), this);
    note->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(note);
    m_grid = makeReportGrid(QStringLiteral("StringGrid1"),
                            {QStringLiteral("전표번호"), QStringLiteral("입출금일자"), QStringLiteral("내역"),
                             QStringLiteral("입금액"), QStringLiteral("츨금액"), QStringLiteral("잔액"),
                             QStringLiteral("지출부서"), QStringLiteral("적요")},
                            this);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    auto *refresh = new QPushButton(QStringLiteral("새로고침"), this);
    refresh->setObjectName(QStringLiteral("BitBtn1"));
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    auto *excel = new QPushButton(QStringLiteral("엑셀변환"), this);
    excel->setObjectName(QStringLiteral("BitBtn3"));
    auto *report = new QPushButton(QStringLiteral("재정결산보고"), this);
    report->setObjectName(QStringLiteral("BitBtn4"));
    buttons->addStretch();
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    buttons->addWidget(excel);
    buttons->addWidget(report);
    layout->addLayout(buttons);
    resize(1200, 760);
    connect(searchButton, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { search(); }); });
    connect(refresh, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { fillGrid(); }); });
    connect(excel, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { exportGrid(); }); });
    connect(report, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { settlementReport(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Clears the rows but leaves m_book as it was, so cashBook() still returns the last book built
// while the grid is empty.
void TFrmCashReport::FormShow()
{
    m_fromPicker->setDate(QDate::currentDate());
    m_toPicker->setDate(QDate::currentDate());
    m_grid->setRowCount(0);
}

void TFrmCashReport::search()
{
    // A reversed period stops here with the old grid still in place. The refresh button goes
    // straight to fillGrid, which empties the grid before checkPeriod refuses the same days.
    if (m_toPicker->date() < m_fromPicker->date()) {
        dialogs().warning(QStringLiteral("검색 기간을 확인하시기 바랍니다."));
        return;
    }
    fillGrid();
}

// The order of the checks decides which message comes first, and the one about the start of the
// fiscal period warns without stopping. With a fiscal period starting 2024-01-01, the days
// 2023-12-20 to 2024-01-05 bring that warning and are then refused because the years differ.
bool TFrmCashReport::checkPeriod()
{
    const FiscalPeriod period = BudgetData(m_dm).fiscalPeriod();
    if (!period.isSet()) {
        dialogs().warning(QString::fromUtf8(kNoFiscalPeriodMessage));
        return false;
    }
    const QDate from = m_fromPicker->date(), to = m_toPicker->date();
    if (to < from) {
        dialogs().warning(QStringLiteral("조회 기간에 오류가 발생하였습니다. 다시 확인해주세요."));
        return false;
    }
    if (period.start > from)
        dialogs().warning(QStringLiteral("조회기간을 회기기간 내로 설정해 주세요."));
    if (from.year() != to.year()) {
        dialogs().warning(QStringLiteral("조회 기간의 년도를 동일하게 맞춰주시기 바랍니다."));
        return false;
    }
    return true;
}

void TFrmCashReport::fillGrid()
{
    m_grid->setRowCount(0);
    if (!checkPeriod())
        return;
    m_book = buildCashBook(loadCashBookInput(m_dm, m_fromPicker->date(), m_toPicker->date()));
    // The rows must exist before their cells are written. The zero case after the loop writes into
    // row 0, column 5, so it counts on the book having at least one line, with the carried-over
    // balance first.
    m_grid->setRowCount(int(m_book.lines.size()));
    // Amounts in a line are optional: an unset one gives an empty cell and does not reach
    // gridAmount.
    const auto amount = [](const std::optional<Cents> &cents) { return cents ? gridAmount(*cents) : QString(); };
    for (int r = 0; r < m_book.lines.size(); ++r) {
        const CashBookLine &line = m_book.lines[r];
        setGridText(m_grid, r, 0, line.number);
        setGridText(m_grid, r, 1, line.date);
        setGridText(m_grid, r, 2, line.description);
        setGridText(m_grid, r, 3, amount(line.income), true);
        setGridText(m_grid, r, 4, amount(line.expense), true);
        setGridText(m_grid, r, 5, amount(line.balance), true);
        setGridText(m_grid, r, 6, line.department);
        setGridText(m_grid, r, 7, line.memo);
    }
    // The carried-over balance shows "0" rather than nothing.
    if (m_book.carriedOver == 0)
        m_grid->item(0, 5)->setText(QStringLiteral("0"));
    m_grid->resizeColumnsToContents();
}

void TFrmCashReport::exportGrid()
{
    // The namespace has to be spelled out: a plain exportGrid would find this member, which takes
    // no arguments, and would not compile.
    finance::exportGrid(m_grid, QStringLiteral("현금출납장"));
}

void TFrmCashReport::settlementReport()
{
    if (!checkPeriod())
        return;
    const QDate from = m_fromPicker->date(), to = m_toPicker->date();
    // This book is local, so m_book keeps matching the grid. The rows are declared before the
    // report that uses them and are therefore destroyed after it.
    const CashBook book = buildCashBook(loadCashBookInput(m_dm, from, to));
    const ListRowSource rows = settlementReportRows(book);
    const Report report(settlementReportDefinition(book, from, to), rows);
    showFinancePreview(report, this);
}

} // namespace orvela::finance
