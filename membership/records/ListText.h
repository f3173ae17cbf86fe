#pragma once

#include <QComboBox>
#include <QStringList>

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

// A member's place in his family: the values the family entry stores and the member view offers.
inline QStringList familyRelations()
{
    return {QStringLiteral("세대주"), QStringLiteral("부"),     QStringLiteral("모"),    QStringLiteral("남편"),
            QStringLiteral("처"),     QStringLiteral("자"),     QStringLiteral("녀"),    QStringLiteral("조부"),
            QStringLiteral("조모"),   QStringLiteral("외조부"), QStringLiteral("외조모")};
}

} // namespace orvela::membership
