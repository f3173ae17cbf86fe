/*
 * Sets contributions by type against their budgets over a chosen period, on a grid, in Excel and
 * on a landscape print. searchMonthly and monthlyReport both draw on monthlyFigures, which checks
 * the period and pairs each type with its budget; searchTotals leaves out months and budgets. The
 * print has two halves that must agree on field names: monthlyReport fills the rows and
 * printInMonthlyDefinition places them. FormShow has to run after construction to set dates and
 * headings. In won, months appear in thousands while the other amounts stay in full.
 */
#include "TfrmInStats.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinancePrints.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "ReportTotals.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// Months are shown in thousands of won; dollars keep their cents.
Cents monthShown(Cents cents, bool thousands)
{
    return thousands ? inThousands(cents) : cents;
}

QString ratioText(Cents total, const std::optional<Cents> &budget)
{
    // A missing budget and a budget of 0 both give an empty text, so nothing is divided by zero. A
    // total of half the budget reads "50%".
    if (!budget || *budget == 0)
        return {};
    return percentNumber(total, *budget, 0) + QLatin1Char('%');
}

QString monthCaption(const QDate &month)
{
    // March 2024 becomes "3월". The year can be left out because a monthly period never holds the
    // same month twice.
    return QString::number(month.month()) + QStringLiteral("월");
}

// Makes an item for a table, which owns it once setItem has taken it. Amounts are right aligned by
// default; names and dates pass false.
QTableWidgetItem *cell(const QString &text, bool right = true)
{
    auto *item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// With WA_DeleteOnClose the object must be created with new. Closing it also deletes the windows
// opened by showTypeList, which are its children.
TfrmInStats::TfrmInStats(TDM &dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

void TfrmInStats::buildLayout()
{
    setObjectName(QStringLiteral("frmInStats"));
    setWindowTitle(QStringLiteral("헌금 항목 월별 통계"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_firstDay = new QDateEdit(this);
    m_firstDay->setObjectName(QStringLiteral("DateTimePicker1"));
    m_lastDay = new QDateEdit(this);
    m_lastDay->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *edit : {m_firstDay, m_lastDay}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    // Used only inside this function, so capturing by reference is enough.
    const auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton *monthly = button("suiButton5", "검색(월별)");
    QPushButton *totals = button("BitBtn1", "검색(합산)");
    QPushButton *preview = button("suiButton1", "미리보기");
    QPushButton *excel = button("suiButton4", "엑셀저장");
    QPushButton *refresh = button("suiButton2", "새로고침");
    refresh->setEnabled(false);
    QPushButton *close = button("suiButton3", "닫기");
    row->addWidget(new QLabel(QStringLiteral("조회기간 :"), this));
    row->addWidget(m_firstDay);
    row->addWidget(new QLabel(QStringLiteral("부터"), this));
    row->addWidget(m_lastDay);
    row->addWidget(new QLabel(QStringLiteral("까지"), this));
    for (QPushButton *b : {monthly, totals, preview, excel, refresh})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid, 1);

    // These wrappers are stored in the connections, so the handler is captured by value.
    const auto guarded = [this](auto handler) { return [this, handler] { withProgramErrorMessage(handler); }; };
    connect(monthly, &QPushButton::clicked, this, guarded([this] { searchMonthly(); }));
    connect(totals, &QPushButton::clicked, this, guarded([this] { searchTotals(); }));
    connect(preview, &QPushButton::clicked, this, guarded([this] { previewMonthlyReport(); }));
    connect(excel, &QPushButton::clicked, this, guarded([this] { exportGrid(); }));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Works after either search, since both put the type name in column 0.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { withProgramErrorMessage([this, r] { showTypeList(r); }); });
    resize(1400, 600);
}

void TfrmInStats::FormShow()
{
    m_firstDay->setDate(QDate::currentDate());
    m_lastDay->setDate(QDate::currentDate());
    setTitles({QStringLiteral("헌금명"), QStringLiteral("헌금기록월"), QStringLiteral("합계")});
}

// Resets the grid for a new set of columns. clear() removes texts and headers but keeps the row
// and column counts, so both are set here. The column count has to come before the labels, because
// labels beyond the existing columns are ignored.
void TfrmInStats::setTitles(const QStringList &titles)
{
    m_grid->clear();
    m_grid->setColumnCount(int(titles.size()));
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->setRowCount(0);
    m_grid->setColumnWidth(0, 120);
}

// A period of a single day passes; only an end before the start is refused.
bool TfrmInStats::periodChecked()
{
    if (m_lastDay->date() < m_firstDay->date()) {
        dialogs().warning(QStringLiteral("검색 기간을 확인하시기 바랍니다."));
        return false;
    }
    return true;
}

// Collects what the monthly grid and the print share. nullopt means the user has already been
// warned, so callers simply return.
std::optional<TfrmInStats::MonthlyFigures> TfrmInStats::monthlyFigures()
{
    const auto months = periodMonths(m_firstDay->date(), m_lastDay->date());
    // Twelve month columns at most, so the same month of two years never adds into one column.
    if (!periodChecked())
        return std::nullopt;
    // The days are in order by now, so this refusal comes from periodMonths.
    if (!months) {
        dialogs().warning(QStringLiteral("검색 기간을 확인하시기 바랍니다."));
        return std::nullopt;
    }
    QMap<QString, Cents> budgets;
    // If a type is listed twice, the later budget replaces the earlier one.
    for (const OfferingTypeBudget &budget : m_dm.offeringTypeBudgets())
        budgets.insert(budget.type, budget.budget);
    MonthlyFigures figures{m_firstDay->date(), m_lastDay->date(), *months, {}};
    // contains() keeps a missing budget apart from one of 0: the first becomes nullopt and leaves
    // the budget cells blank, the second is shown as an amount. A budgeted type that periodByType
    // does not return gets no row.
    for (const TypeMonths &type : periodByType(m_dm, figures.first, figures.last))
        figures.rows.append(
            {type, budgets.contains(type.type) ? std::optional(budgets.value(type.type)) : std::nullopt});
    return figures;
}

void TfrmInStats::searchMonthly()
{
    // A refused period returns before the grid is touched, so the earlier result stays on screen.
    const auto figures = monthlyFigures();
    if (!figures)
        return;
    m_months = figures->months;
    QStringList titles{QStringLiteral("헌금명")};
    for (const QDate &month : m_months)
        titles.append(monthCaption(month));
    titles << QStringLiteral("합계") << QStringLiteral("예산금액") << QStringLiteral("비율(현수입/예산)")
           << QStringLiteral("차액(예산-현수입)");
    setTitles(titles);

    m_rows = figures->rows;
    // Without the dollar option amounts are in won. Only the month cells are scaled; total, budget
    // and difference are shown in full.
    const bool thousands = !glbDollarOption;
    for (const TypeBudgetRow &row : m_rows) {
        const TypeMonths &type = row.type;
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, cell(type.type, false));
        // column runs on past the months. With three months they fill columns 1 to 3, then the
        // total goes to 4, the budget to 5, the ratio to 6 and the difference to 7, in step with
        // the titles above.
        int column = 1;
        // value() returns a default amount for a month the type has no entry for.
        for (const QDate &month : m_months)
            m_grid->setItem(r, column++,
                            cell(formatAmount(monthShown(type.months.value(month), thousands), glbDollarOption)));
        m_grid->setItem(r, column++, cell(formatAmount(type.total, glbDollarOption)));
        // Without a budget these three cells stay empty. The difference turns negative once income
        // passes the budget: 100 budgeted and 130 received gives -30.
        if (row.budget) {
            m_grid->setItem(r, column++, cell(formatAmount(*row.budget, glbDollarOption)));
            m_grid->setItem(r, column++, cell(ratioText(type.total, row.budget)));
            m_grid->setItem(r, column++, cell(formatAmount(*row.budget - type.total, glbDollarOption)));
        }
    }
    m_grid->resizeColumnsToContents();
}

void TfrmInStats::searchTotals()
{
    // The headings are set before the check, so a refused period leaves an empty grid here.
    // periodMonths is not used, so its limit on the period does not apply.
    setTitles({QStringLiteral("헌금명"), QStringLiteral("헌금기록월"), QStringLiteral("합계")});
    if (!periodChecked())
        return;
    for (const TypeMonths &type : periodByType(m_dm, m_firstDay->date(), m_lastDay->date())) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, cell(type.type, false));
        // Column 1 gets no item, which is why showTypeList tests for one before reading it.
        m_grid->setItem(r, 2, cell(formatAmount(type.total, glbDollarOption)));
    }
    m_grid->resizeColumnsToContents();
}

// Builds the print and returns a pointer to a report this window owns. It is valid until the next
// successful call replaces m_report or the window is deleted. A refused period gives nullptr and
// leaves the earlier report in place.
Report *TfrmInStats::monthlyReport()
{
    // The print reads the period the boxes hold now, never the rows of an earlier search.
    const auto figures = monthlyFigures();
    if (!figures)
        return nullptr;
    const bool thousands = !glbDollarOption;
    // printInMonthlyDefinition binds its columns to these names. CodeLevel carries the budget,
    // Totsum the budget less the total.
    QStringList fields{QStringLiteral("contriname")};
    for (int i = 1; i <= 12; ++i)
        fields.append(QStringLiteral("Mon%1").arg(i));
    fields << QStringLiteral("Total") << QStringLiteral("CodeLevel") << QStringLiteral("Ratio")
           << QStringLiteral("Totsum");
    m_reportRows = std::make_unique<ListRowSource>(fields);
    for (const TypeBudgetRow &row : figures->rows) {
        QVariantList values{row.type.type};
        // All twelve month fields are filled in each row so that values and fields line up by
        // position: 1 name, 12 months and 4 figures make 17. Months past the end of the period get
        // an empty QVariant.
        for (int i = 0; i < 12; ++i)
            values.append(i < figures->months.size()
                              ? amountValue(monthShown(row.type.months.value(figures->months[i]), thousands))
                              : QVariant());
        values.append(amountValue(row.type.total));
        // Only the ratio needs a budget other than 0; a budget of 0 is still printed along with
        // its difference.
        const bool hasBudget = row.budget && *row.budget != 0;
        values.append(row.budget ? amountValue(*row.budget) : QVariant());
        values.append(hasBudget ? QVariant(percentNumber(row.type.total, *row.budget, 2)) : QVariant());
        values.append(row.budget ? amountValue(*row.budget - row.type.total) : QVariant());
        m_reportRows->append(values);
    }
    QStringList captions;
    for (const QDate &month : figures->months)
        captions.append(monthCaption(month));
    // The rows are held in a member, not a local, because the report is built on them and used
    // after this method returns.
    m_report = std::make_unique<Report>(printInMonthlyDefinition(captions, thousands, figures->first, figures->last),
                                        *m_reportRows);
    return m_report.get();
}

void TfrmInStats::previewMonthlyReport()
{
    // No message is needed for nullptr, as monthlyFigures has already shown one.
    if (Report *report = monthlyReport())
        report->previewDialog(this)->exec();
}

void TfrmInStats::exportGrid()
{
    // Exports whichever table is on screen, monthly or totals.
    if (!DBGridToExcel2(m_grid, QStringLiteral("헌금 항목 월별 통계")).isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

// Opens a window with the single contributions of the type in the given row. The span is the one
// fiscalPeriod derives from code value 20, not the dates in the boxes, so the amounts need not add
// up to the row's total.
void TfrmInStats::showTypeList(int row)
{
    if (row < 0 || row >= m_grid->rowCount() || !m_grid->item(row, 0))
        return;
    const QString type = m_grid->item(row, 0)->text();
    // After a monthly search this is the amount of the first month. After a totals search column 1
    // has no item and the text stays empty.
    const QString second = m_grid->item(row, 1) ? m_grid->item(row, 1)->text() : QString();
    const auto fiscal = fiscalPeriod(m_dm.GetCodeSValue(20));
    if (!fiscal) {
        dialogs().warning(QStringLiteral("회기 년도 설정을 진행해주시기 바랍니다."));
        return;
    }
    // Each call that gets this far opens a new window beside any earlier ones. It is deleted when
    // closed, or together with this window as its parent.
    auto *window = new QWidget(this, Qt::Window);
    window->setObjectName(QStringLiteral("FrmOutList"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("헌금항목"));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("■ 헌금항목 - ") + type + QLatin1Char('|') + second, window));
    auto *list = new QTableWidget(window);
    list->setObjectName(QStringLiteral("typeList"));
    list->setColumnCount(3);
    list->setHorizontalHeaderLabels({QStringLiteral("헌금종류"), QStringLiteral("날짜"), QStringLiteral("헌금금액")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QList<TypeContribution> rows = typeContributions(m_dm, type, fiscal->first, fiscal->last);
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        list->setItem(r, 0, cell(rows[r].type, false));
        list->setItem(r, 1, cell(rows[r].day.toString(QStringLiteral("yyyy-MM-dd")), false));
        list->setItem(r, 2, cell(formatAmount(rows[r].cash, glbDollarOption)));
    }
    list->resizeColumnsToContents();
    layout->addWidget(list);
    window->resize(480, 520);
    window->show();
    window->raise();
}

// Describes the page without holding any figures. thousands also stands for the currency: true
// means won, false dollars, and it decides the masks and the unit note. Captions past the twelfth
// are not used.
ReportDefinition printInMonthlyDefinition(const QStringList &monthCaptions, bool thousands, const QDate &first,
                                          const QDate &last)
{
    ReportDefinition report;
    report.documentName = QStringLiteral("헌금항목 월별 통계");
    report.page.orientation = QPageLayout::Landscape;
    // Months in thousands are whole numbers of thousands: the won mask shows them.
    const QString mask = amountMask(!thousands);
    const QString totalMask = amountMask(!thousands);
    const QString ratioMask = QStringLiteral("###,###.##");

    // Fits the stack on the left: heading down to 16, unit note to 24, period to 30. The sign-off
    // block ends at 26.
    report.title.height = 30;
    report.title.add(ReportElement::label(QStringLiteral("헌금항목 월별 통계"), {0, 4, 150, 12}).fontSize(18).bold());
    report.title.add(
        ReportElement::label(thousands ? QStringLiteral("(월별 단위: 천원)") : QStringLiteral("($)"), {0, 18, 80, 6})
            .fontSize(8));
    // The period signed for is on the paper, so a copy of another period cannot pass for it.
    report.title.add(ReportElement::label(QStringLiteral("조회기간 : ") + first.toString(QStringLiteral("yyyy-MM-dd")) +
                                              QStringLiteral(" ~ ") + last.toString(QStringLiteral("yyyy-MM-dd")),
                                          {0, 24, 120, 6})
                         .fontSize(9)
                         .named(QStringLiteral("period")));
    // The sign-off block.
    const qreal signLeft = 277 - 100;
    // The block is 100 wide: a caption strip of 10 and three boxes of 30. Starting at 177 it ends
    // at 277, level with the right edge of the table.
    report.title.add(ReportElement::frame({signLeft, 0, 10, 26}));
    report.title.add(ReportElement::label(QStringLiteral("결"), {signLeft, 2, 10, 10}).aligned(Qt::AlignCenter));
    report.title.add(ReportElement::label(QStringLiteral("재"), {signLeft, 14, 10, 10}).aligned(Qt::AlignCenter));
    const char *signers[] = {"회       계", "재정부장", "당 회 장"};
    // The boxes start at 187, 217 and 247. Each has 7 for its caption and 19 below for signing,
    // together the 26 of the strip.
    for (int i = 0; i < 3; ++i) {
        const qreal left = signLeft + 10 + i * 30;
        report.title.add(ReportElement::frame({left, 0, 30, 7}));
        report.title.add(
            ReportElement::label(QString::fromUtf8(signers[i]), {left, 0, 30, 7}).fontSize(8).aligned(Qt::AlignCenter));
        report.title.add(ReportElement::frame({left, 7, 30, 19}));
    }

    // Type 27 mm, twelve months of 14 mm, then total, budget, ratio and difference.
    struct Column {
        QString caption;
        QString field;
        qreal width;
        QString mask;
    };
    // The widths add up to 277: 27 + 12 x 14 + 22 + 22 + 14 + 24. Widening one column means
    // narrowing another, or the table runs past the sign-off block.
    QList<Column> columns{{QStringLiteral("헌금종류"), QStringLiteral("contriname"), 27, {}}};
    // All twelve month columns are laid out even for a shorter period; the spare ones have no
    // caption.
    for (int i = 0; i < 12; ++i)
        columns.append(
            {i < monthCaptions.size() ? monthCaptions[i] : QString(), QStringLiteral("Mon%1").arg(i + 1), 14, mask});
    columns.append({QStringLiteral("합계"), QStringLiteral("Total"), 22, totalMask});
    columns.append({QStringLiteral("예산"), QStringLiteral("CodeLevel"), 22, totalMask});
    columns.append({QStringLiteral("비율(%)"), QStringLiteral("Ratio"), 14, ratioMask});
    columns.append({QStringLiteral("차액"), QStringLiteral("Totsum"), 24, totalMask});

    report.columnHeader.height = 8;
    report.detail.height = 6;
    report.summary.height = 8;
    qreal left = 0;
    for (const Column &column : columns) {
        const QRectF header{left, 0, column.width, 8};
        report.columnHeader.add(ReportElement::frame(header));
        report.columnHeader.add(
            ReportElement::label(column.caption, header).fontSize(8).bold().aligned(Qt::AlignCenter));
        // Inset by 0.5 on either side, so the text keeps clear of the column edges.
        const QRectF value{left + 0.5, 0, column.width - 1, 6};
        const Qt::Alignment align = column.field == QLatin1String("contriname") ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                : Qt::AlignRight | Qt::AlignVCenter;
        report.detail.add(ReportElement::field(column.field, value, column.mask).fontSize(7).aligned(align));
        const QRectF sumRect{left + 0.5, 1, column.width - 1, 6};
        if (column.field == QLatin1String("contriname")) {
            report.summary.add(ReportElement::label(QStringLiteral("합계 : "), sumRect).fontSize(7).bold());
        } else if (column.field == QLatin1String("Ratio")) {
            // The overall ratio is worked out from the summed amounts, since ratios cannot be
            // added: 50 of 100 and 30 of 300 are 50% and 10%, but together 80 of 400, which is
            // 20%.
            report.summary.add(ReportElement::expressionOf(
                                   [](const ReportTotals &totals) -> QVariant {
                                       const Cents budget = centsFromStored(totals.sum(QStringLiteral("CodeLevel")));
                                       // With no budget in the sum the cell stays blank instead of
                                       // dividing by zero.
                                       if (budget == 0)
                                           return {};
                                       return percentNumber(centsFromStored(totals.sum(QStringLiteral("Total"))),
                                                            budget, 2);
                                   },
                                   sumRect, ratioMask)
                                   .fontSize(7)
                                   .aligned(align));
        } else if (column.field == QLatin1String("Totsum")) {
            // Taken from the two sums, not from the column above, which is blank for types without
            // a budget. With 80 received of 100 budgeted and 30 received without a budget, the
            // rows show 20 and a blank, while this gives 100 - 110 = -10.
            report.summary.add(ReportElement::expressionOf(
                                   [](const ReportTotals &totals) -> QVariant {
                                       return amountValue(centsFromStored(totals.sum(QStringLiteral("CodeLevel"))) -
                                                          centsFromStored(totals.sum(QStringLiteral("Total"))));
                                   },
                                   sumRect, column.mask)
                                   .fontSize(7)
                                   .aligned(align));
        } else {
            // Months, total and budget are plain sums. monthlyReport has already scaled won months
            // to thousands, so their sums are in thousands too.
            report.summary.add(amountSum(column.field, sumRect, column.mask).fontSize(7).aligned(align));
        }
        left += column.width;
    }
    // left now equals the full table width, so the rule spans all columns. The sums start at 1,
    // which leaves room for it above them.
    report.summary.add(ReportElement::line({0, 0.5}, {left, 0.5}));
    report.pageFooter.height = 8;
    report.pageFooter.add(ReportElement::label(QStringLiteral("출력일자"), {0, 1, 16, 6}).fontSize(8));
    report.pageFooter.add(ReportElement::printDate(QStringLiteral("yyyy-mm-dd"), {16, 1, 40, 6}).fontSize(8));
    report.pageFooter.add(
        ReportElement::pageNumber(QStringLiteral("Page %1"), {230, 1, 47, 6}).fontSize(8).aligned(Qt::AlignRight));
    return report;
}

} // namespace orvela::finance
