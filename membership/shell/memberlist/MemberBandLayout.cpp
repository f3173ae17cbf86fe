/*
 * Works out where a member's photo and fields go inside a given rectangle, from a line height and
 * fixed tables, keeping no state. The banded layout places its cells over column edges shared by
 * records and captions, so the two line up when given the same left and width. The card layout
 * stacks its fields downwards with a running y. The height passed in sizes only the banded photo,
 * so callers must provide room for the lines themselves.
 */
#include "MemberBandLayout.h"

#include <QSize>
#include <array>

namespace orvela::membership
{

namespace
{

// Rows and columns count from 0. column + span indexes the edge list, so it must not exceed 6; the
// address reaches that limit with 1 + 5.
struct BandCell {
    const char *field;
    int row;
    int column;
    int span;
};

// The three rows of basic information, columns shared so each field sits under the one above.
constexpr BandCell kBandCells[] = {
    {"Per_num", 0, 0, 1}, {"name", 0, 1, 1},      {"home_tel", 0, 2, 1}, {"hand_phone", 0, 3, 1}, {"singub", 0, 4, 1},
    {"kyogu", 0, 5, 1},   {"RegistDay", 1, 0, 1}, {"Birthday", 1, 1, 1}, {"office_tel", 1, 2, 1}, {"email", 1, 3, 1},
    {"jikbun", 1, 4, 1},  {"guyuk", 1, 5, 1},     {"post_num", 2, 0, 1}, {"address", 2, 1, 5},
};
// Relative widths of the six columns: the e-mail column needs the most.
constexpr std::array<int, 6> kColumnWeights = {8, 10, 11, 15, 8, 9};
// The sum, 4, must stay equal to kBandedRecordLines, which sets the height of a record.
constexpr std::array<int, 3> kRowLines = {1, 1, 2};
constexpr int kPadding = 4;

// Returns seven edges for the six columns. Each edge comes from the running weight sum, so
// rounding errors do not add up and the last edge is exactly left + width. With left 140, width
// 610 and a weight total of 61, the edges are 140, 220, 320, 430, 580, 660 and 750.
QList<int> columnEdges(int left, int width)
{
    int total = 0;
    for (int weight : kColumnWeights)
        total += weight;
    QList<int> edges{left};
    int sum = 0;
    for (int weight : kColumnWeights) {
        sum += weight;
        edges << left + width * sum / total;
    }
    return edges;
}

QRect bandCellRect(const BandCell &cell, const QList<int> &edges, int top, int lineHeight, bool oneLinePerRow)
{
    // Skips the rows above: with a line height of 20, row 2 starts 40 below the top in both modes.
    int y = top;
    for (int row = 0; row < cell.row; ++row)
        y += (oneLinePerRow ? 1 : kRowLines[size_t(row)]) * lineHeight;
    const int lines = oneLinePerRow ? 1 : kRowLines[size_t(cell.row)];
    const int left = edges[cell.column];
    const int right = edges[cell.column + cell.span];
    return QRect(left + kPadding, y, right - left - 2 * kPadding, lines * lineHeight);
}

MemberRecordGeometry banded(const QRect &area, int lineHeight, bool oneLinePerRow)
{
    MemberRecordGeometry geometry;
    geometry.photo = QRect(area.left() + kPadding, area.top() + 2, kPhotoBandWidth - 2 * kPadding, area.height() - 4);
    const QList<int> edges = columnEdges(area.left() + kPhotoBandWidth, area.width() - kPhotoBandWidth);
    for (const BandCell &cell : kBandCells)
        geometry.fields << PlacedField{
            QString::fromLatin1(cell.field), bandCellRect(cell, edges, area.top(), lineHeight, oneLinePerRow), {}};
    return geometry;
}

// The card's fields in order; the first ones stand beside the photo.
constexpr const char *kCardFields[] = {"name",       "Per_num",   "kyogu",    "guyuk",    "jikbun",
                                       "singub",     "RegistDay", "Birthday", "home_tel", "hand_phone",
                                       "office_tel", "email",     "post_num", "address"};
constexpr int kBesidePhoto = 6;
constexpr int kCardPhotoWidth = 96;
constexpr int kCardCaptionWidth = 72;

} // namespace

MemberRecordGeometry bandedRecordGeometry(const QRect &record, int lineHeight)
{
    return banded(record, lineHeight, false);
}

MemberRecordGeometry bandedHeaderGeometry(const QRect &header, int lineHeight)
{
    return banded(header, lineHeight, true);
}

// With 14 fields and a line height of 20 the height is 15 * 20 + 8 = 308.
QSize cardSize(int lineHeight)
{
    // Every field a line, the address two.
    return QSize(kCardWidth, (int(std::size(kCardFields)) + 1) * lineHeight + 2 * kPadding);
}

MemberRecordGeometry cardGeometry(const QRect &card, int lineHeight)
{
    MemberRecordGeometry geometry;
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    geometry.photo = QRect(inner.left(), inner.top(), kCardPhotoWidth - kPadding, kBesidePhoto * lineHeight - kPadding);
    int y = inner.top();
    int index = 0;
    for (const char *field : kCardFields) {
        // The photo ends kPadding above the seventh line, so from that field on the full width is
        // free.
        const int left = index < kBesidePhoto ? inner.left() + kCardPhotoWidth : inner.left();
        const int lines = QLatin1String(field) == QLatin1String("address") ? 2 : 1;
        const QRect caption(left, y, kCardCaptionWidth, lineHeight);
        // QRect::right() is one less than left + width, hence the + 1. In a card at x 0, a value
        // beside the photo is 326 - 100 - 72 = 154 wide, and one below it 326 - 4 - 72 = 250.
        const QRect value(left + kCardCaptionWidth, y, inner.right() + 1 - left - kCardCaptionWidth,
                          lines * lineHeight);
        geometry.fields << PlacedField{QString::fromLatin1(field), value, caption};
        y += lines * lineHeight;
        ++index;
    }
    return geometry;
}

} // namespace orvela::membership
