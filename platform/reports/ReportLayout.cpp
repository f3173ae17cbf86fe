/*
 * Turns a report definition and its rows into pages of items placed in millimetres from the
 * paper's corner. One Layouter serves one run: it opens a page, places the rows in order with
 * their group headers and footers, then the summary and the last page footer. The band methods
 * share a cursor made of m_y, m_column and m_columnFresh; place() moves it down, and makeRoom()
 * decides when it goes to a new column or page. Page numbers are patched in at the end, because
 * the page count is not known earlier.
 */
#include "ReportLayout.h"

#include "ReportTotals.h"
#include "RowSource.h"
#include "ValueFormat.h"

#include <QByteArray>

namespace orvela
{

namespace
{

constexpr qreal tolerance = 0.001; // mm; keeps rounding from breaking a page that fits exactly

// Where a band is placed and what its fields and sums read.
struct BandContext {
    BandKind kind;
    int row; // the row its fields show; -1 without rows
    ReportTotals totals;
    // Empty outside group headers and footers, so a group key element in another band gives no
    // item.
    QString groupKey;
};

// An image is taken as it is, bytes are decoded, and anything else is read as a file path. An
// empty value or an unreadable picture gives a null image, which place() leaves out.
QImage imageFromValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QImage:
        return value.value<QImage>();
    case QMetaType::QByteArray:
        return QImage::fromData(value.toByteArray());
    default:
        return value.toString().isEmpty() ? QImage() : QImage(value.toString());
    }
}

// The definition's own name wins. Otherwise the first visible, non-blank label of the title band
// is used, with its line breaks and runs of spaces reduced to single spaces; without one the name
// is empty.
QString documentTitle(const ReportDefinition &definition)
{
    if (!definition.documentName.isEmpty())
        return definition.documentName;
    for (const ReportElement &element : definition.title.elements)
        if (element.kind == ElementKind::Label && element.visible && !element.text.trimmed().isEmpty())
            return element.text.simplified();
    return {};
}

class Layouter
{
public:
    Layouter(const ReportDefinition &definition, const RowSource &rows, const QDateTime &printedAt)
        : m_def(definition), m_rows(rows), m_printedAt(printedAt), m_rowCount(rows.rowCount())
    {
        m_out.documentName = documentTitle(definition);
        m_out.fontFamily = definition.fontFamily;
        m_out.latinFontFamily = definition.latinFontFamily;
        m_out.page = definition.page;
        // A column count of 0 or less is laid out as one column.
        m_out.page.columns = qMax(1, definition.page.columns);
    }

    LaidOutReport run()
    {
        // Set before newPage(), whose header bands already read the current row. Without rows it
        // is -1, and fields stay blank.
        m_currentRow = m_rowCount > 0 ? 0 : -1;
        m_groupStart.fill(0, levels());
        newPage();
        for (int row = 0; row < m_rowCount; ++row)
            placeRow(row);
        placeSummary();
        finishPage();
        // Must come last, since it writes the final page count into items placed earlier.
        fillPageNumbers();
        return m_out;
    }

private:
    int levels() const { return int(m_def.groups.size()); }

    // Groups compare the formatted text, not the raw value, so two values shown alike belong
    // together. With a prefixLength of 1, "Adam" and "Alice" share the key "A".
    QString groupKey(int level, int row) const
    {
        const ReportGroup &group = m_def.groups[level];
        const QString text = formatValue(m_rows.value(row, group.field));
        return group.prefixLength > 0 ? text.left(group.prefixLength) : text;
    }

    // The outermost level whose group changes between row - 1 and row; levels() when none does.
    int firstChangedLevel(int row) const
    {
        // The first row opens every level, and the position after the last row closes every level.
        // This also keeps the comparison below from reading a row outside the range. Without
        // groups, 0 equals levels(), so nothing opens or closes.
        if (row == 0 || row >= m_rowCount)
            return 0;
        // Searching from the outside in makes an outer change count for the inner levels too. If
        // the region changes but the city stays the same, level 0 is returned and both groups
        // start anew.
        for (int level = 0; level < levels(); ++level)
            if (groupKey(level, row) != groupKey(level, row - 1))
                return level;
        return levels();
    }

    // The end is exclusive. A change at this level or further out ends the group; a change further
    // in does not.
    int groupEnd(int level, int start) const
    {
        int end = start + 1;
        while (end < m_rowCount && firstChangedLevel(end) > level)
            ++end;
        return end;
    }

    void placeRow(int row)
    {
        // Set before any break below, so the headers of a new page or column show this row.
        m_currentRow = row;
        const int opening = firstChangedLevel(row);
        if (opening < levels()) {
            // Row 0 is exempt because run() has just opened its page.
            if (row > 0 && opensNewPage(opening))
                newPage();
            // Room is asked for the opening headers and the row together: headers of 8 and 6 mm
            // above a row of 5 mm ask for 19 mm.
            qreal needed = m_def.detail.height;
            for (int level = opening; level < levels(); ++level)
                needed += m_def.groups[level].header.height;
            makeRoom(needed);
            for (int level = opening; level < levels(); ++level) {
                // Remembered until the group closes, when its footer totals run from this row.
                m_groupStart[level] = row;
                // A header is placed before its rows, so its totals look ahead to find where the
                // group ends.
                const ReportTotals totals(m_rows, row, groupEnd(level, row));
                placeInColumn(m_def.groups[level].header, {BandKind::GroupHeader, row, totals, groupKey(level, row)});
            }
        }

        // Looks at the next row to see which groups end with this one. After the last row the
        // answer is 0, so all groups close.
        const int closing = firstChangedLevel(row + 1);
        qreal needed = m_def.detail.height;
        for (int level = closing; level < levels(); ++level)
            needed += m_def.groups[level].footer.height;
        makeRoom(needed);
        placeInColumn(m_def.detail, {BandKind::Detail, row, allRows(), {}});
        // Footers go from the innermost group outwards, the reverse of the headers.
        for (int level = levels() - 1; level >= closing; --level) {
            const ReportBand &footer = m_def.groups[level].footer;
            // Asked again for each footer, because footers that are together taller than a column
            // can still break one by one.
            makeRoom(footer.height);
            const ReportTotals totals(m_rows, m_groupStart[level], row + 1);
            placeInColumn(footer, {BandKind::GroupFooter, row, totals, groupKey(level, row)});
        }
    }

    // Checks the changed level and those inside it, since they all start anew. A page that holds
    // nothing yet below its headers is used as it is, which avoids an empty page.
    bool opensNewPage(int opening) const
    {
        for (int level = opening; level < levels(); ++level)
            if (m_def.groups[level].newPage)
                return !m_columnFresh || m_column > 0;
        return false;
    }

    void placeSummary()
    {
        if (!m_def.summary.present())
            return;
        m_currentRow = m_rowCount - 1;
        // The summary spans the full width, so it starts below the longest column: with columns
        // ending at 180 and 120 mm it starts at 180.
        m_y = m_pageBottomUsed;
        if (!fits(m_def.summary.height)) {
            newPage();
            m_y = m_pageBottomUsed;
        }
        placeFullWidth(m_def.summary, BandKind::Summary);
    }

    ReportTotals allRows() const { return ReportTotals(m_rows, 0, m_rowCount); }

    // Measured from the top of the paper. Paper of 297 mm with a 10 mm margin and a 12 mm footer
    // leaves room down to 275.
    qreal columnBottom() const
    {
        const qreal paperHeight = m_out.page.paperSize().height();
        return paperHeight - m_out.page.margins.bottom() - m_def.pageFooter.height;
    }

    bool fits(qreal height) const { return m_y + height <= columnBottom() + tolerance; }

    // Moves to the next column or page unless the band fits here. A band taller than a whole
    // column goes where it is rather than breaking forever.
    void makeRoom(qreal height)
    {
        if (height <= 0 || fits(height) || m_columnFresh)
            return;
        if (m_column + 1 < m_out.page.columns) {
            ++m_column;
            beginColumn();
        } else {
            newPage();
        }
    }

    void newPage()
    {
        // The old page gets its footer before the new one is appended, because place() writes to
        // the last page in the list.
        if (!m_out.pages.isEmpty())
            finishPage();
        m_out.pages.append(LaidOutPage{});
        m_y = m_out.page.margins.top();
        m_pageBottomUsed = m_y;
        placeFullWidth(m_def.pageHeader, BandKind::PageHeader);
        if (m_out.pages.size() == 1)
            placeFullWidth(m_def.title, BandKind::Title);
        // Taken after the page header and title, so each column of this page starts below them.
        m_columnTop = m_y;
        m_column = 0;
        beginColumn();
    }

    void beginColumn()
    {
        m_y = m_columnTop;
        placeInColumn(m_def.columnHeader, {BandKind::ColumnHeader, m_currentRow, allRows(), {}});
        m_columnFresh = true;
    }

    void finishPage()
    {
        const ReportBand &footer = m_def.pageFooter;
        if (!footer.present())
            return;
        m_y = columnBottom();
        m_column = 0;
        place(footer, {BandKind::PageFooter, m_currentRow, allRows(), {}}, m_out.page.margins.left());
    }

    void placeFullWidth(const ReportBand &band, BandKind kind)
    {
        if (!band.present())
            return;
        // The title reads the first row, while the other full-width bands read the current one.
        const int row = kind == BandKind::Title ? (m_rowCount > 0 ? 0 : -1) : m_currentRow;
        const int column = m_column;
        // Items record the column they are in, so a full-width band counts as column 0 while it is
        // placed.
        m_column = 0;
        place(band, {kind, row, allRows(), {}}, m_out.page.margins.left());
        m_column = column;
    }

    void placeInColumn(const ReportBand &band, const BandContext &context)
    {
        if (!band.present())
            return;
        // With a left margin of 10, columns of 60 and a spacing of 5, column 2 starts at 10 + 2 *
        // 65 = 140 mm.
        const qreal x = m_out.page.margins.left() + m_column * (m_out.page.columnWidth() + m_out.page.columnSpacing);
        place(band, context, x);
        // A column header does not count as content. If it did, a band too tall for any column
        // would move on without end.
        if (context.kind != BandKind::ColumnHeader)
            m_columnFresh = false;
    }

    void place(const ReportBand &band, const BandContext &context, qreal x)
    {
        LaidOutPage &page = m_out.pages.last();
        for (const ReportElement &element : band.elements) {
            if (!element.visible)
                continue;
            PlacedItem item = placedItem(element, context);
            if (item.kind == PlacedKind::Text && item.text.isEmpty())
                continue;
            if (item.kind == PlacedKind::Image && item.image.isNull())
                continue;
            item.rect.translate(x, m_y);
            // Noted before the append, while the item count is still the index this item will get.
            if (element.kind == ElementKind::PageNumber)
                m_pageNumbers.append({int(m_out.pages.size()) - 1, int(page.items.size()), element.text});
            page.items.append(item);
        }
        // The cursor moves by the band's set height, whatever its elements cover and even if they
        // were left out.
        m_y += band.height;
        m_pageBottomUsed = qMax(m_pageBottomUsed, m_y);
    }

    PlacedItem placedItem(const ReportElement &element, const BandContext &context) const
    {
        PlacedItem item;
        item.band = context.kind;
        item.column = m_column;
        item.rect = element.rect;
        item.font = element.font;
        item.alignment = element.alignment;
        item.wordWrap = element.wordWrap;
        item.lineWidth = element.lineWidth;
        switch (element.kind) {
        case ElementKind::Label:
            item.text = element.text;
            break;
        case ElementKind::Field:
            item.text =
                context.row < 0 ? QString() : formatValue(m_rows.value(context.row, element.fieldName), element.mask);
            break;
        // The same sum gives a group total in a group band and a report total elsewhere, as the
        // context carries the row range.
        case ElementKind::Aggregate:
            item.text = element.expression ? formatValue(element.expression(context.totals), element.mask) : QString();
            break;
        case ElementKind::GroupKey:
            item.text = context.groupKey;
            break;
        case ElementKind::PageNumber:
            item.text = element.text; // filled in once the page count is known
            break;
        case ElementKind::PrintDate:
            item.text =
                formatDateTime(m_printedAt, element.mask.isEmpty() ? QStringLiteral("yyyy-mm-dd") : element.mask);
            break;
        case ElementKind::Image:
            item.kind = PlacedKind::Image;
            // A picture held by the element wins over its field.
            item.image = !element.image.isNull() || context.row < 0
                             ? element.image
                             : imageFromValue(m_rows.value(context.row, element.fieldName));
            break;
        case ElementKind::Line:
            item.kind = PlacedKind::Line;
            break;
        case ElementKind::Frame:
            item.kind = PlacedKind::Frame;
            break;
        }
        return item;
    }

    void fillPageNumbers()
    {
        const QString pageCount = QString::number(m_out.pages.size());
        for (const PendingPageNumber &pending : m_pageNumbers) {
            // The format "%1 / %2" on the first of 12 pages becomes "1 / 12".
            QString text = pending.format;
            text.replace(QStringLiteral("%1"), QString::number(pending.page + 1))
                .replace(QStringLiteral("%2"), pageCount);
            m_out.pages[pending.page].items[pending.item].text = text;
        }
    }

    // Positions are kept instead of pointers, since the lists may move their contents as they
    // grow. They stay valid because pages and items are only appended.
    struct PendingPageNumber {
        int page;
        int item;
        QString format;
    };

    // The definition and the rows are held by reference and must outlive the run.
    const ReportDefinition &m_def;
    const RowSource &m_rows;
    QDateTime m_printedAt;
    int m_rowCount;
    LaidOutReport m_out;
    QList<PendingPageNumber> m_pageNumbers;
    QList<int> m_groupStart;
    int m_currentRow = -1;
    int m_column = 0;
    qreal m_y = 0;
    qreal m_columnTop = 0;
    // The lowest point reached by any column of this page, in millimetres from the top of the
    // paper.
    qreal m_pageBottomUsed = 0;
    bool m_columnFresh = true;
};

} // namespace

LaidOutReport layoutReport(const ReportDefinition &definition, const RowSource &rows, const QDateTime &printedAt)
{
    return Layouter(definition, rows, printedAt).run();
}

} // namespace orvela
