#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads a PDF back with the poppler tools, as a person checking the printout would.
namespace pdftext
{

// The text of every page, laid out as on paper (pdftotext -layout).
QStringList pages(const QString &pdfPath);
// One word of a page's text layer and where it stands, in points from the page's top-left corner.
struct Word {
    int page = 0;
    QString text;
    QRectF box;
};
// Every word of the text layer with its box (pdftotext -bbox).
QList<Word> words(const QString &pdfPath);
// The output of a poppler tool run on the file (pdfinfo, pdffonts).
QString toolOutput(const QString &tool, const QString &pdfPath);

} // namespace pdftext
