#pragma once

#include <QString>

namespace orvela
{

// The text of a freedesktop launcher (.desktop file) that starts one program in its own folder.
// With a settings file, the program is started with ORVELA_SETTINGS pointing at it, so it finds
// the same installation settings as the program that made the launcher.
QString desktopEntryText(const QString &programPath, const QString &name, const QString &iconPath = {},
                         const QString &settingsFile = {});

// A value as a desktop entry's string fields need it: backslashes, line breaks and tabs escaped.
QString escapeDesktopValue(const QString &value);

// The program path as one quoted argument of the Exec field (before escapeDesktopValue).
QString quoteExecArgument(const QString &argument);

} // namespace orvela
