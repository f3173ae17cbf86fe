/*
 * Keeps two separate tables from name to function, one for screens opened by command and one for
 * forms made at start-up. Registering a name again replaces its entry, and an empty function
 * removes it.
 */
#include "ScreenRegistry.h"

#include <QHash>
#include <utility>

namespace orvela::membership
{

namespace
{

// Built on first use, so libraries may register during static initialisation in any order.
QHash<QString, ScreenOpener> &openers()
{
    static QHash<QString, ScreenOpener> table;
    return table;
}

QHash<QString, ScreenOpener> &startupMakers()
{
    static QHash<QString, ScreenOpener> table;
    return table;
}

} // namespace

void registerStartupForm(const QString &formName, ScreenOpener maker)
{
    if (maker)
        startupMakers().insert(formName, std::move(maker));
    else
        startupMakers().remove(formName);
}

bool makeStartupForm(const QString &formName, TMainForm &main)
{
    const auto found = startupMakers().constFind(formName);
    if (found == startupMakers().constEnd())
        return false;
    (*found)(main);
    return true;
}

void registerScreen(const QString &command, ScreenOpener opener)
{
    if (opener)
        openers().insert(command, std::move(opener));
    else
        openers().remove(command);
}

bool openRegisteredScreen(const QString &command, TMainForm &main)
{
    // The iterator points into the table while the opener runs, so an opener must not register or
    // remove screens.
    const auto found = openers().constFind(command);
    if (found == openers().constEnd())
        return false;
    (*found)(main);
    return true;
}

bool hasRegisteredScreen(const QString &command)
{
    return openers().contains(command);
}

} // namespace orvela::membership
