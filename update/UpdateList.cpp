/*
 * Reads, writes and compares the lines of an update list, and checks the names and contents of the
 * files it lists. Raw bytes become lines, newEntries picks the lines the installed list lacks, and
 * parseListLine splits each into fields. The functions keep no state, and malformed input shows in
 * the returned value: an empty hash, a size of -1 or an empty result.
 */
#include "UpdateList.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>

namespace orvela::update
{

QStringList listLines(const QByteArray &content)
{
    QStringList lines;
    for (QString line : QString::fromUtf8(content).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

bool isHeaderLine(const QString &line)
{
    return line.contains(QLatin1Char('['));
}

// Walks the line once with index i; each round reads one field and then the separator after it. "a
// , b" gives two fields, "a,,b" gives three with an empty middle one, and "a," gives "a" and an
// empty field. Blanks at the end of the line add no field.
QStringList delimitedFields(const QString &line)
{
    const auto isSeparator = [](QChar c) { return c == QLatin1Char(',') || c.unicode() <= 0x20; };
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && line.at(i).unicode() <= 0x20 && line.at(i) != QLatin1Char(','))
        ++i;
    while (i < n) {
        QString field;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            // Inside quotes, blanks and commas are content. A quote that is never closed takes the
            // rest of the line, and text directly after the closing quote joins the same field:
            // "a"b reads as ab.
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
            while (i < n && !isSeparator(line.at(i)))
                field += line.at(i++);
        } else {
            while (i < n && !isSeparator(line.at(i)))
                field += line.at(i++);
        }
        fields << field;
        // Blanks around a comma belong to that one separator.
        while (i < n && line.at(i).unicode() <= 0x20 && line.at(i) != QLatin1Char(','))
            ++i;
        if (i < n && line.at(i) == QLatin1Char(',')) {
            ++i;
            while (i < n && line.at(i).unicode() <= 0x20 && line.at(i) != QLatin1Char(','))
                ++i;
            if (i == n)
                fields << QString();
        }
    }
    return fields;
}

ListEntry parseListLine(const QString &line)
{
    ListEntry entry;
    entry.line = line;
    const QStringList fields = delimitedFields(line);
    entry.name = fields.value(0);
    // Hash and size are taken together or not at all. A short line, a hash that is not 64 hex
    // digits or a negative size leaves both at their defaults, which VersionCheck refuses.
    if (fields.size() >= 4) {
        static const QByteArray hexDigits = "0123456789abcdef";
        const QByteArray sha = fields.at(2).toLatin1().toLower();
        const bool isHex =
            sha.size() == 64 && std::all_of(sha.begin(), sha.end(), [](char c) { return hexDigits.contains(c); });
        bool isNumber = false;
        const qint64 size = fields.at(3).toLongLong(&isNumber);
        if (isHex && isNumber && size >= 0) {
            entry.sha256 = sha;
            entry.size = size;
        }
    }
    return entry;
}

// Nothing is quoted here, so a name or version with a comma or blank would not read back as one
// field; publishRelease refuses both beforehand.
QString formatListLine(const QString &name, const QString &version, const QByteArray &sha256Hex, qint64 size)
{
    return QStringLiteral("%1,%2,%3,%4").arg(name, version, QString::fromLatin1(sha256Hex)).arg(size);
}

QList<ListEntry> newEntries(const QStringList &storeLines, const std::optional<QStringList> &installedLines)
{
    QList<ListEntry> entries;
    for (const QString &line : storeLines) {
        if (isHeaderLine(line))
            continue;
        // A line with the same name but another version, hash or size is not found, so the file
        // counts as new.
        const bool unchanged = installedLines && installedLines->contains(line, Qt::CaseInsensitive);
        if (!unchanged)
            entries << parseListLine(line);
    }
    return entries;
}

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.compare(QLatin1String("Temp"), Qt::CaseInsensitive) == 0)
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

QString installedName(const QString &workFileName)
{
    // The test is case-sensitive and the text after the last dot is replaced: "tool.exe" becomes
    // "tool.Exe", while "tool.EXE" stays as it is.
    if (!workFileName.contains(QLatin1String(".exe")))
        return workFileName;
    const qsizetype dot = workFileName.lastIndexOf(QLatin1Char('.'));
    return workFileName.left(dot) + QStringLiteral(".Exe");
}

QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Even an empty file has a 64-character hash, so an empty result can only mean that reading
    // failed.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace orvela::update
