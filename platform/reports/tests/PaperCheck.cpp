/*
 * Prints one report on two papers and collects every mismatch as a readable line instead of
 * stopping at the first. Each round writes a PDF to a temporary folder, then compares its page
 * size, word boxes and page count as the poppler tools report them. The page counts are compared
 * only after both rounds.
 */
#include "PaperCheck.h"

#include "PdfText.h"
#include "Report.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace papercheck
{

QStringList misfits(const orvela::Report &report)
{
    QTemporaryDir folder;
    QStringList found;
    QList<qsizetype> pageCounts;
    for (const QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::A4}) {
        const QString name = id == QPageSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter");
        // The paper is changed on a copy, since the caller's report is const.
        orvela::Report onPaper = report;
        onPaper.definition().page.paper = QPageSize(id);
        const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
        if (!onPaper.writePdf(pdf)) {
            found.append(name + QStringLiteral(": not written"));
            // This paper then adds no page count, and the final comparison is skipped because it
            // needs two.
            continue;
        }
        QSizeF points = QPageSize(id).size(QPageSize::Point);
        if (onPaper.definition().page.orientation == QPageLayout::Landscape)
            points.transpose();
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                                                 .match(pdftext::toolOutput(QStringLiteral("pdfinfo"), pdf));
        // One point of tolerance absorbs rounding: A4 is 595.28 by 841.89 points, not a whole
        // number. If pdfinfo gave no size, the captures are empty and the message shows blanks.
        if (!size.hasMatch() || qAbs(size.captured(1).toDouble() - points.width()) > 1 ||
            qAbs(size.captured(2).toDouble() - points.height()) > 1)
            found.append(name + QStringLiteral(": page size ") + size.captured(1) + QStringLiteral(" x ") +
                         size.captured(2));
        pageCounts.append(pdftext::pages(pdf).size());
        for (const pdftext::Word &word : pdftext::words(pdf)) {
            // A box that touches the page edge still counts as inside.
            const QRectF page(QPointF(0, 0), points);
            if (!page.contains(word.box))
                found.append(QStringLiteral("%1 page %2: \"%3\" at %4,%5-%6,%7")
                                 .arg(name)
                                 .arg(word.page + 1)
                                 .arg(word.text)
                                 .arg(word.box.left())
                                 .arg(word.box.top())
                                 .arg(word.box.right())
                                 .arg(word.box.bottom()));
        }
    }
    // The same pages on either paper: a one-page form is not split on the shorter one.
    if (pageCounts.size() == 2 && pageCounts[0] != pageCounts[1])
        found.append(QStringLiteral("%1 pages on Letter, %2 on A4").arg(pageCounts[0]).arg(pageCounts[1]));
    return found;
}

} // namespace papercheck
