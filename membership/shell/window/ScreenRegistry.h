#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <typeindex>

namespace orvela::membership
{

class TMainForm;

// The screens the main window opens by command name: menu and toolbar items, the tree choice and
// buttons of other screens. The member-record screens live in a library built on this shell, so
// they add themselves when the program starts instead of the shell linking them.
using ScreenOpener = std::function<void(TMainForm &main)>;
void registerScreen(const QString &command, ScreenOpener opener);
// Opens the screen added for the command; false when there is none.
bool openRegisteredScreen(const QString &command, TMainForm &main);
bool hasRegisteredScreen(const QString &command);

// Long-lived forms the program block makes behind the splash window (the member view, the
// family-add form, the About box); the library that holds a form adds its maker by form name.
void registerStartupForm(const QString &formName, ScreenOpener maker);
// Makes the form added under that name; false when no library added one.
bool makeStartupForm(const QString &formName, TMainForm &main);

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
