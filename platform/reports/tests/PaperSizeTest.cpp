// Reports drawn for A4 print whole on the paper the office's printer holds: Letter in the United
// States, A4 elsewhere.
#include "PdfText.h"
#include "Report.h"
#include "SampleReports.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// An inch is 72 points or 25.4 mm, so 10 mm is about 28.35 points.
constexpr qreal pointsPerMillimetre = 72 / 25.4;

// Without a match the result is a default QSizeF, whose sides are -1, so the size comparison in
// expectWholeOnPaper fails rather than passing by accident.
QSizeF pdfPageSize(const QString &pdfPath)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(pdftext::toolOutput("pdfinfo", pdfPath));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// QPageSize describes the upright sheet, so the sides are swapped for landscape to match what
// pdfinfo reports for a turned page.
QSizeF pointsOf(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    const QSizeF size = QPageSize(paper).size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

// A list whose right-hand column and page footer sit at the far edges of A4, as the wide member
// lists and the finance lists do.
ReportDefinition edgeToEdgeList(QPageLayout::Orientation orientation)
{
    ReportDefinition d = samples::groupedContributions();
    d.page.orientation = orientation;
    // Read before the callers set the paper under test, so the positions stay those of the
    // definition's own sheet. With a 210 mm width this gives 190, and the column label spans 170
    // to 190.
    const qreal width = d.page.paperSize().width() - 20;
    d.detail.add(ReportElement::label("오른쪽끝", {width - 20, 2, 20, 6}).aligned(Qt::AlignRight | Qt::AlignVCenter));
    d.pageFooter.add(ReportElement::label("맨아래", {width - 30, 1, 30, 6}).aligned(Qt::AlignRight));
    return d;
}

// A one-page form filled down to the bottom margin of A4 (the registration card, a receipt): a
// title and a summary band that a shorter page would push onto a second one.
ReportDefinition fullA4Form()
{
    // The bands add up to 20 + 255 + 2 = 277 mm, which is A4's 297 mm less 20 mm. Letter is 279.4
    // mm high and leaves only 259.4 mm after the same deduction, so the form has to shrink there
    // to stay on one page. Changing a band height changes that sum.
    ReportDefinition d;
    d.documentName = "등록카드";
    d.title.height = 20;
    d.title.add(ReportElement::label("교인 등록 카드", {0, 0, 190, 10}).fontSize(16).aligned(Qt::AlignCenter));
    d.summary.height = 255;
    d.summary.add(ReportElement::frame({0, 0, 190, 245}));
    d.summary.add(ReportElement::label("서명란", {150, 248, 40, 6}).aligned(Qt::AlignRight));
    d.pageFooter.height = 2;
    return d;
}

struct PaperCase {
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
};

std::string caseName(const PaperCase &c)
{
    return QString("%1 %2")
        .arg(c.paper == QPageSize::A4 ? "A4" : "Letter",
             c.orientation == QPageLayout::Landscape ? "landscape" : "portrait")
        .toStdString();
}

// Runs each test once per paper and orientation. The tests build their own report and PDF in dir,
// then share expectWholeOnPaper for the geometry and wordTexts for counting labels.
class PaperSize : public testing::TestWithParam<PaperCase>
{
protected:
    // Every word of the PDF lies on its page, and the page is the paper asked for.
    void expectWholeOnPaper(const QString &pdf, const QSizeF &points)
    {
        const QSizeF size = pdfPageSize(pdf);
        EXPECT_NEAR(size.width(), points.width(), 1);
        EXPECT_NEAR(size.height(), points.height(), 1);
        const QList<pdftext::Word> words = pdftext::words(pdf);
        // Without any words the loop below would pass without checking anything. The assertion
        // leaves only this helper; the calling test goes on.
        ASSERT_FALSE(words.isEmpty());
        for (const pdftext::Word &word : words) {
            EXPECT_GE(word.box.left(), 0) << word.text.toStdString();
            EXPECT_GE(word.box.top(), 0) << word.text.toStdString();
            EXPECT_LE(word.box.right(), points.width()) << word.text.toStdString();
            EXPECT_LE(word.box.bottom(), points.height()) << word.text.toStdString();
        }
    }

    // Labels are split at spaces, so tests look for single words. Repeated words are kept, which
    // lets them count a label over all pages.
    static QStringList wordTexts(const QString &pdf)
    {
        QStringList texts;
        for (const pdftext::Word &word : pdftext::words(pdf))
            texts.append(word.text);
        return texts;
    }

    QTemporaryDir dir;
    ListRowSource rows = samples::contributions();
};

} // namespace

TEST_P(PaperSize, EdgeToEdgeListPrintsWholeWithEveryFooterAndColumn)
{
    const PaperCase c = GetParam();
    ReportDefinition d = edgeToEdgeList(c.orientation);
    d.page.paper = QPageSize(c.paper);
    // Built after the paper is set, so the layout is made for the paper under test.
    Report report(d, rows);
    const QString pdf = dir.filePath("list.pdf");
    ASSERT_TRUE(report.writePdf(pdf));
    expectWholeOnPaper(pdf, pointsOf(c.paper, c.orientation));

    // The expected footer count comes from the layout, not from a fixed number, because the page
    // count varies with paper and orientation.
    const int pages = int(report.layout().pages.size());
    const QStringList texts = wordTexts(pdf);
    EXPECT_EQ(texts.count("맨아래"), pages) << "a footer on every page";
    EXPECT_EQ(texts.count("오른쪽끝"), rows.rowCount()) << "the right-hand column on every row";
    EXPECT_TRUE(texts.contains("2,678,450")) << "the summary";
}

TEST_P(PaperSize, FullPageFormStaysOnePageShrunkOntoAShorterPaperRatherThanCutOrSplit)
{
    // Only the paper of the case is used; the form is portrait in all four.
    const PaperCase c = GetParam();
    ReportDefinition d = fullA4Form();
    d.page.orientation = QPageLayout::Portrait;
    d.page.paper = QPageSize(c.paper);
    // The form has content only in its title and summary bands, so it needs no data rows.
    const ListRowSource none({"NAME"});
    const QString pdf = dir.filePath("form.pdf");
    ASSERT_TRUE(Report(d, none).writePdf(pdf));
    expectWholeOnPaper(pdf, pointsOf(c.paper, QPageLayout::Portrait));
    EXPECT_EQ(pdftext::pages(pdf).size(), 1) << "the form is not split over two pages";
    const QStringList texts = wordTexts(pdf);
    // One word from the title and one from the foot of the summary show that both ends of the form
    // were printed.
    EXPECT_TRUE(texts.contains("교인") && texts.contains("서명란"));
    // The signature line keeps clear of the paper's bottom edge.
    for (const pdftext::Word &word : pdftext::words(pdf))
        if (word.text == "서명란")
            EXPECT_LE(word.box.bottom(), pointsOf(c.paper, QPageLayout::Portrait).height() - 5 * pointsPerMillimetre);
}

TEST_P(PaperSize, PrinterPaperChosenInPrintSetupIsFilledWholeWhateverTheReportWasLaidOutFor)
{
    // The preview is laid out for the default paper; the user then picks the other one.
    const PaperCase c = GetParam();
    // The report is laid out for one paper and the printer is set to the other, so the two
    // disagree in every case.
    const QPageSize::PageSizeId other = c.paper == QPageSize::A4 ? QPageSize::Letter : QPageSize::A4;
    ReportDefinition d = edgeToEdgeList(c.orientation);
    d.page.paper = QPageSize(other);
    Report report(d, rows);
    const QString pdf = dir.filePath("printed.pdf");
    {
        // The enclosing block destroys the printer before the PDF is read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Only the paper size is set on the printer. The landscape cases therefore expect print()
        // to take the orientation from the report.
        printer.setPageSize(QPageSize(c.paper));
        report.print(printer);
    }
    expectWholeOnPaper(pdf, pointsOf(c.paper, c.orientation));
    // The layout still belongs to the other paper. An equal footer count means its pages were
    // scaled onto the printer's sheet, not divided anew.
    EXPECT_EQ(wordTexts(pdf).count("맨아래"), report.layout().pages.size());
}

INSTANTIATE_TEST_SUITE_P(LetterAndA4, PaperSize,
                         testing::Values(PaperCase{QPageSize::Letter, QPageLayout::Portrait},
                                         PaperCase{QPageSize::Letter, QPageLayout::Landscape},
                                         PaperCase{QPageSize::A4, QPageLayout::Portrait},
                                         PaperCase{QPageSize::A4, QPageLayout::Landscape}),
                         [](const testing::TestParamInfo<PaperCase> &info) {
                             // Test names may hold only letters, digits and underscores, so "A4
                             // landscape" becomes "A4_landscape".
                             return QString::fromStdString(caseName(info.param)).replace(' ', '_').toStdString();
                         });

TEST(DefaultPaper, WithoutAPrinterTheSystemsPaperAndElseTheLocalesIsUsed)
{
    // The rows set the order of precedence: the variable wins over the file ("letter" against
    // "a4"), and the file wins over the measurement system. Case and surrounding blanks do not
    // matter, comment and blank lines in the file are passed over, and papers other than the two
    // usual ones are accepted. An unknown name such as "tabloid-ish" counts as unset, so the
    // locale decides.
    const struct {
        QString variable;
        QByteArray file;
        QLocale::MeasurementSystem measurement;
        QPageSize::PageSizeId expected;
    } cases[] = {
        {"", "", QLocale::ImperialUSSystem, QPageSize::Letter},
        {"", "", QLocale::MetricSystem, QPageSize::A4},
        {"letter", "a4\n", QLocale::MetricSystem, QPageSize::Letter},
        {" A4 ", "", QLocale::ImperialUSSystem, QPageSize::A4},
        {"", "# written by the installer\n\nletter\n", QLocale::MetricSystem, QPageSize::Letter},
        {"", "a4\n", QLocale::ImperialUSSystem, QPageSize::A4},
        {"", "legal\n", QLocale::MetricSystem, QPageSize::Legal},
        {"tabloid-ish", "", QLocale::ImperialUSSystem, QPageSize::Letter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.variable.toStdString() << " | " << c.file.toStdString());
        EXPECT_EQ(paperWithoutPrinter(c.variable, c.file, c.measurement).id(), c.expected);
    }
}
