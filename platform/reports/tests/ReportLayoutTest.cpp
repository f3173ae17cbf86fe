/*
 * Lays sample reports out with layoutReport and checks the pages it returns: which texts they
 * hold, in what order, and where they sit in millimetres. A test builds or adjusts a
 * ReportDefinition, pairs it with a row source and reads the placed items back by band and page.
 * The expected page breaks follow from band heights: upright A4 leaves 277 mm between its 10 mm
 * margins, so a changed height in a definition also moves the breaks these tests count on.
 */
#include "ReportLayout.h"
#include "SampleReports.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// The print time is handed to every layout, so the date in the page footer does not depend on the
// clock.
const QDateTime printedAt(QDate(2024, 5, 19), QTime(10, 30));

// Keeps the drawing order and the whole placed item, so callers can check position and column as
// well as text. Lines, frames and images are left out because the search runs over textItems().
QList<PlacedItem> itemsOf(const LaidOutPage &page, BandKind band)
{
    QList<PlacedItem> result;
    for (const PlacedItem &item : page.textItems())
        if (item.band == band)
            result.append(item);
    return result;
}

// Every text of the report with its page, in drawing order.
struct PagedText {
    int page;
    BandKind band;
    QString text;
};
// Pages are walked from first to last, so a sequence that runs over a page break comes out as one
// list.
QList<PagedText> pagedTexts(const LaidOutReport &report)
{
    QList<PagedText> result;
    for (int p = 0; p < report.pages.size(); ++p)
        for (const PlacedItem &item : report.pages[p].textItems())
            result.append({p, item.band, item.text});
    return result;
}

} // namespace

TEST(ReportLayout, GroupedReportPrintsHeadersSubtotalsTotalAndPageNumbersInOrder)
{
    const ListRowSource rows = samples::contributions();
    const LaidOutReport report = layoutReport(samples::groupedContributions(), rows, printedAt);
    // The three groups need 3 x (8 + 100 + 9) = 351 mm, more than one page holds, so the checks
    // below cover at least one page break.
    ASSERT_GE(report.pages.size(), 2);

    QStringList headersAndFooters;
    for (const PagedText &t : pagedTexts(report))
        if (t.band == BandKind::GroupHeader || t.band == BandKind::GroupFooter || t.band == BandKind::Summary)
            headersAndFooters.append(t.text);
    // The rows of one type stand together, so each type opens one group. Its footer counts and
    // sums that group's rows alone, 10 x 12,345 = 123,450, while the summary covers all 30.
    EXPECT_EQ(headersAndFooters, QStringList({"감사헌금", "건 수:", "10", "건",     "소계 :",   "123,450",   //
                                              "십일조",   "건 수:", "10", "건",     "소계 :",   "2,500,000", //
                                              "주일헌금", "건 수:", "10", "건",     "소계 :",   "55,000",    //
                                              "총",       "30",     "건", "합계 :", "2,678,450"}));

    for (int p = 0; p < report.pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(report.pages[p].texts(BandKind::PageFooter),
                  QStringList({"출력일자 :", "2024-05-19", QString("%1 페이지").arg(p + 1)}));
        // The column titles head every page; the title only the first.
        EXPECT_EQ(report.pages[p].texts(BandKind::ColumnHeader).value(0), "성   명");
        EXPECT_EQ(report.pages[p].texts(BandKind::Title).isEmpty(), p > 0);
    }
    EXPECT_EQ(report.pages[0].texts(BandKind::Title).value(0), "헌금종류별 금액(입력순)");
}

TEST(ReportLayout, DetailRowsShowTheirFieldsUnderTheirMasks)
{
    const ListRowSource rows = samples::contributions();
    const LaidOutReport report = layoutReport(samples::groupedContributions(), rows, printedAt);
    // A row yields four texts in the order its fields were added, so the first eight are rows 0
    // and 1.
    EXPECT_EQ(
        report.pages[0].texts(BandKind::Detail).mid(0, 8),
        QStringList({"김민준", "2024-01-07", "감사헌금", "12,345", "이민준", "2024-01-14", "감사헌금", "12,345"}));
    QStringList details;
    for (const LaidOutPage &page : report.pages)
        details += page.texts(BandKind::Detail);
    EXPECT_EQ(details.size(), 30 * 4);
    // Index 116 is 29 x 4, the start of the last row. It is the tenth of its group: nine weeks
    // after 2024-01-07 is 2024-03-10, and 1000 x 10 prints as 10,000.
    EXPECT_EQ(details.mid(116), QStringList({"임도윤", "2024-03-10", "주일헌금", "10,000"}));
}

TEST(ReportLayout, PageCountFormatAndItemsStayInsideThePaper)
{
    ReportDefinition d = samples::groupedContributions();
    // This relies on the page number being the last element added to the page footer in the sample
    // definition.
    d.pageFooter.elements.last().text = "Page %1 of %2";
    const ListRowSource rows = samples::contributions();
    const LaidOutReport report = layoutReport(d, rows, printedAt);
    const int pages = int(report.pages.size());
    const QSizeF paper = report.page.paperSize();
    for (int p = 0; p < pages; ++p) {
        EXPECT_EQ(report.pages[p].texts(BandKind::PageFooter).last(), QString("Page %1 of %2").arg(p + 1).arg(pages));
        for (const PlacedItem &item : report.pages[p].items) {
            // A rectangle with a negative height has its top and bottom swapped, so normalized()
            // is needed before comparing edges. The small tolerance absorbs floating-point error
            // in summed heights.
            EXPECT_LE(item.rect.normalized().bottom(), paper.height() - d.page.margins.bottom() + 0.001)
                << item.text.toStdString();
            EXPECT_GE(item.rect.normalized().top(), d.page.margins.top());
        }
    }
}

TEST(ReportLayout, ColumnsPutRowsSideBySideFlowingDownThenAcross)
{
    const ListRowSource rows = samples::contributions();
    for (int columns : {2, 4}) {
        SCOPED_TRACE(columns);
        // 30 rows of 20 mm: 13 per column on A4, so every column of the first page is used.
        const ReportDefinition d = samples::namesOnly(columns, 20);
        const LaidOutReport report = layoutReport(d, rows, printedAt);
        const QList<PlacedItem> details = itemsOf(report.pages[0], BandKind::Detail);
        const qreal columnWidth = d.page.columnWidth();
        // The 5 mm gaps come off the 190 mm first: two columns are (190 - 5) / 2 = 92.5 mm wide,
        // four are (190 - 15) / 4 = 43.75 mm.
        ASSERT_NEAR(columnWidth, (190.0 - (columns - 1) * 5) / columns, 0.001);

        QList<PlacedItem> firstOfColumn;
        for (int i = 0; i < details.size(); ++i) {
            const PlacedItem &item = details[i];
            // The name field starts at 0 within its column, so its left edge is the column's own.
            // With four columns, column 2 starts at 10 + 2 x 48.75 = 107.5 mm.
            EXPECT_NEAR(item.rect.left(), 10 + item.column * (columnWidth + 5), 0.001);
            if (i > 0 && item.column == details[i - 1].column)
                EXPECT_GT(item.rect.top(), details[i - 1].rect.top()) << "rows go down a column";
            if (i == 0 || item.column != details[i - 1].column) {
                if (i > 0)
                    EXPECT_EQ(item.column, details[i - 1].column + 1) << "then on to the next column";
                firstOfColumn.append(item);
            }
        }
        // Two columns take 26 rows and leave 4 for the next page. Four columns need only three for
        // the 30 rows (13 + 13 + 4), and the unused fourth gets no column title either. The
        // assertion also guards the index 1 used below.
        ASSERT_EQ(firstOfColumn.size(), qMin(columns, 3));
        for (const PlacedItem &first : firstOfColumn)
            EXPECT_DOUBLE_EQ(first.rect.top(), firstOfColumn[0].rect.top()) << "columns start side by side";
        // Row numbers start at 0, so after 13 rows in the first column the second begins with row
        // 13.
        EXPECT_EQ(firstOfColumn[1].text, rows.value(13, "NAME").toString());
        // Every column has its own column title.
        EXPECT_EQ(report.pages[0].texts(BandKind::ColumnHeader).size(), firstOfColumn.size());
    }
}

TEST(ReportLayout, LandscapeTurnsThePaperAndWidensTheColumns)
{
    ReportDefinition d = samples::namesOnly(2, 20);
    d.page.orientation = QPageLayout::Landscape;
    const ListRowSource rows = samples::contributions();
    const LaidOutReport report = layoutReport(d, rows, printedAt);
    EXPECT_NEAR(report.page.paperSize().width(), 297, 0.1);
    EXPECT_NEAR(report.page.paperSize().height(), 210, 0.1);
    // The width between the margins is now 297 - 20 = 277 mm, which gives two columns of 136 mm.
    EXPECT_NEAR(d.page.columnWidth(), (277.0 - 5) / 2, 0.001);
    // 190 mm of height hold 9 rows of 20 mm under the column title.
    EXPECT_EQ(itemsOf(report.pages[0], BandKind::Detail).size(), 18);
    // The first page takes 2 x 9 = 18 rows and the remaining 12 fit on the second.
    EXPECT_EQ(report.pages.size(), 2);
}

TEST(ReportLayout, EmptySourceStillPrintsTitleHeadersSummaryAndFooter)
{
    // The source has field names but no rows, so no group ever opens and neither a group header
    // nor a group footer is printed.
    const ListRowSource rows({"NAME", "ContriDay", "CONTRINAME", "Cash"});
    ReportDefinition d = samples::groupedContributions();
    // setText replaces the whole text of the label named "search", including the caption it had.
    d.setText("search", "검색기간 : 2024-01-01 ~ 2024-12-31");
    const LaidOutReport report = layoutReport(d, rows, printedAt);
    ASSERT_EQ(report.pages.size(), 1);
    const LaidOutPage &page = report.pages[0];
    EXPECT_EQ(page.texts(BandKind::Title),
              QStringList({"헌금종류별 금액(입력순)", "검색기간 : 2024-01-01 ~ 2024-12-31"}));
    EXPECT_EQ(page.texts(BandKind::ColumnHeader).size(), 4);
    EXPECT_TRUE(page.texts(BandKind::GroupHeader).isEmpty());
    EXPECT_TRUE(page.texts(BandKind::Detail).isEmpty());
    // The count shows 0; the "###,###" total of nothing shows nothing.
    EXPECT_EQ(page.texts(BandKind::Summary), QStringList({"총", "0", "건", "합계 :"}));
    EXPECT_EQ(page.texts(BandKind::PageFooter).last(), "1 페이지");
}

TEST(ReportLayout, GroupFooterIsNeverLeftAloneAtTheTopOfAPage)
{
    // 277 mm between the margins hold 27 rows of 10 mm; the 27th row of the first group still fits,
    // its footer would not, so the row goes over with its footer.
    ListRowSource rows({"G", "N"});
    // Rows 0 to 26 form the first group and rows 27 to 29 the second.
    for (int i = 0; i < 30; ++i)
        rows.append({i < 27 ? "가" : "나", i});
    ReportDefinition d;
    ReportGroup group;
    group.field = "G";
    group.footer.height = 10;
    group.footer.add(ReportElement::count({0, 0, 20, 10}));
    d.groups.append(group);
    d.detail.height = 10;
    d.detail.add(ReportElement::field("N", {0, 0, 20, 10}));

    const LaidOutReport report = layoutReport(d, rows, printedAt);
    ASSERT_EQ(report.pages.size(), 2);
    // 27 rows take 270 mm and leave 7, too little for the 10 mm footer. Row 26 therefore moves on,
    // and page one ends with row 25.
    EXPECT_EQ(report.pages[0].texts().last(), "25");
    // N counts from 0, so "26" is the 27th row, while the "27" after it is the count in the
    // group's footer.
    EXPECT_EQ(report.pages[1].texts().mid(0, 2), QStringList({"26", "27"}));
}

TEST(ReportLayout, GroupHeaderMovesOnWithItsFirstRowAndNewPageGroupsStartPages)
{
    ListRowSource rows({"G", "N"});
    for (int i = 0; i < 28; ++i)
        rows.append({i < 26 ? "가" : "나", i});
    ReportDefinition d;
    ReportGroup group;
    group.field = "G";
    group.header.height = 5;
    group.header.add(ReportElement::groupKey({0, 0, 20, 5}));
    d.groups.append(group);
    d.detail.height = 10;
    d.detail.add(ReportElement::field("N", {0, 0, 20, 10}));

    // Header "가" and rows 0..25 fill 265 of the 277 mm; header "나" alone would fit, with its row not.
    LaidOutReport report = layoutReport(d, rows, printedAt);
    ASSERT_EQ(report.pages.size(), 2);
    // 12 mm are left after row 25. The next header takes 5 of them, and the remaining 7 cannot
    // hold a 10 mm row.
    EXPECT_EQ(report.pages[0].texts().last(), "25");
    EXPECT_EQ(report.pages[1].texts(), QStringList({"나", "26", "27"}));

    // With 5 mm rows the band heights add up to only 5 + 130 + 5 + 10 = 150 mm, so the break now
    // comes from newPage alone. Two pages in all also means that the first group does not push out
    // an empty page before itself.
    d.groups[0].newPage = true;
    d.detail.height = 5;
    report = layoutReport(d, rows, printedAt);
    ASSERT_EQ(report.pages.size(), 2);
    EXPECT_EQ(report.pages[0].texts().first(), "가");
    EXPECT_EQ(report.pages[1].texts().first(), "나");
}

TEST(ReportLayout, NamesStartingAlikeShareOneGroupAndNestedGroupsCloseInsideOut)
{
    ListRowSource rows(
        {"kyogu", "NAME"},
        {{"1교구", "김철수"}, {"1교구", "김철민"}, {"1교구", "김영희"}, {"2교구", "김영수"}, {"2교구", "박하늘"}});
    ReportDefinition d;
    // The outer group must be appended first, as the order in d.groups is the nesting order. A
    // prefix of 0 compares and prints the whole value, while 2 groups names by their first two
    // characters, so "김철수" and "김철민" both fall under "김철".
    for (const auto &[field, prefix] : {std::pair<QString, int>{"kyogu", 0}, {"NAME", 2}}) {
        ReportGroup g;
        g.field = field;
        g.prefixLength = prefix;
        g.header.height = 5;
        g.header.add(ReportElement::groupKey({0, 0, 30, 5}));
        g.footer.height = 5;
        g.footer.add(ReportElement::count({0, 0, 30, 5}));
        d.groups.append(g);
    }
    d.detail.height = 5;
    d.detail.add(ReportElement::field("NAME", {0, 0, 30, 5}));

    // At a change of kyogu the inner footer prints before the outer one: "김영희" is followed by "1"
    // for "김영" and then "3" for "1교구".
    const LaidOutReport report = layoutReport(d, rows, printedAt);
    // "김영" starts again under 2교구: a change of the outer group opens every inner group anew.
    EXPECT_EQ(report.allTexts(), QStringList({"1교구", "김철", "김철수", "김철민", "2", "김영", "김영희", "1", "3",
                                              "2교구", "김영", "김영수", "1", "박하", "박하늘", "1", "2"}));
}

TEST(ReportLayout, NamedElementsCanBeHiddenAndImagesComeFromPathsOrImages)
{
    QTemporaryDir dir;
    QImage photo(30, 40, QImage::Format_RGB32);
    // A QImage created by size holds undefined pixels until it is filled.
    photo.fill(Qt::blue);
    const QString path = dir.filePath("1001.jpg");
    ASSERT_TRUE(photo.save(path));
    ListRowSource rows({"NAME", "photo", "Cash"}, {{"김철수", path, 1000}, {"이영희", dir.filePath("없음.jpg"), 2000}});

    ReportDefinition d;
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    d.title.height = 20;
    d.title.add(ReportElement::imageOf(logo, {0, 0, 15, 15}));
    d.title.add(ReportElement::frame({0, 0, 190, 20}));
    d.detail.height = 45;
    d.detail.add(ReportElement::field("NAME", {0, 0, 30, 5}));
    d.detail.add(ReportElement::field("Cash", {40, 0, 30, 5}, "###,###").named("amount"));
    d.detail.add(ReportElement::imageField("photo", {80, 0, 30, 40}));
    // The result tells whether an element of that name exists, so a misspelt name can be noticed.
    // It has to be set before the layout, where a hidden element yields no text at all.
    EXPECT_TRUE(d.setVisible("amount", false));
    EXPECT_FALSE(d.setVisible("nothing", false));

    const LaidOutReport report = layoutReport(d, rows, printedAt);
    EXPECT_EQ(report.allTexts(), QStringList({"김철수", "이영희"}));
    QList<PlacedItem> images;
    // The frame in the title is an item too, so images have to be picked out by kind.
    for (const PlacedItem &item : report.pages[0].items)
        if (item.kind == PlacedKind::Image)
            images.append(item);
    // The logo, then the first member's photo; a missing photo file leaves its place empty.
    ASSERT_EQ(images.size(), 2);
    // The logo comes straight from memory and keeps its exact colour. The photo went through JPEG,
    // which is lossy, so only its size is compared.
    EXPECT_EQ(images[0].image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(images[1].image.size(), QSize(30, 40));
    // Positions are measured from the corner of the paper: 10 mm margin + 80 across, and 10 mm
    // margin + 20 mm title down.
    EXPECT_EQ(images[1].rect, QRectF(90, 30, 30, 40));
}
