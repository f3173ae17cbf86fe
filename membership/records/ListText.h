#pragma once

#include <QComboBox>

namespace orvela::membership
{

// Shows a value in a list box. A list that takes no typed text still shows a member's value that
// is not (or no longer) among its items: the value joins the items, so loading and saving the
// member never loses it. An empty value shows an empty box.
inline void showListText(QComboBox *list, const QString &text)
{
    if (list->isEditable()) {
        list->setCurrentText(text);
        return;
    }
    int index = list->findText(text);
    if (index < 0 && !text.isEmpty()) {
        list->addItem(text);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

} // namespace orvela::membership
