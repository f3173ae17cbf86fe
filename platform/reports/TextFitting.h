#pragma once

#include <QSizeF>
#include <QString>

class QFont;
class QPaintDevice;

namespace orvela
{

// The text of a report box as it is printed, so a long value never runs into the next column and
// the PDF's text layer holds exactly what the paper shows. The result's lines are separated by
// '\n'. Without wordWrap the text stays on one line (line breaks in it become spaces); with it,
// the text breaks at the box's width into as many lines as the box is tall enough for (at least
// one). What does not fit is cut, the last line shown ending in "…".
QString fitTextToBox(const QString &text, const QFont &font, const QPaintDevice *device, const QSizeF &box,
                     bool wordWrap);

// A value as it is printed in its box and the point size it is printed at.
struct FittedText {
    QString text;
    qreal pointSize = 0;
};

// Prints a long value whole where it can: at the element's size when it fits, else at a smaller
// size (down to shrinkLimit of it), on one line or broken into the lines the box is tall enough
// for, whichever keeps the larger size. Only what does not fit even then is cut as fitTextToBox
// cuts it, at the smallest size.
FittedText fitTextInBox(const QString &text, const QFont &font, const QPaintDevice *device, const QSizeF &box,
                        bool wordWrap);

constexpr qreal shrinkLimit = 0.55;

} // namespace orvela
