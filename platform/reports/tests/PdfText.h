#pragma once

#include <QString>
#include <QStringList>

// Reads a PDF back with the poppler tools, as a person checking the printout would.
namespace pdftext
{

// The text of every page, laid out as on paper (pdftotext -layout).
QStringList pages(const QString &pdfPath);
// The output of a poppler tool run on the file (pdfinfo, pdffonts).
QString toolOutput(const QString &tool, const QString &pdfPath);

} // namespace pdftext
