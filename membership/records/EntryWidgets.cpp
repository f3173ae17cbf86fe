#include "EntryWidgets.h"

#include "ChurchInfo.h"
#include "LoginState.h"

namespace orvela::membership::entry
{

void fillFromCodeList(QComboBox *list, int category, const QString &shown)
{
    list->clear();
    list->addItems(codeValuesOf(glbCodeList, category));
    list->setCurrentText(shown);
}

} // namespace orvela::membership::entry
