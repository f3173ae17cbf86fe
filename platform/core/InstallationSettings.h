#pragma once

#include "IniFile.h"

#include <QString>
#include <stdexcept>

namespace orvela
{

// A setting the installation must provide but does not; the message names the file and the key.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// The one settings file of an installation, read by every program and by the web service:
// where the database, the web service and the messaging service are, and the secrets that must
// never stand in program text. Its place is $ORVELA_SETTINGS, else <config folder>/orvela/orvela.ini.
class InstallationSettings
{
public:
    static QString defaultPath();
    // The file $ORVELA_SETTINGS names, as an absolute path; empty when the variable is not set.
    // What a program started elsewhere (a desktop launcher) must be told to find the same file.
    static QString pathFromEnvironment();
    // Loads the file at defaultPath(). Throws SettingsError when it is missing or unreadable.
    static InstallationSettings load();
    static InstallationSettings loadFrom(const QString &path);

    const QString &path() const { return m_file.path(); }
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    // Throws SettingsError naming the file, the section and the key when the value is missing or empty.
    QString required(const QString &section, const QString &key) const;

private:
    explicit InstallationSettings(IniFile file);
    IniFile m_file;
};

// The connection parameters of the shared database.
struct DatabaseSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString socket; // when set, the connection goes through this local socket instead of TCP
    QString name = QStringLiteral("db_orvela");
    QString user;
    QString password;

    // Reads section [database]: host, port, socket, name, user, password. User is required.
    static DatabaseSettings from(const InstallationSettings &settings);
    // The [database] section that from() reads back as these settings (for settings files made
    // by tests, benchmarks and the programs they start).
    QString iniSection() const;
};

} // namespace orvela
