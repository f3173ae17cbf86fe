/*
 * Prints rows of text as a ruled grid with sheet-style headings. Column widths are settled once
 * from all rows, so columns line up from page to page. Rows are then drawn downwards, each new
 * page starting with the column letters again, and every box goes through one lambda that handles
 * fill, border, font and shortening.
 */
#include "SheetPrinting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace orvela::messaging
{

namespace
{

QString columnLetters(int column)
{
    QString letters;
    // Letters have no zero digit, hence the c - 1. Column 26 starts as 27: 26 % 26 gives A and 26
    // / 26 leaves 1, which gives A again, so "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

} // namespace

void printSheetCells(QPrinter &printer, const QList<QStringList> &rows, int firstRow, int firstColumn,
                     const SheetPrintOptions &options)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, options.antialiasing);
    QFont font(QStringLiteral("Noto Sans CJK KR"), 9);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    // Moved to start at 0,0, because the painter's origin is the corner of the printable area, not
    // of the paper.
    const QRect page = printer.pageLayout()
                           .paintRectPixels(printer.resolution())
                           .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    int columns = 0;
    for (const QStringList &row : rows)
        columns = qMax(columns, int(row.size()));
    QList<int> widths(columns, metrics.horizontalAdvance(QStringLiteral("0000000000")));
    // At least ten digits wide and at most half a page; the 8 is the 4 pixels of padding that
    // cell() leaves on either side.
    for (const QStringList &row : rows)
        for (int c = 0; c < row.size(); ++c)
            widths[c] = qMin(page.width() / 2, qMax(widths[c], metrics.horizontalAdvance(row[c]) + 8));
    const int headWidth = metrics.horizontalAdvance(QStringLiteral("00000"));
    const int lineHeight = metrics.height() + 6;

    auto cell = [&](int x, int y, int w, const QString &text, bool heading, const CellLook &look = {}) {
        const QRect box(x, y, w, lineHeight);
        if (heading)
            painter.fillRect(box, QColor(235, 235, 235));
        painter.drawRect(box);
        QFont cellFont = font;
        cellFont.setBold(look.bold);
        cellFont.setItalic(look.italic);
        painter.setFont(cellFont);
        const QFontMetrics cellMetrics(cellFont, &printer);
        const Qt::Alignment across = heading ? Qt::AlignHCenter : horizontalAlignment(look.alignment);
        painter.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignVCenter | across,
                         cellMetrics.elidedText(text, Qt::ElideRight, w - 8));
        painter.setFont(font);
    };
    auto header = [&](int y) {
        int x = headWidth;
        cell(0, y, headWidth, {}, true);
        for (int c = 0; c < columns; ++c) {
            cell(x, y, widths[c], columnLetters(firstColumn + c), true);
            x += widths[c];
        }
    };
    int y = 0;
    header(y);
    y += lineHeight;
    for (int r = 0; r < rows.size(); ++r) {
        // A row that would cross the bottom edge moves to the next page whole. With a height of
        // 100 and lines of 20, the heading and four rows fit, and the fifth row breaks.
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
            header(y);
            y += lineHeight;
        }
        cell(0, y, headWidth, QString::number(firstRow + r + 1), true);
        int x = headWidth;
        for (int c = 0; c < columns; ++c) {
            const CellLook look = options.look ? options.look(firstRow + r, firstColumn + c) : CellLook{};
            // value(c) gives empty text past the end of a short row, so its boxes are still ruled.
            cell(x, y, widths[c], rows[r].value(c), false, look);
            x += widths[c];
        }
        y += lineHeight;
    }
}

} // namespace orvela::messaging
