/*
 * Turns contribution search results into printed lists and sends them to the preview or the
 * printer. Each builder returns a definition made of bands whose fields name a column, and
 * ContributionRowSource answers those names row by row, so the names on both sides have to match.
 * The builders read no data themselves; the texts they leave empty sit under element names through
 * which a caller can reach them. The finished report goes through showReport, which first looks at
 * a replaceable sink, the one state shared here.
 */
#include "ContributionReports.h"

#include "FinancePrints.h"
#include "Money.h"
#include "Report.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace orvela::finance
{

namespace
{

// Holds the replacement output. The static is created on first use and handed out by reference, so
// setReportSink can assign to it; while it is empty, reports go to the real output.
std::function<void(const Report &, ReportOutput)> &reportSink()
{
    static std::function<void(const Report &, ReportOutput)> sink;
    return sink;
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Puts the title across the full 190 width and two empty search lines below it. The lists with
// sign-off boxes pass a searchWidth of 100, because those boxes begin at x 105 and would otherwise
// be overlapped.
void addHeading(ReportDefinition &d, const QString &title, qreal searchWidth)
{
    d.title.add(ReportElement::label(title, {0, 0, 190, 10})
                    .fontSize(16)
                    .bold()
                    .aligned(Qt::AlignCenter)
                    .named(QStringLiteral("QRLabel17")));
    d.title.add(ReportElement::label(QString(), {0, 14, searchWidth, 6}).named(QStringLiteral("search")));
    d.title.add(ReportElement::label(QString(), {0, 21, searchWidth, 6}).named(QStringLiteral("Search2")));
}

// Placed by the width of the page, not of a column: the page number ends at 190 in lists of one,
// two or four columns alike.
void addPageFooter(ReportDefinition &d)
{
    d.pageFooter.height = 8;
    d.pageFooter.add(ReportElement::label(QStringLiteral("출력일자"), {0, 1, 16, 6}));
    d.pageFooter.add(ReportElement::printDate(QStringLiteral("yyyy-mm-dd"), {17, 1, 40, 6}));
    d.pageFooter.add(ReportElement::pageNumber(QStringLiteral("Page %1"), {150, 1, 40, 6}).aligned(kRight));
}

// The boxes in which the treasurer, the head of finance and the chairman sign the list off.
void addSignOffBlock(ReportDefinition &d)
{
    // The caption box is 24 high to match the 6 of a signer's title plus the 18 of the space below
    // it.
    d.title.add(ReportElement::frame({105, 12, 8, 24}));
    d.title.add(ReportElement::label(QStringLiteral("결"), {105, 15, 8, 6}).aligned(Qt::AlignCenter));
    d.title.add(ReportElement::label(QStringLiteral("재"), {105, 27, 8, 6}).aligned(Qt::AlignCenter));
    const QStringList signers{QStringLiteral("회       계"), QStringLiteral("재정부장"), QStringLiteral("당 회 장")};
    for (int i = 0; i < signers.size(); ++i) {
        // The boxes follow the caption box, which ends at 113, without gaps: they start at 113,
        // 138 and 163, and the last ends at 188.
        const qreal x = 113 + 25 * i;
        d.title.add(ReportElement::frame({x, 12, 25, 6}));
        d.title.add(ReportElement::label(signers[i], {x, 12, 25, 6}).aligned(Qt::AlignCenter));
        d.title.add(ReportElement::frame({x, 18, 25, 18}));
    }
    // This row ends at 44, which is why a list using the block gives its title band a height of
    // 46.
    d.title.add(ReportElement::label(QStringLiteral("재정위원 :"), {105, 38, 30, 6}));
    d.title.add(ReportElement::label(QStringLiteral("인"), {182, 38, 6, 6}));
}

// Starts a group for each offering type with the type's name as heading. The footer is left to the
// caller, since the lists differ in what they count and add up.
ReportGroup groupByType(qreal width)
{
    ReportGroup byType;
    byType.field = QStringLiteral("CONTRINAME");
    byType.header.height = 8;
    byType.header.add(ReportElement::groupKey({0, 1, width, 6}).bold());
    return byType;
}

} // namespace

// The source keeps its own rows, in the order they came in. Nothing here sorts them by type for
// the grouped lists.
ContributionRowSource::ContributionRowSource(QList<ContributionRow> rows, bool anonymousAsName)
    : m_rows(std::move(rows)), m_anonymousAsName(anonymousAsName)
{
}

// The order matters: value() switches on the position in this list, so a new name goes at the end
// or the case numbers there have to change with it.
QStringList ContributionRowSource::fieldNames() const
{
    return {QStringLiteral("NAME"),       QStringLiteral("per_num"), QStringLiteral("ContriDay"),
            QStringLiteral("CONTRINAME"), QStringLiteral("Cash"),    QStringLiteral("TotalCash"),
            QStringLiteral("anonymous"),  QStringLiteral("sheet")};
}

QVariant ContributionRowSource::value(int row, const QString &field) const
{
    // A row outside the list gives an invalid value instead of reading past the end.
    if (row < 0 || row >= m_rows.size())
        return {};
    const ContributionRow &r = m_rows.at(row);
    switch (fieldIndex(fieldNames(), field)) {
    case 0:
        // An anonymous giver is hidden just when the list was built for that; otherwise the real
        // name is printed even though the row is marked anonymous.
        return m_anonymousAsName && r.anonymous ? QString::fromUtf8(kAnonymousName) : r.name;
    case 1:
        return r.perNum;
    case 2:
        return r.contriDay;
    case 3:
        return r.contriName;
    // Cash and TotalCash are two names for the same amount.
    case 4:
    case 5:
        return amountValue(r.cash);
    case 6:
        return r.anonymous ? 1 : 0;
    case 7:
        return QStringLiteral("1"); // the same for every row: the group of the whole sheet
    default:
        return {};
    }
}

QString currencyUnit(bool dollar)
{
    return dollar ? QStringLiteral("$") : QStringLiteral("원");
}

// One column over the full width. The detail cells repeat the x and width of their captions, so a
// column has to be moved in both bands.
ReportDefinition printSearchCash(bool dollar)
{
    const QString mask = amountMask(dollar);
    ReportDefinition d;
    d.documentName = QStringLiteral("헌금 목록");
    d.title.height = 30;
    // The title stays empty here and can be set through its element name.
    addHeading(d, QString(), 190);
    d.columnHeader.height = 8;
    d.columnHeader.add(ReportElement::label(QStringLiteral("성   명"), {0, 1, 40, 6}));
    d.columnHeader.add(ReportElement::label(QStringLiteral("헌금일자"), {45, 1, 30, 6}));
    d.columnHeader.add(ReportElement::label(QStringLiteral("헌금종류"), {80, 1, 55, 6}));
    d.columnHeader.add(ReportElement::label(QStringLiteral("금   액"), {140, 1, 50, 6}).aligned(kRight));
    d.columnHeader.add(ReportElement::line({0, 7.5}, {190, 7.5}));
    d.detail.height = 7;
    d.detail.add(ReportElement::field(QStringLiteral("NAME"), {0, 0.5, 40, 6}).named(QStringLiteral("QRExpr7")));
    d.detail.add(ReportElement::field(QStringLiteral("ContriDay"), {45, 0.5, 30, 6}, QStringLiteral("yyyy-mm-dd"))
                     .named(QStringLiteral("QRExpr11")));
    d.detail.add(
        ReportElement::field(QStringLiteral("CONTRINAME"), {80, 0.5, 55, 6}).named(QStringLiteral("QRExpr13")));
    d.detail.add(ReportElement::field(QStringLiteral("Cash"), {140, 0.5, 50, 6}, mask)
                     .aligned(kRight)
                     .named(QStringLiteral("QRExpr12")));
    d.summary.height = 12;
    d.summary.add(ReportElement::line({0, 1}, {190, 1}).withLineWidth(0.5));
    d.summary.add(ReportElement::label(QStringLiteral("총 금액 :"), {110, 3, 28, 6}).bold());
    // Uses the same mask as the detail amounts, so the total shows the same decimals as the rows
    // it adds up.
    d.summary.add(amountSum(QStringLiteral("Cash"), {140, 3, 50, 6}, mask)
                      .bold()
                      .aligned(kRight)
                      .named(QStringLiteral("QRExpr14")));
    addPageFooter(d);
    return d;
}

// Cells are laid out for a width of 190 and scaled down to the column, except date and type, which
// get their own places in a narrow column.
ReportDefinition printSearchCashGrouped(bool dollar, int columnsPerPage)
{
    const QString mask = amountMask(dollar);
    ReportDefinition d;
    d.documentName = QStringLiteral("헌금 목록");
    // Set before columnWidth() is asked, because the width depends on the number of columns.
    d.page.columns = columnsPerPage;
    const qreal w = d.page.columnWidth();
    // Scales x and width but not y or height. For a column 95 wide, at(140, 1, 50) starts at 70
    // and is 25 wide; at 190 nothing changes.
    const auto at = [w](qreal x, qreal y, qreal width) { return QRectF(x * w / 190, y, width * w / 190, 6); };
    // The date keeps its whole "yyyy-mm-dd" however narrow a column is: in a narrow column it takes
    // the room it needs from the name and type.
    const bool narrow = w < 150;
    const QRectF dateCell = narrow ? QRectF(w * 0.25, 0, 21, 6) : at(45, 0, 35);
    // Starts 1 after the date cell and ends at 0.74 of the width, about where the amount begins
    // (140 / 190). For a column 95 wide the date runs from 23.75 to 44.75 and the type from 45.75
    // to 70.3.
    const QRectF typeCell = narrow ? QRectF(w * 0.25 + 22, 0, w * 0.75 - 22 - w * 0.26, 6) : at(82, 0, 55);
    // Caption and detail share one cell and differ just in height on the band: 1 in the header,
    // 0.5 in the detail. The rectangle is taken by value, so the shared cell stays as it is.
    const auto moved = [](QRectF rect, qreal y) {
        rect.moveTop(y);
        return rect;
    };
    d.title.height = 30;
    // The title and the summary keep the full 190, as they belong to the page and not to one
    // column.
    addHeading(d, QString(), 190);
    d.columnHeader.height = 8;
    d.columnHeader.add(ReportElement::label(QStringLiteral("성   명"), at(0, 1, 40)));
    d.columnHeader.add(ReportElement::label(QStringLiteral("헌금일자"), moved(dateCell, 1)));
    d.columnHeader.add(ReportElement::label(QStringLiteral("헌금종류"), moved(typeCell, 1)));
    d.columnHeader.add(ReportElement::label(QStringLiteral("금   액"), at(140, 1, 50)).aligned(kRight));
    d.columnHeader.add(ReportElement::line({0, 7.5}, {w, 7.5}));

    ReportGroup byType = groupByType(w);
    byType.footer.height = 9;
    byType.footer.add(ReportElement::label(QStringLiteral("건 수:"), at(60, 1, 18)));
    byType.footer.add(ReportElement::count(at(78, 1, 14)).aligned(kRight));
    byType.footer.add(ReportElement::label(QStringLiteral("건"), at(93, 1, 8)));
    byType.footer.add(ReportElement::label(QStringLiteral("소계 :"), at(110, 1, 25)));
    byType.footer.add(amountSum(QStringLiteral("Cash"), at(135, 1, 55), mask).aligned(kRight));
    // The group is copied into the definition, so its footer has to be complete by now.
    d.groups.append(byType);

    d.detail.height = 7;
    d.detail.add(ReportElement::field(QStringLiteral("NAME"), at(0, 0.5, 40)));
    d.detail.add(ReportElement::field(QStringLiteral("ContriDay"), moved(dateCell, 0.5), QStringLiteral("yyyy-mm-dd"))
                     .fontSize(narrow ? 8 : 9));
    d.detail.add(ReportElement::field(QStringLiteral("CONTRINAME"), moved(typeCell, 0.5)));
    d.detail.add(ReportElement::field(QStringLiteral("Cash"), at(140, 0.5, 50), mask).aligned(kRight));

    d.summary.height = 12;
    d.summary.add(ReportElement::line({0, 1}, {190, 1}).withLineWidth(0.5));
    d.summary.add(ReportElement::label(QStringLiteral("총"), {60, 3, 8, 6}));
    d.summary.add(ReportElement::count({68, 3, 16, 6}).aligned(kRight));
    d.summary.add(ReportElement::label(QStringLiteral("건"), {85, 3, 8, 6}));
    d.summary.add(ReportElement::label(QStringLiteral("합계 :"), {110, 3, 25, 6}).bold());
    d.summary.add(amountSum(QStringLiteral("Cash"), {135, 3, 55, 6}, mask).bold().aligned(kRight));
    addPageFooter(d);
    return d;
}

// Amounts in the detail, subtotals and total end at w - 12, which leaves room for the currency
// label from w - 10 to the column's edge. For a row that is 48 + (w - 60), for a sum 40 + (w -
// 52), so the widths have to change together.
ReportDefinition printSign(bool dollar, bool groupedByType)
{
    const QString mask = amountMask(dollar);
    ReportDefinition d;
    d.documentName = QStringLiteral("결제용 헌금 명세표");
    d.page.columns = 2;
    const qreal w = d.page.columnWidth();
    d.title.height = 46;
    addHeading(d, QStringLiteral("결제용 헌금 명세표"), 100);
    addSignOffBlock(d);
    d.columnHeader.height = 8;
    d.columnHeader.add(ReportElement::label(QStringLiteral("성   명"), {0, 1, 45, 6}));
    d.columnHeader.add(ReportElement::label(QStringLiteral("금   액"), {48, 1, w - 60, 6}).aligned(kRight));
    d.columnHeader.add(ReportElement::line({0, 7.5}, {w, 7.5}));
    // The total closes the group of the whole sheet rather than a summary band: a group footer is
    // kept on the page of the last row, so the total never stands alone on a page of its own.
    ReportGroup wholeSheet;
    // This field has the same value in each row, so the group opens once and closes after the last
    // row.
    wholeSheet.field = QStringLiteral("sheet");
    wholeSheet.footer.height = 12;
    wholeSheet.footer.add(ReportElement::line({0, 1}, {w, 1}).withLineWidth(0.5));
    // With types the footer also counts the rows; without them it carries a longer caption in the
    // place of the count.
    if (groupedByType) {
        wholeSheet.footer.add(ReportElement::count({0, 3, 12, 6}).aligned(kRight));
        wholeSheet.footer.add(ReportElement::label(QStringLiteral("명"), {13, 3, 8, 6}));
        wholeSheet.footer.add(ReportElement::label(QStringLiteral("합계 :"), {22, 3, 18, 6}).bold());
    } else {
        wholeSheet.footer.add(ReportElement::label(QStringLiteral("총 합계 :"), {14, 3, 26, 6}).bold());
    }
    wholeSheet.footer.add(amountSum(QStringLiteral("Cash"), {40, 3, w - 52, 6}, mask).bold().aligned(kRight));
    wholeSheet.footer.add(
        ReportElement::label(currencyUnit(dollar), {w - 10, 3, 10, 6}).bold().named(QStringLiteral("QRLabel8")));
    // Added before the type group, so the groups stand from outer to inner.
    d.groups.append(wholeSheet);
    if (groupedByType) {
        ReportGroup byType = groupByType(w);
        byType.footer.height = 9;
        byType.footer.add(ReportElement::count({0, 1, 12, 6}).aligned(kRight));
        byType.footer.add(ReportElement::label(QStringLiteral("명"), {13, 1, 8, 6}));
        byType.footer.add(ReportElement::label(QStringLiteral("소계 :"), {24, 1, 16, 6}));
        byType.footer.add(amountSum(QStringLiteral("Cash"), {40, 1, w - 52, 6}, mask).aligned(kRight));
        // QRLabel9 exists just in the grouped form, so a caller looking for it by name has to
        // expect it to be missing otherwise.
        byType.footer.add(
            ReportElement::label(currencyUnit(dollar), {w - 10, 1, 10, 6}).named(QStringLiteral("QRLabel9")));
        d.groups.append(byType);
    }
    d.detail.height = 7;
    d.detail.add(ReportElement::field(QStringLiteral("NAME"), {0, 0.5, 45, 6}));
    d.detail.add(ReportElement::field(QStringLiteral("Cash"), {48, 0.5, w - 60, 6}, mask).aligned(kRight));
    addPageFooter(d);
    return d;
}

// Prints names without amounts, so it needs neither a currency nor a mask. Whether anonymous
// givers appear by name is decided by the row source, not here.
ReportDefinition printAdvSel(bool groupedByType)
{
    ReportDefinition d;
    d.documentName = QStringLiteral("주보용 헌금 명세표");
    d.page.columns = 4;
    const qreal w = d.page.columnWidth();
    d.title.height = 46;
    addHeading(d, QStringLiteral("주보용 헌금 명세표"), 100);
    addSignOffBlock(d);
    d.columnHeader.height = 8;
    d.columnHeader.add(ReportElement::label(QStringLiteral("성   명"), {0, 1, w, 6}));
    d.columnHeader.add(ReportElement::line({0, 7.5}, {w, 7.5}));
    // Without grouping the list carries no count, as the count sits in the type's footer.
    if (groupedByType) {
        ReportGroup byType = groupByType(w);
        byType.footer.height = 8;
        byType.footer.add(ReportElement::count({0, 1, 12, 6}).aligned(kRight));
        byType.footer.add(ReportElement::label(QStringLiteral("명"), {13, 1, 8, 6}));
        d.groups.append(byType);
    }
    d.detail.height = 7;
    d.detail.add(ReportElement::field(QStringLiteral("NAME"), {0, 0.5, w, 6}));
    addPageFooter(d);
    return d;
}

void showReport(const Report &report, ReportOutput output, QWidget *parent)
{
    // A sink takes the report in place of both outputs, so no window opens and the parent is not
    // used.
    if (reportSink()) {
        reportSink()(report, output);
        return;
    }
    if (output == ReportOutput::Preview) {
        // exec() returns when the preview is closed, so the report has to live until then, as it
        // does in the caller's hands.
        report.previewDialog(parent)->exec();
        return;
    }
    // As every other print, through the print dialog; a machine without a printer is told so.
    report.printWithDialog(parent);
}

// The sink stays in place for the whole program until it is set again, so whatever it captures has
// to live that long. An empty function counts as no sink.
void setReportSink(std::function<void(const Report &, ReportOutput)> sink)
{
    reportSink() = std::move(sink);
}

} // namespace orvela::finance
