#include "PdfText.h"

#include <QProcess>

namespace pdftext
{

QString toolOutput(const QString &tool, const QString &pdfPath)
{
    QProcess process;
    QStringList arguments{pdfPath};
    if (tool == "pdftotext")
        arguments = QStringList{"-layout", "-enc", "UTF-8", pdfPath, "-"};
    process.start(tool, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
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
