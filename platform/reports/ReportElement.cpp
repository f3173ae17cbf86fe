/*
 * Builds the elements of a report band, one factory for each way of filling an element. The
 * factories start from make(), which sets the kind and rectangle and leaves font, alignment,
 * visibility and line width at their struct defaults. They set only the members their kind reads,
 * so the chained setters can adjust the result afterwards. Nothing is computed here: fields,
 * totals and page numbers get their values during layout.
 */
#include "ReportElement.h"

#include "ReportTotals.h"

namespace orvela
{

namespace
{

ReportElement make(ElementKind kind, const QRectF &rect)
{
    ReportElement e;
    e.kind = kind;
    e.rect = rect;
    return e;
}

} // namespace

ReportElement ReportElement::label(const QString &text, const QRectF &rect)
{
    ReportElement e = make(ElementKind::Label, rect);
    e.text = text;
    return e;
}

ReportElement ReportElement::field(const QString &field, const QRectF &rect, const QString &mask)
{
    ReportElement e = make(ElementKind::Field, rect);
    e.fieldName = field;
    e.mask = mask;
    return e;
}

ReportElement ReportElement::sum(const QString &field, const QRectF &rect, const QString &mask)
{
    // The field name is captured by value, because the function runs during layout, when the
    // caller's string may be gone. The totals it gets then decide which rows are summed.
    return expressionOf([field](const ReportTotals &totals) { return QVariant(totals.sum(field)); }, rect, mask);
}

ReportElement ReportElement::count(const QRectF &rect, const QString &mask)
{
    return expressionOf([](const ReportTotals &totals) { return QVariant(totals.count()); }, rect, mask);
}

ReportElement ReportElement::expressionOf(Expression expression, const QRectF &rect, const QString &mask)
{
    ReportElement e = make(ElementKind::Aggregate, rect);
    e.expression = std::move(expression);
    e.mask = mask;
    return e;
}

ReportElement ReportElement::groupKey(const QRectF &rect)
{
    return make(ElementKind::GroupKey, rect);
}

ReportElement ReportElement::pageNumber(const QString &format, const QRectF &rect)
{
    ReportElement e = make(ElementKind::PageNumber, rect);
    e.text = format;
    return e;
}

ReportElement ReportElement::printDate(const QString &mask, const QRectF &rect)
{
    ReportElement e = make(ElementKind::PrintDate, rect);
    e.mask = mask;
    return e;
}

ReportElement ReportElement::imageOf(const QImage &image, const QRectF &rect)
{
    ReportElement e = make(ElementKind::Image, rect);
    e.image = image;
    return e;
}

ReportElement ReportElement::imageField(const QString &field, const QRectF &rect)
{
    // Shares its kind with imageOf(). The image stays null here, which makes layout read the
    // picture from fieldName in the band's row.
    ReportElement e = make(ElementKind::Image, rect);
    e.fieldName = field;
    return e;
}

ReportElement ReportElement::line(const QPointF &from, const QPointF &to)
{
    // A line keeps its two ends as the corners of an unnormalised rectangle.
    return make(ElementKind::Line, QRectF(from, to));
}

ReportElement ReportElement::frame(const QRectF &rect)
{
    return make(ElementKind::Frame, rect);
}

} // namespace orvela
