#pragma once

#include <QList>
#include <QRect>
#include <QString>

// Where each member field sits in the member list's banded record and in its card: the geometry
// alone, so it can be checked without painting.

namespace orvela::membership
{

struct PlacedField {
    QString field;
    QRect rect;        // the value's box
    QRect captionRect; // cards only: the caption's box beside the value
};

struct MemberRecordGeometry {
    QRect photo;
    QList<PlacedField> fields;
};

// Lines of the banded record: rows one and two a line each, the address row two lines.
constexpr int kBandedRecordLines = 4;
constexpr int kPhotoBandWidth = 140;

// The banded record in this rectangle: the photo band at the left, then three rows of basic
// information over six columns; row three holds the ZIP code and the address across the rest.
MemberRecordGeometry bandedRecordGeometry(const QRect &record, int lineHeight);
// The column captions of the banded record, one line per row, over the same columns.
MemberRecordGeometry bandedHeaderGeometry(const QRect &header, int lineHeight);

// A card: the photo at the top left with the first fields beside it, the rest below, a caption
// before every value.
constexpr int kCardWidth = 330;
QSize cardSize(int lineHeight);
MemberRecordGeometry cardGeometry(const QRect &card, int lineHeight);

} // namespace orvela::membership
