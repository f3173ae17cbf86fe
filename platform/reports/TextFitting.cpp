#include "TextFitting.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>
#include <optional>

namespace orvela
{

namespace
{

// Room left for rounding: a line that fits exactly must not be cut.
constexpr qreal slack = 0.01;

struct LineSpan {
    qsizetype start;
    qsizetype length;
};

// The lines the text breaks into at the box width, and how many of them the box height holds (at
// least one, so a box lower than a line still shows its start).
struct BrokenText {
    QList<LineSpan> lines;
    int linesThatFit = 0;
};

BrokenText breakIntoLines(const QString &text, const QFont &font, const QPaintDevice *device, const QSizeF &box)
{
    QTextLayout layout(text, font, const_cast<QPaintDevice *>(device));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // drawText puts the font's leading between lines; the box must hold that as well.
    const qreal leading = QFontMetricsF(font, device).leading();
    BrokenText broken;
    qreal bottom = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        if (!broken.lines.isEmpty())
            bottom += leading;
        bottom += line.height();
        if (bottom <= box.height() + slack || broken.lines.isEmpty())
            broken.linesThatFit = int(broken.lines.size()) + 1;
        broken.lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return broken;
}

QString withoutTrailingBreaks(QString line)
{
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    return line;
}

} // namespace

namespace
{

QString flowingText(const QString &text)
{
    QString flowing = text;
    flowing.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    flowing.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return flowing;
}

// The text's lines when all of them fit the box at this font; empty when they do not.
std::optional<QString> wholeText(const QString &flowing, const QFont &font, const QPaintDevice *device,
                                 const QSizeF &box, bool wordWrap)
{
    if (!wordWrap) {
        QString line = flowing;
        line.replace(QChar::LineSeparator, QLatin1Char(' '));
        if (QFontMetricsF(font, device).horizontalAdvance(line) <= box.width() + slack)
            return line;
    }
    const BrokenText broken = breakIntoLines(flowing, font, device, box);
    if (broken.linesThatFit < broken.lines.size())
        return std::nullopt;
    // A single word wider than the box is broken inside; that is still cut for a reader.
    QStringList lines;
    for (const LineSpan &span : broken.lines) {
        const QString line = withoutTrailingBreaks(flowing.mid(span.start, span.length));
        if (QFontMetricsF(font, device).horizontalAdvance(line) > box.width() + slack)
            return std::nullopt;
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

FittedText fitTextInBox(const QString &text, const QFont &font, const QPaintDevice *device, const QSizeF &box,
                        bool wordWrap)
{
    const QString flowing = flowingText(text);
    const qreal full = font.pointSizeF();
    const qreal smallest = full * shrinkLimit;
    const qreal step = qMax<qreal>(0.25, full / 36);
    QFont sized = font;
    for (qreal size = full; size >= smallest - slack; size -= step) {
        sized.setPointSizeF(size);
        if (const std::optional<QString> whole = wholeText(flowing, sized, device, box, wordWrap))
            return {*whole, size};
    }
    sized.setPointSizeF(smallest);
    return {fitTextToBox(text, sized, device, box, wordWrap), smallest};
}

QString fitTextToBox(const QString &text, const QFont &font, const QPaintDevice *device, const QSizeF &box,
                     bool wordWrap)
{
    const QFontMetricsF metrics(font, device);
    QString flowing = flowingText(text);
    if (!wordWrap) {
        flowing.replace(QChar::LineSeparator, QLatin1Char(' '));
        return metrics.elidedText(flowing, Qt::ElideRight, box.width() + slack);
    }

    const BrokenText broken = breakIntoLines(flowing, font, device, box);
    QStringList lines;
    for (int i = 0; i < broken.linesThatFit; ++i)
        lines.append(withoutTrailingBreaks(flowing.mid(broken.lines[i].start, broken.lines[i].length)));
    if (broken.linesThatFit < broken.lines.size()) {
        // The rest of the text is run into the last line that fits and cut there.
        QString rest = flowing.mid(broken.lines[broken.linesThatFit - 1].start);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        lines.last() = metrics.elidedText(rest, Qt::ElideRight, box.width());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvela
