/*
 * Holds the process-wide pointer behind dialogs(), with lazily built Qt dialogs as the fallback.
 */
#include "Dialogs.h"

#include "QtDialogs.h"

namespace orvela
{

namespace
{

Dialogs *installedDialogs = nullptr;

} // namespace

Dialogs &dialogs()
{
    if (installedDialogs)
        return *installedDialogs;
    static QtDialogs qtDialogs;
    return qtDialogs;
}

void setDialogs(Dialogs *instance)
{
    installedDialogs = instance;
}

ScopedDialogs::ScopedDialogs(Dialogs &instance) : m_previous(installedDialogs)
{
    installedDialogs = &instance;
}

ScopedDialogs::~ScopedDialogs()
{
    // Guards must end in reverse order of creation, or an outdated pointer is put back.
    installedDialogs = m_previous;
}

} // namespace orvela
