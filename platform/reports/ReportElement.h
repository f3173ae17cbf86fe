#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>

namespace orvela
{

class ReportTotals;

enum class ElementKind { Label, Field, Aggregate, GroupKey, PageNumber, PrintDate, Image, Line, Frame };

struct ReportFont {
    qreal pointSize = 9;
    bool bold = false;
};

// One thing drawn in a band. Its rectangle is in millimetres from the band's top-left corner (in a
// multi-column report, the corner of the band's column). Made with the factories below and
// adjusted with the chained setters:
//   band.add(ReportElement::field("Cash", {150, 0, 30, 5}, "###,###").aligned(Qt::AlignRight));
struct ReportElement {
    using Expression = std::function<QVariant(const ReportTotals &)>;

    ElementKind kind = ElementKind::Label;
    QRectF rect;
    QString text;      // label text; page number format ("%1" the page, "%2" the page count)
    QString fieldName; // field shown, summed, or holding the image (a file path, an image or image bytes)
    QString mask;      // display mask of the value (see ValueFormat.h)
    Expression expression;
    QImage image;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    ReportFont font;
    bool wordWrap = false;
    bool visible = true;
    qreal lineWidth = 0.3; // mm, for lines and frames
    QString name;          // lets a screen set the text or visibility before printing

    static ReportElement label(const QString &text, const QRectF &rect);
    static ReportElement field(const QString &field, const QRectF &rect, const QString &mask = {});
    // Sum and count over the group in group bands, over the whole report elsewhere.
    static ReportElement sum(const QString &field, const QRectF &rect, const QString &mask = {});
    static ReportElement count(const QRectF &rect, const QString &mask = {});
    // Any value computed from the totals, e.g. a ratio of two sums.
    static ReportElement expressionOf(Expression expression, const QRectF &rect, const QString &mask = {});
    // The value the current group is grouped by (in a group header or footer).
    static ReportElement groupKey(const QRectF &rect);
    static ReportElement pageNumber(const QString &format, const QRectF &rect);
    // The print date and time, under a date mask.
    static ReportElement printDate(const QString &mask, const QRectF &rect);
    // Drawn stretched to the rectangle.
    static ReportElement imageOf(const QImage &image, const QRectF &rect);
    static ReportElement imageField(const QString &field, const QRectF &rect);
    static ReportElement line(const QPointF &from, const QPointF &to);
    static ReportElement frame(const QRectF &rect);

    ReportElement &aligned(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    ReportElement &bold(bool on = true)
    {
        font.bold = on;
        return *this;
    }
    ReportElement &fontSize(qreal points)
    {
        font.pointSize = points;
        return *this;
    }
    ReportElement &wrapped(bool on = true)
    {
        wordWrap = on;
        return *this;
    }
    ReportElement &named(const QString &n)
    {
        name = n;
        return *this;
    }
    ReportElement &withLineWidth(qreal mm)
    {
        lineWidth = mm;
        return *this;
    }
};

} // namespace orvela
