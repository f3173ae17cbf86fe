#pragma once

#include "ReportElement.h"

#include <QList>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace orvela
{

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter };

QString bandKindName(BandKind kind);

// A horizontal strip of the report. A band of height 0 is not printed.
struct ReportBand {
    qreal height = 0; // mm
    QList<ReportElement> elements;

    ReportBand &add(const ReportElement &element)
    {
        elements.append(element);
        return *this;
    }
    bool present() const { return height > 0; }
};

// Rows are grouped by runs of equal values of a field (the rows come sorted as the screen wants
// them; a value that comes back later starts a new group). prefixLength > 0 groups by the first
// characters only (names under their first two letters).
struct ReportGroup {
    QString field;
    int prefixLength = 0;
    ReportBand header;
    ReportBand footer;
    bool newPage = false; // each group after the first starts a new page
};

// The paper a report goes on when nothing else is chosen: the default printer's paper, or where
// there is no printer the system's (libpaper's PAPERSIZE or /etc/papersize, else Letter under a US
// locale and A4 elsewhere).
QPageSize defaultReportPaper();
// The system's paper without a printer: libpaper's PAPERSIZE variable, else the first paper named
// in /etc/papersize's text, else Letter for a US locale and A4 for any other.
QPageSize paperWithoutPrinter(const QString &papersizeVariable, const QByteArray &papersizeFile,
                              QLocale::MeasurementSystem measurement);

// Bands are drawn in millimetres on an A4 page (turned for landscape) and laid out on it, so a
// report breaks into the same pages on any paper; printed on another paper (Letter), each page is
// shrunk where needed to fit whole and centred across it. Margins in mm; the detail, group and
// column header bands flow in `columns` columns, down the first column and then the next.
struct PageSetup {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    int columns = 1;
    qreal columnSpacing = 5;
    // The paper the report goes on: the PDF's page size, the printer's paper in the preview.
    QPageSize paper = defaultReportPaper();

    QSizeF paperSize() const;   // A4 in mm, turned for landscape: the page the bands are laid out on
    qreal contentWidth() const; // mm between the side margins
    qreal columnWidth() const;  // mm
    QPageLayout pageLayout() const;
};

// What a report prints: bands, groups (outermost first) and the paper. The title band prints once
// at the top of the first page, the page header and page footer on every page, the column header at
// the top of every column, the summary once after the last row; all of them also without rows.
struct ReportDefinition {
    // The print's document title (the PDF's title, the print job's name); when empty, the text of
    // the title band's first label.
    QString documentName;
    QString fontFamily = QStringLiteral("Noto Sans CJK KR");
    // Latin letters, digits and signs are set in this face, everything else in fontFamily. The CJK
    // face shapes digits after Latin letters into glyphs it maps to no character, so "Page 12"
    // would print right but copy, search and read aloud as "Page".
    QString latinFontFamily = QStringLiteral("DejaVu Sans");
    PageSetup page;
    ReportBand title;
    ReportBand pageHeader;
    ReportBand columnHeader;
    QList<ReportGroup> groups;
    ReportBand detail;
    ReportBand summary;
    ReportBand pageFooter;

    // Sets the text of every label with this name (a search line a screen fills before printing).
    // False when no element has the name.
    bool setText(const QString &name, const QString &text);
    // Shows or hides every element with this name (a column a screen's result lacks).
    bool setVisible(const QString &name, bool visible);

    template <typename Visit> void forEachBand(Visit visit)
    {
        for (ReportBand *band : {&title, &pageHeader, &columnHeader, &detail, &summary, &pageFooter})
            visit(*band);
        for (ReportGroup &group : groups) {
            visit(group.header);
            visit(group.footer);
        }
    }
};

} // namespace orvela
