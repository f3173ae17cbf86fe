/*
 * Runs the poppler command-line tools on a PDF and turns their output into text, pages or
 * positioned words. The tools must be installed and on the path. A tool that cannot start or exits
 * with an error gives an empty result, so callers need to check for emptiness.
 */
#include "PdfText.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace pdftext
{

QString toolOutput(const QString &tool, const QString &pdfPath)
{
    QProcess process;
    QStringList arguments{pdfPath};
    if (tool == "pdftotext")
        arguments = QStringList{"-layout", "-enc", "UTF-8", pdfPath, "-"};
    process.start(tool, arguments);
    // -1 waits without a time limit.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<Word> words(const QString &pdfPath)
{
    QProcess process;
    process.start("pdftotext", {"-bbox", "-enc", "UTF-8", pdfPath, "-"});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    QList<Word> found;
    // The first page element raises this to 0, so page numbers count from zero.
    int page = -1;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            // The attributes are taken first because readElementText moves the reader on to the
            // word's end tag.
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value("xMin").toDouble(), a.value("yMin").toDouble());
            const QPointF bottomRight(a.value("xMax").toDouble(), a.value("yMax").toDouble());
            found.append({page, xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    return found;
}

QStringList pages(const QString &pdfPath)
{
    QStringList result = toolOutput("pdftotext", pdfPath).split('\f');
    // pdftotext ends the last page with a form feed too.
    if (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast();
    return result;
}

} // namespace pdftext
