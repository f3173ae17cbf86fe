/*
 * Finds and reads the installation's settings file and turns its [database] section into checked
 * connection settings. load() picks the path and loadFrom() reads it through IniFile;
 * DatabaseSettings::from() then takes its values through value() and required(). Problems found on
 * the way, whether a missing file, a missing entry or a bad port, are thrown as SettingsError with
 * a text that names the file.
 */
#include "InstallationSettings.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace orvela
{

QString InstallationSettings::defaultPath()
{
    const QByteArray fromEnvironment = qgetenv("ORVELA_SETTINGS");
    // qgetenv gives an empty array for an unset variable too, so setting it to nothing also
    // selects the default location.
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvela/orvela.ini");
}

QString InstallationSettings::pathFromEnvironment()
{
    const QByteArray fromEnvironment = qgetenv("ORVELA_SETTINGS");
    // Unlike defaultPath(), returns an empty string when the variable is not set. The path is made
    // absolute so that it still holds from another working directory.
    return fromEnvironment.isEmpty() ? QString()
                                     : QFileInfo(QString::fromLocal8Bit(fromEnvironment)).absoluteFilePath();
}

InstallationSettings InstallationSettings::load()
{
    return loadFrom(defaultPath());
}

InstallationSettings InstallationSettings::loadFrom(const QString &path)
{
    // IniFile::load() takes a missing file for an empty one, so its absence has to be caught here.
    if (!QFileInfo::exists(path))
        throw SettingsError(
            QStringLiteral("설치 설정 파일이 없습니다: %1\n"
                           "ORVELA_SETTINGS 환경 변수로 설정 파일의 위치를 지정하거나 ./run.sh 로 시작하십시오.")
                .arg(path));
    IniFile file(path);
    try {
        file.load();
    } catch (const IniError &error) {
        // Rethrown so that callers have one exception type to handle for an unusable settings
        // file.
        throw SettingsError(QString::fromStdString(error.what()));
    }
    return InstallationSettings(std::move(file));
}

InstallationSettings::InstallationSettings(IniFile file) : m_file(std::move(file))
{
}

QString InstallationSettings::value(const QString &section, const QString &key, const QString &fallback) const
{
    // IniFile keeps the spaces around a value, so "host = db" would otherwise give " db".
    return m_file.value(section, key, fallback).trimmed();
}

QString InstallationSettings::required(const QString &section, const QString &key) const
{
    // Values are trimmed, so an entry holding only spaces counts as missing.
    const QString found = value(section, key);
    if (found.isEmpty())
        throw SettingsError(
            QStringLiteral("설치 설정 파일 %1 에 [%2] 의 %3 값이 필요합니다.").arg(m_file.path(), section, key));
    return found;
}

QString DatabaseSettings::iniSection() const
{
    // Uses the keys that from() reads. The last four values go in with a single arg() call, so a
    // "%5" inside a password is not taken for a placeholder.
    return QStringLiteral("[database]\nhost=%1\nport=%2\nsocket=%3\nname=%4\nuser=%5\npassword=%6\n")
        .arg(host)
        .arg(port)
        .arg(socket, name, user, password);
}

DatabaseSettings DatabaseSettings::from(const InstallationSettings &settings)
{
    DatabaseSettings out;
    const QString section = QStringLiteral("database");
    // The struct's own default serves as the fallback and stays in force when the file has no such
    // key.
    out.host = settings.value(section, QStringLiteral("host"), out.host);
    const QString port = settings.value(section, QStringLiteral("port"));
    // A missing or empty port keeps the default. "abc" fails the conversion, while "70000"
    // converts and is refused by the range check.
    if (!port.isEmpty()) {
        bool ok = false;
        out.port = port.toInt(&ok);
        if (!ok || out.port <= 0 || out.port > 65535)
            throw SettingsError(QStringLiteral("설치 설정 파일 %1 의 [database] port 값이 올바르지 않습니다: %2")
                                    .arg(settings.path(), port));
    }
    // May stay empty: openDatabase then connects over TCP to host and port.
    out.socket = settings.value(section, QStringLiteral("socket"));
    out.name = settings.value(section, QStringLiteral("name"), out.name);
    out.user = settings.required(section, QStringLiteral("user"));
    out.password = settings.value(section, QStringLiteral("password"));
    return out;
}

} // namespace orvela
