/*
 * Keeps an INI file as a list of lines in file order, so that comments, blanks and unknown lines
 * survive a change to one value. load() splits the text into lines and notes on each the section
 * it falls in; lookups walk that list, setValue() edits or inserts a line, and save() writes the
 * list back. Changes stay in memory until save() is called, and another load() discards them.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvela
{

namespace
{
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

void IniFile::load()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw IniError(QStringLiteral("설정 파일을 읽을 수 없습니다: %1 (%2)").arg(m_path, file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left in place would hide a "[" at the start of the first line, and its
    // section would not be recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList rows = text.split(QLatin1Char('\n'));
    QString current;
    for (int i = 0; i < rows.size(); ++i) {
        QString raw = rows[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // Text ending in a newline splits into one extra empty row; keeping it would add a blank
        // line at every load and save.
        if (i == rows.size() - 1 && raw.isEmpty())
            break; // the newline that ends the last line
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // Spaces inside the brackets are dropped too: "[ Main ]" gives "Main".
            current = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.section = current;
        } else if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#')) &&
                   raw.contains(QLatin1Char('='))) {
            // Only the first "=" separates: "a = b=c" gives the key "a" and the value " b=c", with
            // its leading space kept.
            const int eq = raw.indexOf(QLatin1Char('='));
            line.section = current;
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1);
        } else {
            // Comments, blanks and unknown lines have no key, which is how save() knows to write
            // their raw text.
            line.section = current;
        }
        m_lines.append(line);
    }
}

void IniFile::save() const
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw IniError(QStringLiteral("설정 파일의 폴더를 만들 수 없습니다: %1").arg(info.absolutePath()));
    // Nothing replaces the old file until commit(); leaving by an exception before that discards
    // the temporary one.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw IniError(QStringLiteral("설정 파일에 쓸 수 없습니다: %1 (%2)").arg(m_path, file.errorString()));
    QByteArray out;
    for (const Line &line : m_lines) {
        // Built from key and value, because setValue() does not update the raw text. Spaces around
        // the key are therefore lost on saving.
        if (!line.key.isEmpty())
            out += (line.key + QLatin1Char('=') + line.value).toUtf8();
        else
            out += line.text.toUtf8();
        // Every line ends in CR LF, also when the file was read with bare newlines.
        out += "\r\n";
    }
    if (file.write(out) != out.size() || !file.commit())
        throw IniError(QStringLiteral("설정 파일에 쓸 수 없습니다: %1 (%2)").arg(m_path, file.errorString()));
}

int IniFile::findSection(const QString &section) const
{
    // Every line carries a section name, so the header is told apart by its missing key and
    // leading bracket.
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].key.isEmpty() && m_lines[i].text.trimmed().startsWith(QLatin1Char('[')) &&
            sameName(m_lines[i].section, section))
            return i;
    return -1;
}

int IniFile::findKey(const QString &section, const QString &key) const
{
    // The first match wins when a key is repeated. value() and setValue() both look here, so a
    // value just set is the one read back.
    for (int i = 0; i < m_lines.size(); ++i)
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].section, section) && sameName(m_lines[i].key, key))
            return i;
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const int i = findKey(section, key);
    // The fallback is for a missing key only; "key=" is present and gives an empty string.
    return i < 0 ? fallback : m_lines[i].value;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const int existing = findKey(section, key);
    if (existing >= 0) {
        // Only the value changes, so the key keeps its place and the spelling it has in the file.
        m_lines[existing].value = value;
        return;
    }
    Line line;
    line.section = section;
    line.key = key;
    line.value = value;
    int header = findSection(section);
    if (header < 0) {
        Line head;
        head.text = QLatin1Char('[') + section + QLatin1Char(']');
        head.section = section;
        m_lines.append(head);
        m_lines.append(line);
        return;
    }
    // After the last key line of the section, so blank lines between sections stay where they are.
    int at = header + 1;
    // For the lines "[a]", "x=1", blank, "[b]", a new key of "a" starts at index 1, moves to 2
    // after "x=1", and stops at "[b]", so it goes in before the blank line. A section without keys
    // gets it right under its header.
    for (int i = header + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].key.isEmpty() && m_lines[i].text.trimmed().startsWith(QLatin1Char('[')))
            break;
        if (!m_lines[i].key.isEmpty())
            at = i + 1;
    }
    m_lines.insert(at, line);
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    // Keys come in file order with their own spelling, and a repeated key is listed each time.
    for (const Line &line : m_lines)
        if (!line.key.isEmpty() && sameName(line.section, section))
            out << line.key;
    return out;
}

} // namespace orvela
