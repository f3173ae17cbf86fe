/*
 * Turns texts from the INI file and the installation settings into typed values. A text that
 * cannot be converted is thrown as an error naming section, key and value, so a damaged setting is
 * not quietly replaced by its default.
 */
#include "FinanceSettings.h"

#include "IniSettings.h"

#include <stdexcept>

namespace orvela::finance
{

std::optional<bool> iniBoolean(const QString &text)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const long long number = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The "-1" that iniCheckState() writes and a plain "1" both read as true; "yes" or an empty
    // text has already been refused.
    return number != 0;
}

QString iniCheckState(bool checked)
{
    return checked ? QStringLiteral("-1") : QStringLiteral("0");
}

// The default passes through the same conversion, so it has to be a valid Boolean text itself.
bool readIniBool(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString text = ReadIniValue(section, key, defaultValue);
    const auto value = iniBoolean(text);
    if (!value)
        throw std::runtime_error(QStringLiteral("설정 파일의 [%1] %2 값 '%3'이(가) 올바르지 않습니다.")
                                     .arg(section, key, text)
                                     .toStdString());
    return *value;
}

// Any whole number passes, negative ones included; whether it fits a list is for the caller to
// check.
int readIniIndex(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString text = ReadIniValue(section, key, defaultValue);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("설정 파일의 [%1] %2 값 '%3'이(가) 올바르지 않습니다.")
                                     .arg(section, key, text)
                                     .toStdString());
    return value;
}

FinanceInstallation FinanceInstallation::from(const InstallationSettings &settings)
{
    FinanceInstallation out;
    out.database = DatabaseSettings::from(settings);
    out.retiredDatabaseHost =
        settings.value(QStringLiteral("finance"), QStringLiteral("retired_database_host")).trimmed();
    out.webSite = settings.value(QStringLiteral("finance"), QStringLiteral("web_site")).trimmed();
    // A blank host leaves service at nullopt, and the address is then not read at all.
    if (!settings.value(QStringLiteral("service"), QStringLiteral("host")).trimmed().isEmpty())
        out.service = common::ServiceAddress::from(settings);
    return out;
}

} // namespace orvela::finance
