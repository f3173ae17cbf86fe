/*
 * Refills code-list combo boxes and puts a control and its button into one margin-free cell for
 * the entry forms.
 */
#include "EntryWidgets.h"

#include "ChurchInfo.h"
#include "LoginState.h"

#include <QHBoxLayout>
#include <QWidget>

namespace orvela::membership::entry
{

void fillFromCodeList(QComboBox *list, int category, const QString &shown)
{
    list->clear();
    list->addItems(codeValuesOf(glbCodeList, category));
    list->setCurrentText(shown);
}

QWidget *withButton(QWidget *parent, QWidget *control, QWidget *button)
{
    auto *cell = new QWidget(parent);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 against the button's 0 gives the control the spare width.
    row->addWidget(control, 1);
    row->addWidget(button);
    return cell;
}

} // namespace orvela::membership::entry
