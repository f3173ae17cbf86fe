/*
 * Builds the rows and report definitions that the layout and output tests share. The rows come in
 * a fixed order, grouped by type, and the definitions refer to their fields by name. Expected
 * texts, sums and page breaks in the tests are worked out from the values and band heights here,
 * so changing one means recalculating the others.
 */
#include "SampleReports.h"

#include <QDate>

using orvela::ListRowSource;
using orvela::ReportBand;
using orvela::ReportDefinition;
using orvela::ReportElement;
using orvela::ReportGroup;

namespace samples
{

ListRowSource contributions()
{
    const QStringList surnames{"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임"};
    const QStringList given{"민준", "서연", "도윤"};
    ListRowSource rows({"NAME", "ContriDay", "CONTRINAME", "Cash"});
    // Row 23 is in group 2 at place 3: "최도윤", three weeks after 2024-01-07 and so 2024-01-28,
    // "주일헌금", 4,000. The surname follows the place and the given name the group, so all 30 names
    // differ.
    for (int i = 0; i < 30; ++i) {
        const int group = i / 10;
        const int inGroup = i % 10;
        // Rows of one type must stay next to each other, since a group ends where the value
        // changes.
        const QString type = QStringList{"감사헌금", "십일조", "주일헌금"}[group];
        const double cash = group == 0 ? 12345 : group == 1 ? 250000 : 1000 * (inGroup + 1);
        rows.append({surnames[inGroup] + given[group], QDate(2024, 1, 7).addDays(7 * inGroup), type, cash});
    }
    return rows;
}

ReportDefinition groupedContributions()
{
    // Positions are in millimetres from the top left corner of the band. The 190 mm used for
    // full-width elements is A4 less its two margins.
    ReportDefinition d;
    d.documentName = "헌금 목록";
    d.title.height = 24;
    d.title.add(
        ReportElement::label("헌금종류별 금액(입력순)", {0, 0, 190, 10}).fontSize(16).bold().aligned(Qt::AlignCenter));
    // The name lets a caller replace this text with setText before the layout.
    d.title.add(ReportElement::label("검색기간 :", {0, 12, 120, 6}).named("search"));
    d.columnHeader.height = 8;
    d.columnHeader.add(ReportElement::label("성   명", {0, 1, 40, 6}));
    d.columnHeader.add(ReportElement::label("헌금일자", {45, 1, 30, 6}));
    d.columnHeader.add(ReportElement::label("헌금종류", {80, 1, 40, 6}));
    d.columnHeader.add(ReportElement::label("금   액", {140, 1, 40, 6}).aligned(Qt::AlignRight | Qt::AlignVCenter));
    // Kept at 7.5 mm, just inside the 8 mm band.
    d.columnHeader.add(ReportElement::line({0, 7.5}, {190, 7.5}));

    ReportGroup byType;
    byType.field = "CONTRINAME";
    byType.header.height = 8;
    byType.header.add(ReportElement::groupKey({0, 1, 60, 6}).bold());
    byType.footer.height = 9;
    byType.footer.add(ReportElement::label("건 수:", {80, 1, 15, 6}));
    byType.footer.add(ReportElement::count({95, 1, 10, 6}).aligned(Qt::AlignRight | Qt::AlignVCenter));
    byType.footer.add(ReportElement::label("건", {106, 1, 6, 6}));
    byType.footer.add(ReportElement::label("소계 :", {120, 1, 18, 6}));
    byType.footer.add(
        ReportElement::sum("Cash", {140, 1, 40, 6}, "###,###").aligned(Qt::AlignRight | Qt::AlignVCenter));
    // append stores a copy, so the group has to be complete by now; later changes to byType would
    // not reach the report.
    d.groups.append(byType);

    d.detail.height = 10;
    d.detail.add(ReportElement::field("NAME", {0, 2, 40, 6}));
    d.detail.add(ReportElement::field("ContriDay", {45, 2, 30, 6}, "yyyy-mm-dd"));
    // Spelled differently from the source's "CONTRINAME", which works because field names are
    // matched without regard to case.
    d.detail.add(ReportElement::field("ContriName", {80, 2, 40, 6}));
    d.detail.add(ReportElement::field("Cash", {140, 2, 40, 6}, "###,###")
                     .aligned(Qt::AlignRight | Qt::AlignVCenter)
                     .named("amount"));

    d.summary.height = 12;
    d.summary.add(ReportElement::line({0, 1}, {190, 1}).withLineWidth(0.5));
    d.summary.add(ReportElement::label("총", {80, 3, 6, 6}));
    // The same count element as in the group footer, but in the summary it covers all rows, 30
    // instead of 10.
    d.summary.add(ReportElement::count({86, 3, 10, 6}).aligned(Qt::AlignRight | Qt::AlignVCenter));
    d.summary.add(ReportElement::label("건", {97, 3, 6, 6}));
    d.summary.add(ReportElement::label("합계 :", {120, 3, 18, 6}).bold());
    d.summary.add(
        ReportElement::sum("Cash", {140, 3, 40, 6}, "###,###").bold().aligned(Qt::AlignRight | Qt::AlignVCenter));

    d.pageFooter.height = 8;
    d.pageFooter.add(ReportElement::label("출력일자 :", {0, 1, 20, 6}));
    d.pageFooter.add(ReportElement::printDate("yyyy-mm-dd", {20, 1, 30, 6}));
    // Must stay the last element of this band, because a test changes its text through
    // elements.last().
    d.pageFooter.add(
        ReportElement::pageNumber("%1 페이지", {150, 1, 40, 6}).aligned(Qt::AlignRight | Qt::AlignVCenter));
    return d;
}

ReportDefinition namesOnly(int columns, qreal detailHeight)
{
    ReportDefinition d;
    d.page.columns = columns;
    d.columnHeader.height = 8;
    d.columnHeader.add(ReportElement::label("성   명", {0, 0, 40, 6}));
    d.detail.height = detailHeight;
    // The field is as tall as its band, and its 40 mm still fit the 43.75 mm columns of a
    // four-column page.
    d.detail.add(ReportElement::field("NAME", {0, 0, 40, detailHeight}));
    return d;
}

} // namespace samples
