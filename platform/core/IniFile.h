#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace orvela
{

// An error reading or writing a settings file, carrying the file's path for the message.
class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A plain Windows-style INI file: "[Section]" lines and "key=value" lines, sections and keys
// compared without regard to case, values kept exactly as written (no quoting, no list splitting,
// unlike QSettings' IniFormat). Lines the reader does not understand are kept as they are.
class IniFile
{
public:
    explicit IniFile(QString path);

    // Reads the file; a missing file is an empty file. Throws IniError when it exists but cannot be read.
    void load();
    // Writes the whole file through a temporary file and a rename, so a failed write loses nothing.
    // Throws IniError when the folder or file is not writable.
    void save() const;

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    QStringList keys(const QString &section) const;

    const QString &path() const { return m_path; }

private:
    struct Line {
        QString text;    // the raw line for comments and blanks
        QString section; // set on "[Section]" lines
        QString key;     // set on "key=value" lines
        QString value;
    };
    int findSection(const QString &section) const;
    int findKey(const QString &section, const QString &key) const;

    QString m_path;
    QList<Line> m_lines;
};

} // namespace orvela
