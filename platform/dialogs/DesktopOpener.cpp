/*
 * Keeps one process-wide opener pointer that every call through desktopOpener() consults, falling
 * back to the Qt opener when it is null.
 */
#include "DesktopOpener.h"

#include <QDesktopServices>

namespace orvela
{

namespace
{

DesktopOpener *installedOpener = nullptr;

} // namespace

bool QtDesktopOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool RecordingDesktopOpener::openUrl(const QUrl &url)
{
    m_urls.append(url);
    return m_result;
}

DesktopOpener &desktopOpener()
{
    if (installedOpener)
        return *installedOpener;
    // Built on the first call that finds nothing installed, then kept, so the returned reference
    // stays valid between calls.
    static QtDesktopOpener qtOpener;
    return qtOpener;
}

void setDesktopOpener(DesktopOpener *instance)
{
    installedOpener = instance;
}

ScopedDesktopOpener::ScopedDesktopOpener(DesktopOpener &instance) : m_previous(installedOpener)
{
    installedOpener = &instance;
}

ScopedDesktopOpener::~ScopedDesktopOpener()
{
    installedOpener = m_previous;
}

} // namespace orvela
