#pragma once

#include <QPointer>
#include <QWidget>
#include <typeindex>

namespace orvela::membership
{

// Forms made on first use, owned by the main window and kept for the rest of the run: one slot per
// owner and form class. A form that was deleted meanwhile is made anew.
QPointer<QWidget> &keptFormSlot(const QWidget *owner, std::type_index formClass);

template <class Form, class Make> Form &keptForm(const QWidget *owner, Make &&make)
{
    QPointer<QWidget> &slot = keptFormSlot(owner, std::type_index(typeid(Form)));
    if (!slot)
        slot = make();
    return static_cast<Form &>(*slot.data());
}

// Shows a screen in front of the others: shown, raised and given the focus.
void showInFront(QWidget &form);

// The kept form of this class for the owner, made as Form(owner) the first time, shown in front.
template <class Form, class Owner> Form &openKeptForm(Owner &owner)
{
    Form &form = keptForm<Form>(&owner, [&owner] { return new Form(owner); });
    showInFront(form);
    return form;
}

} // namespace orvela::membership
