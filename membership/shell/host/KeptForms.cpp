/*
 * Brings forms to the front and remembers kept ones; a QPointer slot turns null by itself once its
 * form is deleted.
 */
#include "KeptForms.h"

#include <map>
#include <utility>

namespace orvela::membership
{

void showInFront(QWidget &form)
{
    form.show();
    form.raise();
    form.activateWindow();
}

QPointer<QWidget> &keptFormSlot(const QWidget *owner, std::type_index formClass)
{
    static std::map<std::pair<const QWidget *, std::type_index>, QPointer<QWidget>> kept;
    return kept[{owner, formClass}];
}

} // namespace orvela::membership
