/*
 * Keeps small settings in a per-user INI file named after the running program. Both accessors load
 * the file afresh and save it whole, so nothing is cached between calls and a read can also write.
 */
#include "ProgramIniSettings.h"

#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvela::membership
{

namespace
{
const QString kMissingMark = QStringLiteral("Error");

QString programName()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("tamriskorbit") : name;
}
} // namespace

QString exeIniPath()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvela");
    return folder + QLatin1Char('/') + programName() + QStringLiteral(".INI");
}

QString ReadExeIniValue(const QString &section, const QString &key, const QString &defaultValue)
{
    IniFile file(exeIniPath());
    file.load();
    // The mark doubles as the fallback, so a missing key and a stored "Error" look alike.
    const QString value = file.value(section, key, kMissingMark);
    if (value != kMissingMark)
        return value;
    QDir().mkpath(QFileInfo(file.path()).absolutePath());
    file.setValue(section, key, defaultValue);
    file.save();
    return defaultValue;
}

void WriteExeIniValue(const QString &section, const QString &key, const QString &value)
{
    IniFile file(exeIniPath());
    // Loaded first so that saving keeps the other entries.
    file.load();
    QDir().mkpath(QFileInfo(file.path()).absolutePath());
    file.setValue(section, key, value);
    file.save();
}

int CutLengthDBCS(const QString &text, int count)
{
    if (text.size() < count)
        return -1;
    // With count 5 and three such characters the result is 4; with two it stays 5.
    int high = 0;
    for (int i = 0; i < count; ++i)
        if (text.at(i).unicode() & 0x80)
            ++high;
    return high % 2 == 0 ? count : count - 1;
}

} // namespace orvela::membership
