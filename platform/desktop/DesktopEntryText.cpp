/*
 * Builds the text of a desktop launcher from a program path, a name and optional icon and settings
 * paths. Two layers of escaping are involved: quoteExecArgument protects one argument of the
 * command line, and escapeDesktopValue then protects the finished value as a string of the entry.
 */
#include "DesktopEntryText.h"

#include <QFileInfo>

namespace orvela
{

QString escapeDesktopValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        // A raw line break would end the value and start a new line of the entry, so it is written
        // as a backslash and a letter.
        switch (c.unicode()) {
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString quoteExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // These four keep a special meaning inside double quotes, so each gets a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%'; // a lone % would be a field code
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

QString desktopEntryText(const QString &programPath, const QString &name, const QString &iconPath,
                         const QString &settingsFile)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=%1\n").arg(escapeDesktopValue(name));
    QString command = quoteExecArgument(programPath);
    // The whole assignment is quoted as one argument, so blanks in the settings path do not split
    // it.
    if (!settingsFile.isEmpty())
        command = QStringLiteral("/usr/bin/env ") +
                  quoteExecArgument(QStringLiteral("ORVELA_SETTINGS=") + settingsFile) + QLatin1Char(' ') + command;
    // Quoting comes first and escaping second, because a reader undoes them in the opposite order.
    // A $ in the path becomes \$ and then \\$; a single backslash ends up as four.
    text += QStringLiteral("Exec=%1\n").arg(escapeDesktopValue(command));
    text += QStringLiteral("Path=%1\n").arg(escapeDesktopValue(QFileInfo(programPath).absolutePath()));
    if (!iconPath.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(escapeDesktopValue(iconPath));
    text += QStringLiteral("Terminal=false\n");
    return text;
}

} // namespace orvela
