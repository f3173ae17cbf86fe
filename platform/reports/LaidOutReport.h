#pragma once

#include "ReportDefinition.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

namespace orvela
{

enum class PlacedKind { Text, Image, Line, Frame };

// One thing on a laid-out page, in millimetres from the paper's top-left corner. Texts are final
// (masks applied, page numbers filled in), so the list doubles as the text model tests read.
struct PlacedItem {
    PlacedKind kind = PlacedKind::Text;
    BandKind band = BandKind::Detail;
    int column = 0; // the column of column-flowing bands; 0 for full-width bands
    QRectF rect;    // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QImage image;
    qreal lineWidth = 0;
};

struct LaidOutPage {
    QList<PlacedItem> items;

    // The texts of the page in drawing order, optionally of one band kind only.
    QStringList texts() const;
    QStringList texts(BandKind band) const;
    QList<PlacedItem> textItems() const;
};

// A report laid out on pages, ready to be painted on any device.
struct LaidOutReport {
    QString documentName;
    QString fontFamily;
    QString latinFontFamily;
    PageSetup page;
    QList<LaidOutPage> pages;

    QStringList allTexts() const;
};

} // namespace orvela
