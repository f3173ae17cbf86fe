#pragma once

#include "KeptForms.h"

#include <QString>
#include <functional>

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

} // namespace orvela::membership
