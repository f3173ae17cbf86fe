#pragma once

#include "InstallationSettings.h"

#include <QString>
#include <stdexcept>

namespace orvela
{

class LauncherError : public std::runtime_error
{
public:
    explicit LauncherError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

enum class LauncherOutcome { Created, AlreadyPresent };

// Desktop launchers in place of Windows shortcuts: "<name>.desktop" files in the desktop folder.
class DesktopLaunchers
{
public:
    // $ORVELA_DESKTOP_FOLDER when set, else the user's XDG desktop folder.
    static QString defaultFolder();

    // Launchers carry the settings file the running program was pointed at (none when it uses
    // the default place), so a program started from the desktop finds the same installation.
    explicit DesktopLaunchers(const QString &folder = defaultFolder(),
                              const QString &settingsFile = InstallationSettings::pathFromEnvironment())
        : m_folder(folder), m_settingsFile(settingsFile)
    {
    }

    // The launcher's file for a name; characters a file name should not hold ("/", "\", ":", "*",
    // "?", quotes, "<", ">", "|", control characters) become "_" and leading dots are dropped.
    QString launcherPath(const QString &name) const;

    // Creates an executable launcher that starts programPath in its folder, creating the desktop
    // folder when missing. A launcher already there is left exactly as it is (the user may have
    // changed it). Throws LauncherError when the name is empty or the file cannot be written.
    LauncherOutcome create(const QString &programPath, const QString &name, const QString &iconPath = {}) const;

    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    QString m_settingsFile;
};

} // namespace orvela
