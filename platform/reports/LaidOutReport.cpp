/*
 * Reads text back out of finished pages by filtering their placed items on kind and, if asked,
 * band. Item order and page order are kept, and a page without text adds nothing.
 */
#include "LaidOutReport.h"

namespace orvela
{

QStringList LaidOutPage::texts() const
{
    QStringList result;
    for (const PlacedItem &item : items)
        if (item.kind == PlacedKind::Text)
            result.append(item.text);
    return result;
}

// A text counts under the band it was placed for, wherever it sits on the page.
QStringList LaidOutPage::texts(BandKind band) const
{
    QStringList result;
    for (const PlacedItem &item : items)
        if (item.kind == PlacedKind::Text && item.band == band)
            result.append(item.text);
    return result;
}

QList<PlacedItem> LaidOutPage::textItems() const
{
    QList<PlacedItem> result;
    for (const PlacedItem &item : items)
        if (item.kind == PlacedKind::Text)
            result.append(item);
    return result;
}

QStringList LaidOutReport::allTexts() const
{
    QStringList result;
    for (const LaidOutPage &page : pages)
        result += page.texts();
    return result;
}

} // namespace orvela
