#pragma once

#include "IniFile.h"

#include <QString>
#include <optional>

namespace orvela
{

// The settings of this machine, shared by all programs and users, kept where the Windows
// programs kept their registry keys: one plain INI file whose sections are the former keys.
// Each write reaches the file at once, as a registry write would.
class MachineSettings
{
public:
    // The former key SOFTWARE\Orvelacloud: values "path", "churchcode", "churchname".
    static QString installationSection() { return QStringLiteral("Orvelacloud"); }
    // The former ODBC data-source key of the finance program (SOFTWARE\ODBC\ODBC.INI\KZQ).
    static QString financeDataSourceSection() { return QStringLiteral("ODBC.INI/KZQ"); }

    // $ORVELA_MACHINE_SETTINGS when set, else <XDG config folder>/orvela/machine.ini.
    static QString defaultPath();

    // Reads the file; a missing file is an empty store. Throws IniError when it cannot be read.
    explicit MachineSettings(const QString &path = defaultPath());

    const QString &path() const { return m_file.path(); }
    // Sections and names are compared without regard to case, as registry keys and values are.
    bool contains(const QString &section, const QString &name) const { return m_file.contains(section, name); }
    QString value(const QString &section, const QString &name, const QString &fallback = {}) const
    {
        return m_file.value(section, name, fallback);
    }
    // Throws IniError when the file cannot be written; the value is then not kept either.
    void setValue(const QString &section, const QString &name, const QString &value);
    // Reads the file again, for values another program may have written meanwhile.
    void reload() { m_file.load(); }

    QString installPath() const { return value(installationSection(), QStringLiteral("path")); }
    QString churchCode() const { return value(installationSection(), QStringLiteral("churchcode")); }
    QString churchName() const { return value(installationSection(), QStringLiteral("churchname")); }
    void setInstallPath(const QString &path) { setValue(installationSection(), QStringLiteral("path"), path); }
    void setChurchCode(const QString &code) { setValue(installationSection(), QStringLiteral("churchcode"), code); }
    void setChurchName(const QString &name) { setValue(installationSection(), QStringLiteral("churchname"), name); }

    // The database host the finance program's data source names (value "Server"), if any.
    std::optional<QString> financeServer() const;
    void setFinanceServer(const QString &host);

private:
    IniFile m_file;
};

} // namespace orvela
