/*
 * Prints the grouped contributions sample to a PDF and checks what can be read back from it.
 * Before each test the fixture fixes the print date and search text, writes the file and extracts
 * its page texts, so the tests only compare. They cover the printed wording and order, the
 * agreement of layout() with the paper, and the fonts listed for the file.
 */
#include "PdfText.h"
#include "Report.h"
#include "SampleReports.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression("\\s"));
}

// The line of a page's text that holds the needle, trimmed; empty when none does.
QString lineWith(const QString &pageText, const QString &needle)
{
    for (const QString &line : pageText.split('\n'))
        if (line.contains(needle))
            return line.simplified();
    return {};
}

class GroupedReportPdf : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and keeps the test body from running. The print date
        // is set before writing because the footer is compared with a fixed day.
        ASSERT_TRUE(dir.isValid());
        report.setPrintedAt(QDateTime(QDate(2024, 5, 19), QTime(10, 30)));
        report.definition().setText("search", "검색기간 : 2024-01-01 ~ 2024-12-31");
        pdfPath = dir.filePath("헌금목록.pdf");
        ASSERT_TRUE(report.writePdf(pdfPath));
        pages = pdftext::pages(pdfPath);
    }

    QTemporaryDir dir;
    // Declared before report, whose initializer uses it: members are built in declaration order.
    ListRowSource rows = samples::contributions();
    Report report{samples::groupedContributions(), rows};
    QString pdfPath;
    QStringList pages;
};

} // namespace

TEST_F(GroupedReportPdf, PrintedTextHasEveryGroupSubtotalTotalAndPageFooterInKorean)
{
    ASSERT_EQ(pages.size(), 2);
    const QString all = pages.join('\f');
    EXPECT_EQ(lineWith(pages[0], "헌금종류별"), "헌금종류별 금액(입력순)");
    EXPECT_EQ(lineWith(pages[0], "검색기간"), "검색기간 : 2024-01-01 ~ 2024-12-31");

    // Each group header stands on a line of its own, before its subtotal line.
    const struct {
        QString type;
        QString subtotal;
    } groups[] = {{"감사헌금", "123,450"}, {"십일조", "2,500,000"}, {"주일헌금", "55,000"}};
    // Starting at -1 makes a header that is not found fail like one that is out of order.
    qsizetype previous = -1;
    for (const auto &g : groups) {
        SCOPED_TRACE(g.type.toStdString());
        // Detail lines carry the type too, so the pattern asks for a line that holds nothing else.
        const qsizetype header = all.indexOf(QRegularExpression("\\n\\s*" + g.type + "\\s*\\n"));
        ASSERT_GT(header, previous);
        const qsizetype subtotal = all.indexOf(QRegularExpression("소계 :\\s+" + g.subtotal), header);
        ASSERT_GT(subtotal, header) << all.toStdString();
        // The slice starts at this group's header, so lineWith cannot pick an earlier group's
        // subtotal line; the extra 40 characters take in what follows on the line.
        EXPECT_NE(lineWith(all.mid(header, subtotal - header + 40), "소계").indexOf("건 수: 10 건"), -1);
        previous = subtotal;
    }
    const QString totalLine = lineWith(pages[1], "합계");
    EXPECT_NE(totalLine.indexOf("총 30 건"), -1) << totalLine.toStdString();
    // The total is the sum of the three subtotals: 123,450 + 2,500,000 + 55,000.
    EXPECT_TRUE(totalLine.endsWith("합계 : 2,678,450")) << totalLine.toStdString();

    for (int p = 0; p < pages.size(); ++p) {
        const QString footer = lineWith(pages[p], "출력일자");
        EXPECT_TRUE(footer.startsWith("출력일자 : 2024-05-19")) << footer.toStdString();
        EXPECT_TRUE(footer.endsWith(QString("%1 페이지").arg(p + 1))) << footer.toStdString();
    }
    // A detail line as printed: name, date, type and masked amount.
    EXPECT_EQ(lineWith(pages[0], "김민준"), "김민준 2024-01-07 감사헌금 12,345");
}

TEST_F(GroupedReportPdf, TextModelAgreesWithThePrintedPages)
{
    const LaidOutReport laidOut = report.layout();
    ASSERT_EQ(laidOut.pages.size(), pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        // Extracted text is spaced by page position and may be broken over lines, so both sides
        // are compared without whitespace.
        const QString printed = withoutSpaces(pages[p]);
        for (const QString &text : laidOut.pages[p].texts())
            EXPECT_TRUE(printed.contains(withoutSpaces(text))) << "page " << p + 1 << " lacks " << text.toStdString();
    }
}

TEST_F(GroupedReportPdf, KoreanFontIsEmbedded)
{
    const QString fonts = pdftext::toolOutput("pdffonts", pdfPath);
    const QString line = lineWith(fonts, "NotoSansCJKkr-Regular");
    ASSERT_FALSE(line.isEmpty()) << fonts.toStdString();
    EXPECT_NE(line.indexOf(" yes "), -1) << "embedded: " << line.toStdString();
    EXPECT_FALSE(lineWith(fonts, "NotoSansCJKkr-Bold").isEmpty()) << "bold texts use the bold face";
}
