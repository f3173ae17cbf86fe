#include "EntryWidgets.h"

#include "LoginState.h"

namespace orvela::membership::entry
{

void fillFromCodeList(QComboBox *list, int category, const QString &shown)
{
    list->clear();
    for (const TCodeMng &code : glbCodeList) {
        if (code.CodeID == category)
            list->addItem(code.CodeSValue);
    }
    list->setCurrentText(shown);
}

} // namespace orvela::membership::entry
