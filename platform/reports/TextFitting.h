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

} // namespace orvela
