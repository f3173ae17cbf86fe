/*
 * Builds three finance prints, each as a pair: a definition that lays out bands and elements, and
 * a row source that fills them. The two halves meet through field names, so a name must be spelled
 * the same in the layout, the rows and the footer sums. Money is handled as Cents, put into cells
 * through amountValue and read back through centsFromStored when a band adds up a column. The
 * budget and monthly prints share one merged, sorted list of lines and group it by BudgetGroup.
 * glbDollarOption is read while definitions and rows are being built, so both halves of a print
 * have to be made under the same setting.
 */
#include "FinancePrints.h"

#include "FinanceSql.h"
#include "FinanceState.h"
#include "ReportTotals.h"

#include <cmath>

namespace orvela::finance
{

namespace
{

QString amountMask()
{
    // The qualifier is needed: inside this function the unqualified name finds the overload
    // without parameters, which hides the one taking the option. The mask text is fixed at this
    // moment, so a definition already built keeps its mask when the option changes later.
    return finance::amountMask(glbDollarOption);
}

// Puts an amount into a row in the same form that the sums later hand to centsFromStored, so a
// cell and its total stay on one scale.
QVariant decimal(Cents cents)
{
    return amountValue(cents);
}

// Linear search for the first entry with this account code. The result points into the caller's
// list, so it holds only while that list lives unchanged; null means nothing was spent on the
// account, which the row builders count as zero.
const AccountSpending *spendingOf(const QList<AccountSpending> &spending, const QString &account)
{
    for (const AccountSpending &sum : spending) {
        if (sum.account == account)
            return &sum;
    }
    return nullptr;
}

// An invalid QVariant, not 0, stands for a ratio that cannot be formed, so the cell has no value.
// Spending 50 of a budget of 200 gives 25, while a budget of zero or less gives nothing and is
// never divided by.
QVariant ratioValue(Cents spent, Cents budget)
{
    return budget > 0 ? QVariant(percentNumber(spent, budget, 2)) : QVariant();
}

// SUM(Total)/SUM(AmountMoney)*100, nothing when nothing was budgeted.
ReportElement::Expression ratioOfSums()
{
    // The footer ratio is worked out from the two sums, because ratios of single rows cannot be
    // added. Rows of 50 of 100 and 10 of 300 have ratios of 50 and about 3.33, but the group
    // stands at 60 of 400, which is 15.
    return [](const ReportTotals &totals) -> QVariant {
        return ratioValue(centsFromStored(totals.sum(QStringLiteral("Total"))),
                          centsFromStored(totals.sum(QStringLiteral("AmountMoney"))));
    };
}

// Budget less spending over the whole band, used in place of a sum of the Totsum column. An
// account without a budget line leaves its own Totsum empty, yet its Total is still taken off
// here. With 1,000 budgeted and 600 spent altogether, the footer gives 400 even if part of the 600
// had no budget.
ReportElement::Expression differenceOfSums()
{
    return [](const ReportTotals &totals) -> QVariant {
        return amountValue(centsFromStored(totals.sum(QStringLiteral("AmountMoney"))) -
                           centsFromStored(totals.sum(QStringLiteral("Total"))));
    };
}

// The signature boxes of the title band: one column per office, headed by the vertical "결"/"재".
void addApprovalBox(ReportBand &band, const QStringList &offices, qreal right,
                    const QString &first = QStringLiteral("결"), const QString &second = QStringLiteral("재"))
{
    constexpr qreal boxWidth = 20, headHeight = 6, signHeight = 14, sideWidth = 6;
    // The box is placed by its right edge and grows leftwards with the number of offices. Three
    // offices ending at 190 take 6 + 3 * 20 = 66 and start at 124, so a report title on the left
    // has to end before that.
    const qreal left = right - sideWidth - boxWidth * offices.size();
    band.add(ReportElement::frame({left, 0, sideWidth, headHeight + signHeight}));
    band.add(ReportElement::label(first, {left, 2, sideWidth, 7}).aligned(Qt::AlignCenter));
    band.add(ReportElement::label(second, {left, 11, sideWidth, 7}).aligned(Qt::AlignCenter));
    for (int i = 0; i < offices.size(); ++i) {
        const qreal x = left + sideWidth + i * boxWidth;
        band.add(ReportElement::frame({x, 0, boxWidth, headHeight}));
        // The tall empty frame under each office name is the space for the signature; 6 + 14
        // matches the height of the side frame, so the bottom edges line up.
        band.add(ReportElement::frame({x, headHeight, boxWidth, signHeight}));
        band.add(ReportElement::label(offices[i], {x, 0, boxWidth, headHeight}).aligned(Qt::AlignCenter).fontSize(7));
    }
}

void addPageFooter(ReportDefinition &report, qreal width)
{
    report.pageFooter.height = 7;
    report.pageFooter.add(ReportElement::label(QStringLiteral("출력일자"), {0, 1, 16, 5}).fontSize(7));
    report.pageFooter.add(ReportElement::printDate(QStringLiteral("yyyy-mm-dd"), {16, 1, 30, 5}).fontSize(7));
    // Only the page number depends on the width, which must be the printed width of the report: at
    // 190 it occupies 160 to 190, at 277 it occupies 247 to 277.
    report.pageFooter.add(ReportElement::pageNumber(QStringLiteral("Page %1"), {width - 30, 1, 30, 5})
                              .aligned(Qt::AlignRight)
                              .fontSize(7));
}

// One printed column. The caption is a UTF-8 literal and has to be converted with fromUtf8; the
// width is in the same unit as the element rectangles.
struct Column {
    const char *caption;
    qreal width;
};

// A budget line as printed; the accounts spent on without a budget line print with an empty budget.
struct PrintedLine {
    // For an account without a budget this is a line made up by unbudgetedAccounts, so its amount
    // must not be printed; the flag below tells the row builders so.
    BudgetLine line;
    bool budgeted = true;
};

// Merges both kinds of line into the order of printing. Codes are compared as text, so "110" comes
// before "20". The stable sort keeps lines with equal codes in the order they were added, budgeted
// ones first.
QList<PrintedLine> printedLines(const QList<BudgetLine> &lines, const QList<AccountSpending> &spending)
{
    QList<PrintedLine> printed;
    for (const BudgetLine &line : lines)
        printed.append({line, true});
    for (const BudgetLine &line : unbudgetedAccounts(lines, spending))
        printed.append({line, false});
    // By account code, so an account's group stays together under its group heading.
    std::stable_sort(printed.begin(), printed.end(),
                     [](const PrintedLine &a, const PrintedLine &b) { return a.line.alias < b.line.alias; });
    return printed;
}

} // namespace

// The field name is copied into the expression because it is evaluated after this function has
// returned. The addition is done on the stored values of the band and turned into Cents once, then
// back into a cell value for the mask.
ReportElement amountSum(const QString &field, const QRectF &rect, const QString &mask)
{
    return ReportElement::expressionOf(
        [field](const ReportTotals &totals) { return amountValue(centsFromStored(totals.sum(field))); }, rect, mask);
}

// Applies to the month columns alone; Total and AmountMoney stay in full. Without the dollar
// option the month cells therefore need not add up to the Total beside them: 1,400 won in each
// month shows as 1 twelve times next to a Total of 16,800.
Cents monthCell(Cents cents)
{
    // Thousands of won, rounded to the whole thousand as the cell shows it.
    return glbDollarOption ? cents : inThousands(cents);
}

// ---- expense budget ---------------------------------------------------------------------------------

ReportDefinition budgetReportDefinition()
{
    ReportDefinition report;
    report.documentName = QStringLiteral("예산 현황(지출지부)");
    report.title.height = 24;
    report.title.add(ReportElement::label(QStringLiteral("예산 현황(지출지부)"), {0, 4, 110, 12}).fontSize(16).bold());
    addApprovalBox(report.title,
                   {QStringLiteral("회       계"), QStringLiteral("재정부장"), QStringLiteral("당 회 장")}, 190);
    const Column columns[] = {{"지출항", 35},     {"지출목", 45},  {"예산금액", 28},
                              {"현지출금액", 28}, {"비율(%)", 20}, {"잔액", 30}};
    // Runs parallel to the columns above, index by index, and the loop below relies on the
    // positions: 0 and 1 are text, 2 to 5 are amounts, 4 is the ratio and 5 the difference. A new
    // column needs an entry in both arrays, a new loop bound and a check of these numbers.
    const char *fields[] = {"BudgetGroup", "BudgetName", "AmountMoney", "Total", "ratio", "Totsum"};
    report.columnHeader.height = 7;
    report.detail.height = 6;
    ReportGroup group;
    group.field = QStringLiteral("BudgetGroup");
    group.header.height = 6;
    group.header.add(ReportElement::groupKey({0, 0, 80, 6}).bold());
    group.footer.height = 7;
    report.summary.height = 8;
    // The subtotal and total captions fill 35 to 80, the place of the second column, and so end
    // where the first amount column begins.
    group.footer.add(ReportElement::label(QStringLiteral("소계 : "), {35, 0, 45, 6}).aligned(Qt::AlignRight).bold());
    report.summary.add(ReportElement::label(QStringLiteral("합계 : "), {35, 1, 45, 6}).aligned(Qt::AlignRight).bold());
    qreal left = 0;
    for (int i = 0; i < 6; ++i) {
        // Header, detail and both sums share this rectangle, which keeps a column aligned through
        // all bands. The left edges run 0, 35, 80, 108, 136, 156 and the last column ends at 186,
        // inside the printed width of 190.
        const QRectF cell{left, 0, columns[i].width, 6};
        const bool amount = i >= 2;
        const QString mask = i == 4 ? QStringLiteral("###,###.##") : amountMask();
        report.columnHeader.add(
            ReportElement::label(QString::fromUtf8(columns[i].caption), cell)
                .bold()
                .aligned(amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        report.detail.add(ReportElement::field(QString::fromLatin1(fields[i]), cell, amount ? mask : QString())
                              .aligned(amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter)
                              .fontSize(8));
        if (amount) {
            // The same expression serves the group footer and the summary, because the totals
            // passed to it belong to the band being printed. The first gives the subtotal of a
            // group, the second the total of the report.
            for (ReportBand *band : {&group.footer, &report.summary}) {
                ReportElement sum = i == 4   ? ReportElement::expressionOf(ratioOfSums(), cell, mask)
                                    : i == 5 ? ReportElement::expressionOf(differenceOfSums(), cell, mask)
                                             : amountSum(QString::fromLatin1(fields[i]), cell, mask);
                band->add(sum.aligned(Qt::AlignRight | Qt::AlignVCenter).fontSize(8));
            }
        }
        left += columns[i].width;
    }
    report.columnHeader.add(ReportElement::line({0, 6.5}, {190, 6.5}));
    // Appending stores a copy of the group, so this has to come after the loop has filled its
    // footer; elements added to the local group later would not reach the report.
    report.groups.append(group);
    addPageFooter(report, 190);
    return report;
}

// The values of a row are matched to the field list by position, so both appended rows must follow
// its order and keep all eight values.
ListRowSource budgetReportRows(const QList<BudgetLine> &lines, const QList<AccountSpending> &spending)
{
    ListRowSource rows({QStringLiteral("BudgetAlias"), QStringLiteral("BudgetGroup"), QStringLiteral("BudgetName"),
                        QStringLiteral("BudgetTerm"), QStringLiteral("AmountMoney"), QStringLiteral("Total"),
                        QStringLiteral("ratio"), QStringLiteral("Totsum")});
    for (const PrintedLine &printed : printedLines(lines, spending)) {
        const BudgetLine &line = printed.line;
        const AccountSpending *spent = spendingOf(spending, line.alias);
        const Cents total = spent ? spent->total : 0;
        // A budgeted line always gets a difference, even without a ratio: an amount of 0 with 500
        // spent prints an empty ratio and -500. An account without a budget line shows its
        // spending only.
        if (printed.budgeted)
            rows.append({line.alias, line.group, line.name, line.term, decimal(line.amount), decimal(total),
                         ratioValue(total, line.amount), decimal(line.amount - total)});
        else
            rows.append(
                {line.alias, line.group, line.name, line.term, QVariant(), decimal(total), QVariant(), QVariant()});
    }
    return rows;
}

// ---- settlement -------------------------------------------------------------------------------------

ReportDefinition settlementReportDefinition(const CashBook &book, const QDate &from, const QDate &to)
{
    const QString mask = amountMask();
    const QString unit = glbDollarOption ? QStringLiteral("$") : QStringLiteral("원");
    ReportDefinition report;
    report.documentName = QStringLiteral("재정 결산 보고");
    ReportBand &title = report.title;
    title.add(ReportElement::label(QStringLiteral("재정 결산 보고"), {0, 4, 90, 12}).fontSize(18).bold());
    // The right edge of 144 is the left edge of the second box: two offices and the side column
    // take 46, and 190 - 46 = 144. The two boxes thus stand side by side from 98 to 190. A change
    // in the number of offices of the second box moves this edge.
    addApprovalBox(title, {QStringLiteral("기장담당"), QStringLiteral("출납담당")}, 92 + 52, QStringLiteral("일"),
                   QStringLiteral("자"));
    addApprovalBox(title, {QStringLiteral("재정부장"), QStringLiteral("당 회 장")}, 190);
    title.add(ReportElement::label(QStringLiteral("기간: ") + isoDate(from) + QStringLiteral(" ~ ") + isoDate(to),
                                   {0, 24, 120, 6})
                  .named(QStringLiteral("Search")));
    const QPair<const char *, Cents> totals[] = {{"이 월 금 액  계", book.carriedOver},
                                                 {"수 입 금 액  계", book.periodIncome},
                                                 {"지 출 금 액  계", book.periodExpense},
                                                 {"마 감 잔 액  계", book.closingBalance()}};
    // From here on y is the running top of the next block. The four total rows take 32 to 64, and
    // the gap after them puts the income block at 68.
    qreal y = 32;
    for (const auto &[caption, cents] : totals) {
        title.add(ReportElement::frame({20, y, 150, 8}));
        title.add(ReportElement::label(QString::fromUtf8(caption), {24, y, 60, 8}).bold());
        // An expression is used for a fixed figure so that it passes through the amount mask. The
        // value is captured by copy since the array it comes from ends with this function.
        title.add(ReportElement::expressionOf([cents](const ReportTotals &) { return amountValue(cents); },
                                              {90, y, 60, 8}, mask)
                      .aligned(Qt::AlignRight | Qt::AlignVCenter));
        title.add(ReportElement::label(unit, {152, y, 14, 8}));
        y += 8;
    }
    y += 4;
    title.add(ReportElement::frame({0, y, 12, 36}));
    title.add(ReportElement::label(QStringLiteral("수입"), {0, y + 8, 12, 8}).aligned(Qt::AlignCenter));
    title.add(ReportElement::label(QStringLiteral("내역"), {0, y + 18, 12, 8}).aligned(Qt::AlignCenter));
    // Named slots column by column; the last slot holds what the named ones cannot.
    Cents others = 0;
    // Items from index 17 on have no slot of their own. With 20 items the last three are added
    // together here; with 17 or fewer the loop does not run and the sum stays 0.
    for (int i = kIncomeSlots; i < book.incomeItems.size(); ++i)
        others += book.incomeItems[i].second;
    // Counts one past the named slots, giving 18 cells in three columns of six. The slot number
    // picks the column by division and the row by remainder: slot 8 is in column 1, row 2, at x 73
    // and 12 below the top of the block.
    for (int slot = 0; slot <= kIncomeSlots; ++slot) {
        const qreal x = 14 + (slot / 6) * 59;
        const qreal top = y + (slot % 6) * 6;
        QString name;
        QVariant amount;
        // This test comes first because with more than 17 items the index is also valid in the
        // list, and the cell would then show a single item in place of the remainder. Slots past
        // the end of the list keep an empty name and an invalid amount, but are still added so
        // that their element names exist.
        if (slot == kIncomeSlots) {
            name = QStringLiteral("그 외");
            amount = amountValue(others);
        } else if (slot < book.incomeItems.size()) {
            name = book.incomeItems[slot].first;
            amount = amountValue(book.incomeItems[slot].second);
        }
        title.add(ReportElement::label(name, {x, top, 30, 6})
                      .fontSize(8)
                      .named(QStringLiteral("IncomeName%1").arg(slot + 1)));
        title.add(
            ReportElement::expressionOf([amount](const ReportTotals &) { return amount; }, {x + 30, top, 27, 6}, mask)
                .aligned(Qt::AlignRight | Qt::AlignVCenter)
                .fontSize(8));
    }
    y += 38;
    title.add(ReportElement::label(QStringLiteral("수 입 금 액  계 "), {90, y, 40, 7}).bold());
    title.add(
        ReportElement::expressionOf([income = book.periodIncome](const ReportTotals &) { return amountValue(income); },
                                    {130, y, 40, 7}, mask)
            .aligned(Qt::AlignRight | Qt::AlignVCenter));
    title.add(ReportElement::label(unit, {172, y, 14, 7}));
    y += 10;
    title.add(ReportElement::label(QStringLiteral("지 출 내 역"), {0, y, 80, 8}).fontSize(12).bold());
    // The height is set once everything is placed: the income block ends at 104, the total line
    // starts at 106 and the expense heading at 116, which makes 126. Anything inserted above has
    // to move y along, or the expense rows would run into it.
    title.height = y + 10;

    report.columnHeader.height = 7;
    const Column columns[] = {{"항", 40}, {"목", 50}, {"금   액", 35}, {"적   요", 65}};
    const char *fields[] = {"GroupNAME", "NAME", "Amount", "refMemo"};
    report.detail.height = 6;
    qreal left = 0;
    for (int i = 0; i < 4; ++i) {
        // The 2 taken off each cell keeps a right-aligned amount apart from the text that follows
        // it.
        const QRectF cell{left, 0, columns[i].width - 2, 6};
        const Qt::Alignment align = i == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        report.columnHeader.add(
            ReportElement::label(QString::fromUtf8(columns[i].caption), cell).bold().aligned(align));
        report.detail.add(ReportElement::field(QString::fromLatin1(fields[i]), cell, i == 2 ? mask : QString())
                              .aligned(align)
                              .fontSize(8));
        left += columns[i].width;
    }
    report.columnHeader.add(ReportElement::line({0, 6.5}, {190, 6.5}));
    report.summary.height = 9;
    report.summary.add(
        ReportElement::label(QStringLiteral("지출금액 계 : "), {60, 2, 30, 6}).aligned(Qt::AlignRight).bold());
    // Placed by hand under the amount column, which starts at 40 + 50 = 90 and is 33 wide after
    // the gap. A changed column width must be carried over to this rectangle.
    report.summary.add(
        amountSum(QStringLiteral("Amount"), {90, 2, 33, 6}, mask).aligned(Qt::AlignRight | Qt::AlignVCenter));
    report.summary.add(ReportElement::label(unit, {125, 2, 14, 6}));
    addPageFooter(report, 190);
    return report;
}

// One row per expense in the order of the cash book. The definition has no groups, so the group
// name is printed on each row.
ListRowSource settlementReportRows(const CashBook &book)
{
    ListRowSource rows(
        {QStringLiteral("GroupNAME"), QStringLiteral("NAME"), QStringLiteral("Amount"), QStringLiteral("refMemo")});
    for (const SettlementExpense &expense : book.expenses)
        rows.append({expense.group, expense.name, decimal(expense.amount), expense.memo});
    return rows;
}

// ---- monthly expense statistics ----------------------------------------------------------------------

ReportDefinition monthlyReportDefinition()
{
    const QString mask = amountMask();
    ReportDefinition report;
    report.documentName = QStringLiteral("지출항목 월별 통계");
    report.page.orientation = QPageLayout::Landscape;
    report.title.height = 24;
    report.title.add(ReportElement::label(QStringLiteral("지출항목 월별 통계"), {0, 4, 150, 12}).fontSize(16).bold());
    addApprovalBox(report.title,
                   {QStringLiteral("회       계"), QStringLiteral("재정부장"), QStringLiteral("당 회 장")}, 277);
    QList<QPair<QString, qreal>> columns{{QStringLiteral("지출항"), 22}, {QStringLiteral("지출목"), 26}};
    QStringList fields{QStringLiteral("BudgetGroup"), QStringLiteral("BudgetName")};
    for (int m = 1; m <= 12; ++m) {
        // Each pass adds a caption and its field together, which keeps the two lists the same
        // length; the drawing loop uses one index for both.
        columns.append({QStringLiteral("%1월").arg(m), 14});
        fields.append(QStringLiteral("Mon%1").arg(m));
    }
    // These widths fill the page exactly: 48 for the names, 12 * 14 = 168 for the months and 61
    // here make 277, the width given to the header line and footer. Widening one column means
    // narrowing another.
    columns += {{QStringLiteral("합계"), 17},
                {QStringLiteral("예산"), 17},
                {QStringLiteral("비율(%)"), 12},
                {QStringLiteral("차액"), 15}};
    fields +=
        {QStringLiteral("Total"), QStringLiteral("AmountMoney"), QStringLiteral("Ratio"), QStringLiteral("Totsum")};
    report.columnHeader.height = 7;
    report.detail.height = 5;
    ReportGroup group;
    group.field = QStringLiteral("BudgetGroup");
    group.header.height = 5;
    group.header.add(ReportElement::groupKey({0, 0, 60, 5}).bold().fontSize(8));
    group.footer.height = 6;
    report.summary.height = 7;
    group.footer.add(
        ReportElement::label(QStringLiteral("소계 : "), {0, 0, 48, 5}).aligned(Qt::AlignRight).bold().fontSize(7));
    report.summary.add(
        ReportElement::label(QStringLiteral("합계 : "), {0, 1, 48, 5}).aligned(Qt::AlignRight).bold().fontSize(7));
    qreal left = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const QRectF cell{left, 0, columns[i].second - 0.5, 5};
        const bool amount = i >= 2;
        const Qt::Alignment align = amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        // This print spells the field "Ratio", the budget print "ratio". The comparison is
        // case-sensitive, and a mismatch would give the column the amount mask and a plain sum.
        const QString cellMask = fields[i] == QLatin1String("Ratio") ? QStringLiteral("###,###.##") : mask;
        report.columnHeader.add(ReportElement::label(columns[i].first, cell).bold().aligned(align).fontSize(7));
        report.detail.add(
            ReportElement::field(fields[i], cell, amount ? cellMask : QString()).aligned(align).fontSize(6.5));
        if (amount) {
            for (ReportBand *band : {&group.footer, &report.summary}) {
                // The month columns fall through to the plain sum, so their footers add the month
                // cells as already rounded to thousands and agree with what is printed above them.
                ReportElement sum = fields[i] == QLatin1String("Ratio")
                                        ? ReportElement::expressionOf(ratioOfSums(), cell, cellMask)
                                    : fields[i] == QLatin1String("Totsum")
                                        ? ReportElement::expressionOf(differenceOfSums(), cell, cellMask)
                                        : amountSum(fields[i], cell, cellMask);
                band->add(sum.aligned(align).fontSize(6.5));
            }
        }
        left += columns[i].second;
    }
    report.columnHeader.add(ReportElement::line({0, 6.5}, {277, 6.5}));
    report.groups.append(group);
    addPageFooter(report, 277);
    return report;
}

ListRowSource monthlyReportRows(const QList<BudgetLine> &lines, const QList<AccountSpending> &spending)
{
    // Twenty fields in all: five for the line, twelve months and three results. The rows below are
    // put together in the same three steps and must keep that order.
    QStringList fields{QStringLiteral("BudgetAlias"), QStringLiteral("BudgetGroup"), QStringLiteral("BudgetName"),
                       QStringLiteral("BudgetTerm"), QStringLiteral("AmountMoney")};
    for (int m = 1; m <= 12; ++m)
        fields.append(QStringLiteral("Mon%1").arg(m));
    fields += {QStringLiteral("Total"), QStringLiteral("Ratio"), QStringLiteral("Totsum")};
    ListRowSource rows(fields);
    for (const PrintedLine &printed : printedLines(lines, spending)) {
        const BudgetLine &line = printed.line;
        const AccountSpending *spent = spendingOf(spending, line.alias);
        const Cents total = spent ? spent->total : 0;
        QVariantList row{line.alias, line.group, line.name, line.term,
                         printed.budgeted ? decimal(line.amount) : QVariant()};
        // The index runs from 0 here, so months[0] lands in the field Mon1. An account without
        // spending gets twelve zeros, not empty cells.
        for (int m = 0; m < 12; ++m)
            row.append(decimal(spent ? monthCell(spent->months[m]) : 0));
        if (printed.budgeted)
            row += {decimal(total), ratioValue(total, line.amount), decimal(line.amount - total)};
        else
            row += {decimal(total), QVariant(), QVariant()};
        rows.append(row);
    }
    return rows;
}

} // namespace orvela::finance
