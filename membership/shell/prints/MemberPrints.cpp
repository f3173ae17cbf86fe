/*
 * Builds print layouts as ReportDefinition values: each function fills the title, header, detail,
 * summary and footer bands with elements placed in millimetres, with positions starting again at 0
 * in each band. No member record is read while a layout is built. The list layouts only name
 * fields; the values come in when a Report pairs the definition with a RowSource such as
 * DatasetRowSource, which looks each name up in its dataset. The card names no fields and keeps
 * its boxes and family table in the summary band, since it is printed without rows.
 */
#include "MemberPrints.h"

#include "ClientDataset.h"

#include <QAbstractItemModel>

namespace orvela::membership
{

namespace
{

// The card's boxes: caption, the item code whose church caption replaces it (0: fixed).
struct CardBox {
    const char *caption;
    int itemCode;
};

// The order is the layout: boxes fill the card left, right, then the next row, so an entry put in
// the middle moves all later ones to the other column. An added pair also makes the summary band 9
// mm taller.
const CardBox kCardBoxes[] = {
    {"번    호", 0},   {"성   명", 0},    {"생년월일", 0}, {"성   별", 0},      {"전   화", 0},      {"세대주", 0},
    {"나   이", 0},    {"핸드폰", 0},     {"교구명", 116}, {"주   소", 0},      {"신   급", 0},      {"세례일", 105},
    {"세례자", 106},   {"인도자", 0},     {"등록일", 0},   {"이전교회", 109},   {"학   력", 110},    {"최종학교", 111},
    {"전   공", 112},  {"결혼유무", 0},   {"결혼일", 0},   {"배우자", 0},       {"직   업", 108},    {"직장명", 114},
    {"직장전화", 0},   {"우편번호", 0},   {"직장주소", 0}, {"자동차번호", 113}, {"직        분", 0}, {"취임일자", 101},
    {"소속부서", 102}, {"봉사부서", 103},
};

const char *const kFamilyColumns[] = {"관계", "성    명",    "성 별",   "생년월일", "결혼유무",
                                      "직업", "다니는 교회", "신   급", "직   분",  "핸드폰"};

// The widths add up to 267 mm, within the 277 mm that the list's title and footer span on the
// landscape page. Nothing checks this sum, so a wider column has to take its space from another.
const PrintedColumn kListColumns[] = {
    {"성   명", "NAME", 18},      {"등록일", "REGISTDAY", 18},   {"생년월일", "BIRTHDAY", 18},
    {"핸드폰", "hand_phone", 22}, {"집 전 화", "HOME_TEL", 22},  {"직장전화", "Office_tel", 22},
    {"직   업", "job", 14},       {"직장", "office_name", 16},   {"전공", "major", 12},
    {"직 분", "JIKBUN", 12},      {"소속부서", "part_code", 14}, {"인도자", "leader", 12},
    {"교구", "kyogu", 12},        {"구역", "guyuk", 12},         {"주                        소", "ADDRESS", 43},
};

} // namespace

ReportDefinition registrationCardDefinition(const ChurchCaption &caption, const QString &footer)
{
    ReportDefinition report;
    report.documentName = QStringLiteral("교적카드");
    report.title.height = 20;
    // The blank before "교회" is where the church's name is written in: the whole line is centred.
    report.title.add(ReportElement::label(QStringLiteral("               교회 교적 카드"), {0, 2, 190, 12})
                         .fontSize(18)
                         .bold()
                         .aligned(Qt::AlignCenter)
                         .named(QStringLiteral("title")));
    // Two columns of boxed captions with an empty box to write in beside each.
    constexpr qreal rowHeight = 9, captionWidth = 25, valueWidth = 70;
    constexpr qreal familyLineHeight = 8;
    constexpr int familyLines = 9;
    // Rounded up, so an odd last box still gets a row: 32 boxes make 16 rows, 33 would make 17.
    const int rows = (int(std::size(kCardBoxes)) + 1) / 2;
    // With 16 rows of 9 mm the boxes end at 144 and the family table starts at 150. The band then
    // needs 150 + 9 + 9 * 8 + 2 = 233 mm, which with the title's 20 and the footer's 10 makes 263
    // mm.
    const qreal familyTop = rows * rowHeight + 6;
    // The card is one sheet: title, boxes and family table must fit the page with its footer, or
    // the layout would leave the first page with the title alone.
    report.summary.height = familyTop + 9 + familyLines * familyLineHeight + 2;
    int index = 0;
    for (const CardBox &box : kCardBoxes) {
        // The sixth box has index 5: column 1, so left is 95, and row 2, so top is 18.
        const qreal left = (index % 2) * (captionWidth + valueWidth);
        const qreal top = (index / 2) * rowHeight;
        QString text = QString::fromUtf8(box.caption);
        // An empty std::function throws when called, so it is tested first; without one, the card
        // keeps its built-in captions.
        if (box.itemCode != 0 && caption) {
            const QString own = caption(box.itemCode);
            if (!own.isEmpty())
                text = own;
        }
        report.summary.add(ReportElement::frame({left, top, captionWidth, rowHeight}));
        // The text is 2 mm narrower than its frame to stay off the lines. Its name carries the
        // item code, as in item116; the fixed captions all share item0.
        report.summary.add(ReportElement::label(text, {left + 1, top, captionWidth - 2, rowHeight})
                               .aligned(Qt::AlignCenter)
                               .named(QStringLiteral("item%1").arg(box.itemCode)));
        report.summary.add(ReportElement::frame({left + captionWidth, top, valueWidth, rowHeight}));
        ++index;
    }
    report.summary.add(ReportElement::label(QStringLiteral("가  족  사  항"), {0, familyTop, 190, 8}).bold());
    // The floating-point 190.0 keeps the fraction if the number of columns stops dividing evenly;
    // the ten of now get 19 mm each.
    const qreal columnWidth = 190.0 / std::size(kFamilyColumns);
    // The heading takes the first of the nine lines, which leaves eight empty ones to write in.
    for (int line = 0; line < familyLines; ++line)
        for (int c = 0; c < int(std::size(kFamilyColumns)); ++c) {
            const QRectF cell{c * columnWidth, familyTop + 9 + line * familyLineHeight, columnWidth, familyLineHeight};
            report.summary.add(ReportElement::frame(cell));
            if (line == 0)
                report.summary.add(
                    ReportElement::label(QString::fromUtf8(kFamilyColumns[c]), cell).aligned(Qt::AlignCenter));
        }
    report.pageFooter.height = 10;
    report.pageFooter.add(
        ReportElement::label(footer, {0, 0, 190, 8}).aligned(Qt::AlignRight).named(QStringLiteral("footer")));
    return report;
}

ReportDefinition memberListDefinition(const QString &reportTitle)
{
    ReportDefinition report;
    report.documentName = reportTitle;
    report.page.orientation = QPageLayout::Landscape;
    report.title.height = 12;
    report.title.add(ReportElement::label(QStringLiteral("등록 교인 전체 목록"), {0, 0, 150, 10}).fontSize(14).bold());
    report.title.add(ReportElement::label(reportTitle, {150, 0, 127, 10}).aligned(Qt::AlignRight));
    // Sets the heights of the column header and detail bands as well as filling them.
    addMemberColumns(report, kListColumns);
    ReportGroup byName;
    byName.field = QStringLiteral("NAME");
    // Names that begin with the same two characters, such as 가나다 and 가나라, share one header, which
    // prints 가나.
    byName.prefixLength = 2;
    byName.header.height = 6;
    byName.header.add(ReportElement::groupKey({0, 0, 60, 6}).bold());
    report.groups << byName;
    addHeadCount(report);
    report.pageFooter.height = 8;
    report.pageFooter.add(ReportElement::pageNumber(QStringLiteral("Page %1"), {0, 1, 40, 6}));
    report.pageFooter.add(ReportElement::label(QStringLiteral("출력일자"), {200, 1, 20, 6}));
    report.pageFooter.add(ReportElement::printDate(QStringLiteral("yyyy-mm-dd"), {220, 1, 57, 6}));
    return report;
}

// Heading and field of a column get the same left edge, the sum of the widths before it: 0, 18, 36
// and 54 for the first four list columns. The elements are appended, but both band heights are
// overwritten, so a caller that wants other heights must set them after this call.
void addMemberColumns(ReportDefinition &report, std::span<const PrintedColumn> columns)
{
    report.columnHeader.height = 7;
    report.detail.height = 6;
    qreal left = 0;
    for (const PrintedColumn &column : columns) {
        // Captions are Korean and need UTF-8; the field names are plain ASCII, for which Latin-1
        // is enough.
        report.columnHeader.add(
            ReportElement::label(QString::fromUtf8(column.caption), {left, 0, column.width, 6}).bold().fontSize(8));
        report.detail.add(
            ReportElement::field(QString::fromLatin1(column.field), {left, 0, column.width, 5}).fontSize(7));
        left += column.width;
    }
}

// Takes over the summary band's height, so a caller adding more below the count must raise it
// afterwards.
void addHeadCount(ReportDefinition &report)
{
    report.summary.height = 8;
    report.summary.add(ReportElement::label(QStringLiteral("총인원 :"), {0, 1, 20, 6}).bold());
    report.summary.add(ReportElement::count({20, 1, 30, 6}));
}

ReportDefinition gridListDefinition(const QAbstractItemModel &grid, const QString &title)
{
    ReportDefinition report;
    report.documentName = title;
    report.page.orientation = QPageLayout::Landscape;
    // Orientation and margins are set before contentWidth() is asked below, because the column
    // widths are derived from this page.
    report.page.margins = {12.7, 12.7, 12.7, 12.7};
    report.title.height = 10;
    report.title.add(ReportElement::label(title, {0, 0, 200, 8}).fontSize(12).bold());
    report.columnHeader.height = 7;
    report.detail.height = 6;
    const int columns = grid.columnCount();
    // Column 0 is the photo, so eleven grid columns share the width as ten. The lower bound of 1
    // avoids dividing by zero for a grid with only the photo column; the loop then adds nothing.
    const qreal width = report.page.contentWidth() / std::max(1, columns - 1);
    for (int column = 1; column < columns; ++column) {
        const QString caption = grid.headerData(column, Qt::Horizontal).toString();
        const QRectF cell{(column - 1) * width, 0, width, 6};
        report.columnHeader.add(ReportElement::label(caption, cell).bold().fontSize(7));
        // The heading text doubles as the field name, so the row source printed with this
        // definition must name its fields by the grid's headings, and two columns with equal
        // headings would ask for the same field.
        report.detail.add(ReportElement::field(caption, cell).fontSize(7));
    }
    report.pageFooter.height = 6;
    report.pageFooter.add(ReportElement::pageNumber(QStringLiteral("%1 / %2"), {0, 0, 40, 5}));
    return report;
}

int DatasetRowSource::rowCount() const
{
    return m_dataset.recordCount();
}

QStringList DatasetRowSource::fieldNames() const
{
    QStringList names;
    for (const DatasetField &field : m_dataset.fields())
        names << field.name;
    return names;
}

// The name is looked up for each cell, and a field the dataset lacks gives an invalid QVariant
// instead of an error. The row is passed on unchecked and must lie below rowCount().
QVariant DatasetRowSource::value(int row, const QString &field) const
{
    const int position = m_dataset.findField(field);
    return position < 0 ? QVariant() : m_dataset.valueAt(row, position);
}

} // namespace orvela::membership
