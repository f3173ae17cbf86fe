/*
 * Shows the vouchers of one chosen day as a fixed-form sheet, withdrawals on the left and deposits
 * beside them, and exports it. Changing the date or pressing refresh leads to fillSheet, which
 * sorts the vouchers into the two sides, sizes the sheet, has drawLayout write the empty form and
 * then puts the amounts over it. Both methods take their row numbers from m_rows, so its entry
 * count must be set before either writes a cell. The two totals are kept as members for callers to
 * read after a fill.
 */
#include "TFrmOutDaySum.h"

#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "ReportGrid.h"
#include "VoucherData.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
} // namespace

TFrmOutDaySum::TFrmOutDaySum(TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    buildLayout();
}

void TFrmOutDaySum::buildLayout()
{
    setObjectName(QStringLiteral("FrmOutDaySum"));
    setWindowTitle(QStringLiteral("일계표"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("■ 검색결과"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_dayPicker = new QDateEdit(this);
    m_dayPicker->setObjectName(QStringLiteral("DateTimePicker1"));
    m_dayPicker->setCalendarPopup(true);
    m_dayPicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("조회기간 :"), this));
    top->addWidget(m_dayPicker);
    layout->addLayout(top);
    // Starts with the 13 default entries, which make 37 rows; fillSheet adjusts the count to the
    // day shown.
    m_sheet = new QTableWidget(m_rows.count(), 6, this);
    m_sheet->setObjectName(QStringLiteral("StringGrid1"));
    // The sheet has no column captions (its own first row heads it): blank ones, so the export's
    // header row does not show the grid's column numbers.
    m_sheet->setHorizontalHeaderLabels(QStringList(6, QString()));
    m_sheet->horizontalHeader()->hide();
    m_sheet->verticalHeader()->hide();
    m_sheet->verticalHeader()->setDefaultSectionSize(22);
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Even columns hold captions and odd ones amounts, a pairing drawLayout and fillSheet also
    // depend on.
    for (int c = 0; c < 6; ++c)
        m_sheet->setColumnWidth(c, c % 2 == 0 ? 160 : 125);
    layout->addWidget(m_sheet, 1);
    m_memoPages = new QTabWidget(this);
    m_memoPages->setObjectName(QStringLiteral("PageControl1"));
    // Names and captions count from 1 but tab indexes from 0, hence page - 1. Only the first memo
    // page is enabled.
    for (int page = 1; page <= 3; ++page) {
        auto *memo = new QPlainTextEdit(m_memoPages);
        memo->setObjectName(QStringLiteral("Memo%1").arg(page));
        m_memoPages->addTab(memo, QStringLiteral("메모%1").arg(page));
        m_memoPages->setTabEnabled(page - 1, page == 1);
    }
    m_memoPages->setFixedHeight(110);
    layout->addWidget(m_memoPages);
    auto *buttons = new QHBoxLayout;
    auto *refresh = new QPushButton(QStringLiteral("새로고침"), this);
    refresh->setObjectName(QStringLiteral("BitBtn1"));
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    auto *excel = new QPushButton(QStringLiteral("엑셀저장"), this);
    excel->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addStretch();
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    buttons->addWidget(excel);
    layout->addLayout(buttons);
    resize(980, 960);
    // One slot serves both signals; Qt drops the signal arguments that the lambda does not take.
    const auto fill = [this] { withProgramErrorMessage([this] { fillSheet(); }); };
    connect(refresh, &QPushButton::clicked, this, fill);
    connect(m_dayPicker, &QDateEdit::dateChanged, this, fill);
    connect(excel, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { exportSheet(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Opens the sheet on today's date. The picker's signal is blocked so that setting the date does
// not fill the sheet as well, and the explicit call is needed because no signal comes when the
// date is already today.
void TFrmOutDaySum::FormShow()
{
    m_memoPages->setCurrentIndex(0);
    const QSignalBlocker blocker(m_dayPicker);
    m_dayPicker->setDate(QDate::currentDate());
    fillSheet();
}

// Writes the empty form: headings, sum captions and zeros. It wipes all cells first, so it has to
// run before the day's entries are written.
void TFrmOutDaySum::drawLayout()
{
    m_sheet->clearContents();
    m_sheet->setRowCount(m_rows.count());
    const auto headingRow = [this](int row, const QStringList &texts) {
        for (int c = 0; c < 6; ++c) {
            // clearContents has deleted the items, so the text is written first to give the cell
            // an item whose background can be set.
            setGridText(m_sheet, row, c, texts.value(c));
            m_sheet->item(row, c)->setBackground(c == 2 || c == 3 ? kSilver : kGrey);
        }
    };
    // Odd columns pass true, the same flag fillSheet passes when it writes amounts.
    const auto cell = [this](int row, int column, const QString &text) {
        setGridText(m_sheet, row, column, text, column % 2 == 1);
    };
    headingRow(0, {QStringLiteral("출금(비용)"), {}, QStringLiteral("입금(수입)"), {}, QStringLiteral("매출"), {}});
    const QString sum = QStringLiteral("계"), zero = QStringLiteral("0");
    for (int row : {m_rows.total(), m_rows.lowerTotal()}) {
        cell(row, 0, sum);
        cell(row, 1, zero);
        cell(row, 2, sum);
        cell(row, 3, zero);
        cell(row, 4, sum);
        cell(row, 5, zero);
    }
    headingRow(m_rows.lowerHeading(),
               {QStringLiteral("출금"), {}, QStringLiteral("입금"), {}, QStringLiteral("매입"), {}});
    headingRow(m_rows.cashHeading(), {QStringLiteral("현금/예금"), {}, QStringLiteral("계좌별잔고"), {}, {}, {}});
    cell(m_rows.cash(), 0, QStringLiteral("현금"));
    cell(m_rows.cash(), 1, zero);
    cell(m_rows.deposit(), 0, QStringLiteral("예금"));
    cell(m_rows.deposit(), 1, zero);
    // With 13 entries this covers rows 31 to 34, the cash row through two rows below the deposit
    // row.
    for (int row = m_rows.cash(); row <= m_rows.deposit() + 2; ++row)
        cell(row, 5, zero);
}

// Reads the day's vouchers and rebuilds the whole sheet. Account type 1 goes to the withdrawals
// and type 0 to the deposits; a voucher of any other type appears on neither side and in neither
// total.
void TFrmOutDaySum::fillSheet()
{
    const QList<VoucherRow> vouchers = VoucherData(m_dm).dayVouchers(m_dayPicker->date());
    // Each voucher goes to the side of its own account; one whose account is unknown has no side.
    QList<QPair<QString, Cents>> withdrawals, deposits;
    for (const VoucherRow &voucher : vouchers) {
        const TInOutCodeMng *account = accountByCode(voucher.account);
        if (account && account->inouttype == 1)
            withdrawals.append({account->NAME, voucher.amount});
        else if (account && account->inouttype == 0)
            deposits.append({account->NAME, voucher.amount});
    }
    // The longer side decides the height, with at least 13 entries. A day with 20 withdrawals and
    // 5 deposits gets 20 entry rows, and its totals move from row 14 to row 21. The explicit type
    // is needed because 13 is an int and the sizes are qsizetype.
    m_rows.entries = int(std::max<qsizetype>({13, withdrawals.size(), deposits.size()}));
    drawLayout();
    // The totals are summed up below, so they start from zero on each fill; otherwise a refresh
    // would add the day a second time.
    m_withdrawalTotal = 0;
    m_depositTotal = 0;
    for (int i = 0; i < withdrawals.size(); ++i) {
        // Row 0 is the heading, so entry i stands in row 1 + i.
        setGridText(m_sheet, 1 + i, 0, withdrawals[i].first);
        setGridText(m_sheet, 1 + i, 1, gridAmount(withdrawals[i].second), true);
        m_withdrawalTotal += withdrawals[i].second;
    }
    for (int i = 0; i < deposits.size(); ++i) {
        setGridText(m_sheet, 1 + i, 2, deposits[i].first);
        setGridText(m_sheet, 1 + i, 3, gridAmount(deposits[i].second), true);
        m_depositTotal += deposits[i].second;
    }
    setGridText(m_sheet, m_rows.total(), 1, gridAmount(m_withdrawalTotal), true);
    setGridText(m_sheet, m_rows.total(), 3, gridAmount(m_depositTotal), true);
    // Cash is the day's deposits less its withdrawals: 500 in and 200 out give 300, and the figure
    // is negative when more went out. The deposit row keeps the zero from drawLayout.
    setGridText(m_sheet, m_rows.cash(), 1, gridAmount(m_depositTotal - m_withdrawalTotal), true);
}

// The title carries the date in the picker, for example "일계표 2024-03-05".
void TFrmOutDaySum::exportSheet()
{
    exportGrid(m_sheet, QStringLiteral("일계표 ") + m_dayPicker->date().toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace orvela::finance
