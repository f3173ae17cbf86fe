// What a reader copies, searches or hears from a printed PDF: its text layer and where it stands.
#include "PdfText.h"
#include "Report.h"
#include "RowSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

constexpr qreal pointsPerMillimetre = 72 / 25.4;

QStringList nonEmptyLines(const QString &pageText)
{
    QStringList lines;
    for (const QString &line : pageText.split('\n'))
        if (!line.trimmed().isEmpty())
            lines.append(line.simplified());
    return lines;
}

class PdfTextLayer : public testing::Test
{
protected:
    QString written(const ReportDefinition &definition)
    {
        const QString path = dir.filePath(QString("report%1.pdf").arg(++count));
        const ListRowSource none({"NAME"});
        EXPECT_TRUE(Report(definition, none).writePdf(path));
        return path;
    }

    QTemporaryDir dir;
    int count = 0;
};

} // namespace

TEST_F(PdfTextLayer, TextTakenFromThePrintIsThePrintedText)
{
    // Digits after Latin letters were the ones lost; Hangul, signs and mixed runs come along.
    const QStringList texts{"Page 12",
                            "1234 S Van Ness Ave, Los Angeles, CA 90019",
                            "한인타운2구1234",
                            "Total: 2,678,450 (87%) #12",
                            "김철수 Apt 3B 213-555-0199",
                            "No. 7 교구 3구역 Rev. 2024-05-19"};
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        ReportDefinition d;
        d.title.height = 8 * texts.size();
        for (int i = 0; i < texts.size(); ++i)
            d.title.add(ReportElement::label(texts[i], {0, 8.0 * i, 190, 7}).fontSize(10).bold(bold));
        d.pageFooter.height = 8;
        d.pageFooter.add(ReportElement::pageNumber("Page %1 of %2", {0, 1, 60, 6}));
        const QStringList pages = pdftext::pages(written(d));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(nonEmptyLines(pages[0]), QStringList(texts) << "Page 1 of 1");
    }
}

TEST_F(PdfTextLayer, LongValuesStayInTheirBoxWholeWhereASmallerSizeHoldsThem)
{
    // An address a list row cannot hold at its size is printed smaller (on one or two lines) rather
    // than cut; only a value too long even then is cut, ending in "…".
    const QString address = "한인타운2구1234 Wilshire Blvd Suite 500 Los Angeles CA 90010";
    const QString tooLong = QString(address + " ").repeated(4).trimmed();
    const struct {
        QString value;
        qreal height;
        bool wrap;
        bool wholeTextShown;
    } cases[] = {{address, 5, false, true}, {address, 5, true, true},   {address, 20, false, true},
                 {address, 20, true, true}, {tooLong, 5, false, false}, {tooLong, 5, true, false}};
    for (const auto &c : cases) {
        const QString address = c.value;
        SCOPED_TRACE(testing::Message() << address.size() << " characters, " << c.height << " mm, wrap " << c.wrap);
        ReportDefinition d;
        d.title.height = 30;
        d.title.add(ReportElement::label(address, {0, 0, 40, c.height}).fontSize(9).wrapped(c.wrap));
        d.title.add(ReportElement::label("옆칸", {40, 0, 30, 5}).fontSize(9));
        const QList<pdftext::Word> words = pdftext::words(written(d));

        // The box starts at the 10 mm margin; the neighbour's word is where it belongs and whole.
        const QRectF box = QRectF(10, 10, 40, c.height + 0.5).adjusted(0, 0, 0.2, 0);
        QStringList shown;
        bool neighbourSeen = false;
        for (const pdftext::Word &word : words) {
            if (word.text == "옆칸") {
                neighbourSeen = true;
                EXPECT_GE(word.box.left(), 50 * pointsPerMillimetre - 0.5);
                continue;
            }
            shown.append(word.text);
            EXPECT_LE(word.box.right(), box.right() * pointsPerMillimetre) << word.text.toStdString();
            EXPECT_LE(word.box.bottom(), box.bottom() * pointsPerMillimetre) << word.text.toStdString();
        }
        EXPECT_TRUE(neighbourSeen);
        const QString text = shown.join(' ');
        if (c.wholeTextShown) {
            EXPECT_EQ(text, address);
        } else {
            ASSERT_TRUE(text.endsWith("…")) << text.toStdString();
            EXPECT_TRUE(address.startsWith(text.chopped(1).trimmed())) << text.toStdString();
            EXPECT_GE(text.size(), 10) << "as much as fits is shown";
        }
    }
}
