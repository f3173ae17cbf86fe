/*
 * Keeps machine-wide settings in an INI file that is loaded on construction and saved again on
 * each change. An environment variable can move the file elsewhere.
 */
#include "MachineSettings.h"

#include <QStandardPaths>

namespace orvela
{

namespace
{

const QString kServerName = QStringLiteral("Server");

} // namespace

QString MachineSettings::defaultPath()
{
    const QString chosen = qEnvironmentVariable("ORVELA_MACHINE_SETTINGS");
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvela/machine.ini");
}

MachineSettings::MachineSettings(const QString &path) : m_file(path)
{
    m_file.load();
}

void MachineSettings::setValue(const QString &section, const QString &name, const QString &value)
{
    // The change is made on a copy. If save() throws, the last assignment is not reached and
    // m_file keeps its old values.
    IniFile changed = m_file;
    changed.setValue(section, name, value);
    changed.save();
    m_file = changed;
}

std::optional<QString> MachineSettings::financeServer() const
{
    // Tells a missing entry from one stored as empty text, which value() alone would not.
    if (!contains(financeDataSourceSection(), kServerName))
        return std::nullopt;
    return value(financeDataSourceSection(), kServerName);
}

void MachineSettings::setFinanceServer(const QString &host)
{
    setValue(financeDataSourceSection(), kServerName, host);
}

} // namespace orvela
