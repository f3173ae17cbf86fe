/*
 * Sends reports through their real outputs, writePdf, print and the preview dialog, and reads the
 * resulting PDFs back as text and through pdfinfo. Printing and preview are steered into PDF files
 * by a QPrinter in PDF format, so all outputs can be compared the same way. The last test covers
 * printing that cannot start, with recorded dialogs in place of ones that would wait for a user.
 */
#include "PdfText.h"
#include "RecordingDialogs.h"
#include "Report.h"
#include "SampleReports.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// Page size in points as pdfinfo reports it, e.g. "841.89 x 595.276".
QSizeF pdfPageSize(const QString &pdfPath)
{
    // pdfinfo pads its labels with a varying number of blanks, hence \s+. When nothing matches,
    // the result is an invalid size of -1 x -1, which no paper size equals, so a missing file
    // fails the comparison.
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(pdftext::toolOutput("pdfinfo", pdfPath));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The callback receives a printer already aimed at the file and may still change its page
// settings. No result is passed back: a print that fails shows up when the caller reads the file.
// The printer is gone by then.
void printToPdf(const QString &path, const std::function<void(QPrinter &)> &print)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    print(printer);
}

// googletest builds a new fixture for each test, so tests share no files. The directory and its
// contents are removed with the fixture.
class ReportOutput : public testing::Test
{
protected:
    QTemporaryDir dir;
    ListRowSource rows = samples::contributions();
};

} // namespace

TEST_F(ReportOutput, PaperFollowsTheOrientationInEveryOutput)
{
    const struct {
        QPageLayout::Orientation orientation;
        // A4 in points, at 72 to the inch: 210 mm / 25.4 x 72 = 595.276 and 297 mm gives 841.89.
        QSizeF points;
    } cases[] = {{QPageLayout::Portrait, {595.276, 841.89}}, {QPageLayout::Landscape, {841.89, 595.276}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.orientation));
        ReportDefinition d = samples::groupedContributions();
        d.page.orientation = c.orientation;
        Report report(d, rows);
        const QString written = dir.filePath("written.pdf");
        const QString printed = dir.filePath("printed.pdf");
        ASSERT_TRUE(report.writePdf(written));
        // Whatever paper the printer had before, the report's own paper is used.
        printToPdf(printed, [&](QPrinter &printer) {
            // The printer starts with the opposite orientation, so the size check fails if print()
            // leaves the printer's paper as it was.
            printer.setPageOrientation(c.orientation == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
            report.print(printer);
        });
        for (const QString &path : {written, printed}) {
            const QSizeF size = pdfPageSize(path);
            EXPECT_NEAR(size.width(), c.points.width(), 1) << path.toStdString();
            EXPECT_NEAR(size.height(), c.points.height(), 1) << path.toStdString();
            // The PDF must have as many pages as the layout, so neither output may drop a page or
            // add a blank one.
            EXPECT_EQ(pdftext::pages(path).size(), report.layout().pages.size());
        }
        // value(0) gives an empty string when there are no pages, so the check fails instead of
        // reading past the list.
        EXPECT_NE(pdftext::pages(printed).value(0).indexOf("헌금종류별 금액(입력순)"), -1);
    }
}

TEST_F(ReportOutput, PreviewDialogIsConfiguredAndPaintsTheReport)
{
    ReportDefinition d = samples::groupedContributions();
    d.page.orientation = QPageLayout::Landscape;
    Report report(d, rows);
    const std::unique_ptr<QPrintPreviewDialog> preview = report.previewDialog();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "헌금 목록");
    EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    // Placed items already include the margins in their positions. With fullPage the printer's
    // origin is the corner of the paper, otherwise its margins would be added a second time.
    EXPECT_TRUE(preview->printer()->fullPage());

    // What the preview paints when asked is the report itself.
    const QString path = dir.filePath("preview.pdf");
    // Emitting the signal directly runs the painting code without showing the dialog, and the PDF
    // printer passed here takes the place of the preview's own.
    printToPdf(path, [&](QPrinter &printer) { emit preview->paintRequested(&printer); });
    const QStringList pages = pdftext::pages(path);
    ASSERT_FALSE(pages.isEmpty());
    // The grand total stands in the summary after the last row, so finding it on the last page
    // shows that painting went through to the end.
    EXPECT_NE(pages.last().indexOf("2,678,450"), -1);
}

TEST_F(ReportOutput, DocumentTitleIsTheReportTitleInEveryOutput)
{
    const struct {
        QString documentName;
        QString expected;
    } cases[] = {{"헌금 목록", "헌금 목록"}, {"", "헌금종류별 금액(입력순)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        ReportDefinition d = samples::groupedContributions();
        d.documentName = c.documentName;
        Report report(d, rows);
        const QString written = dir.filePath("titled.pdf");
        const QString printed = dir.filePath("titled-print.pdf");
        ASSERT_TRUE(report.writePdf(written));
        printToPdf(printed, [&](QPrinter &printer) { report.print(printer); });
        for (const QString &path : {written, printed}) {
            // pdfinfo prints one property per line, so ^ and $ must match at line ends, which
            // needs MultilineOption. Without a match the captured text is empty and differs from
            // both expected titles.
            const QRegularExpressionMatch title =
                QRegularExpression("^Title:\\s+(.*)$", QRegularExpression::MultilineOption)
                    .match(pdftext::toolOutput("pdfinfo", path));
            EXPECT_EQ(title.captured(1).trimmed(), c.expected) << path.toStdString();
        }
        // The temporary dialog lives until the end of the full expression, long enough to read its
        // title.
        EXPECT_EQ(report.previewDialog()->windowTitle(), c.expected);
    }
}

TEST_F(ReportOutput, EmptyReportWritesOnePageAndAnUnwritablePathFails)
{
    const ListRowSource empty({"NAME", "ContriDay", "CONTRINAME", "Cash"});
    Report report(samples::groupedContributions(), empty);
    const QString path = dir.filePath("empty.pdf");
    ASSERT_TRUE(report.writePdf(path));
    const QStringList pages = pdftext::pages(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NE(pages[0].indexOf("헌금종류별 금액(입력순)"), -1);
    EXPECT_NE(pages[0].indexOf("1 페이지"), -1);

    // The same report has just been written successfully, so the failure comes from the path:
    // writePdf returns false for a missing folder rather than creating it.
    EXPECT_FALSE(report.writePdf(dir.filePath("no/such/folder/a.pdf")));
}

namespace
{
QString memoText()
{
    return QStringLiteral("장로 피택 후 봉사부서 이동 예정 새가족부 담당");
}
} // namespace

TEST_F(ReportOutput, LongTextBreaksOrShrinksWithinItsBoxAndIsCutOnlyWhenNeitherHoldsIt)
{
    // A memo its box holds on two lines is broken there, wrapped or not, rather than cut; in a box
    // one line high an unwrapped one is printed smaller on one line, and one far too long for its
    // box is cut at its edge rather than printed over the next column.
    const struct {
        bool wrap;
        qreal height;
        int repeats;
        int expectedLines;
        // Whether the full memo must be readable in the output. If not, it has to end in an
        // ellipsis.
        bool whole;
    } cases[] = {{true, 12, 1, 2, true}, {false, 12, 1, 2, true}, {false, 5, 1, 1, true}, {false, 5, 4, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.wrap << " " << c.height << " " << c.repeats);
        // The added blank separates the copies and trimmed() drops the last one, so the memo has
        // single blanks throughout and can be compared with the text put together below.
        const QString memo = QString(::memoText() + ' ').repeated(c.repeats).trimmed();
        ReportDefinition d;
        d.title.height = 20;
        // Letters of 10 pt are about 3.5 mm high, so the 12 mm box has room for two lines and the
        // 5 mm box for one. The width of 45 mm stays the same in all cases.
        d.title.add(ReportElement::label(memo, {0, 0, 45, c.height}).fontSize(10).wrapped(c.wrap));
        const ListRowSource none({"NAME"});
        const QString path = dir.filePath("memo.pdf");
        ASSERT_TRUE(Report(d, none).writePdf(path));
        QStringList lines;
        for (const QString &line : pdftext::pages(path).value(0).split('\n'))
            if (!line.trimmed().isEmpty())
                lines.append(line.simplified());
        EXPECT_EQ(lines.size(), c.expectedLines) << lines.join(" | ").toStdString();
        // A line break replaces a blank between words, so joining the lines with a blank gives the
        // memo back. A break inside a word would leave an extra blank and fail the comparison.
        const QString shown = lines.join(' ');
        if (c.whole) {
            EXPECT_EQ(shown, memo);
        } else {
            ASSERT_TRUE(shown.endsWith("…")) << shown.toStdString();
            // The ellipsis is a single QChar, so chopped(1) removes just that. What remains must
            // be the beginning of the memo.
            EXPECT_TRUE(memo.startsWith(shown.chopped(1).trimmed())) << shown.toStdString();
        }
    }
}

TEST_F(ReportOutput, PrintThatCannotStartIsReportedAndAMachineWithoutPrinterIsTold)
{
    Report report(samples::groupedContributions(), rows);
    // A printer that cannot be started (here: its output file cannot be made) prints nothing.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(dir.filePath("no/such/folder/print.pdf"));
    EXPECT_FALSE(report.print(broken));

    // The check above has already run at this point, so a machine with a printer skips only the
    // dialog part.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer; the print dialog would wait for a user";
    RecordingDialogs recorded;
    // Declared after the recorder it refers to, so it is destroyed first and the recorder outlives
    // its use.
    ScopedDialogs scope(recorded);
    EXPECT_FALSE(report.printWithDialog());
    EXPECT_EQ(recorded.texts(), QStringList{"설치된 프린터가 없습니다.\n프린터를 설치한 뒤 다시 출력하십시오."});
    EXPECT_EQ(recorded.calls().value(0).kind, DialogCallKind::Warning);
}
