#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvela::update
{

// One file of an update list. A list line reads "name,version,sha256,size"; a line holding "["
// anywhere is a header ("[KZQ 2.0.1.5]"). The updater compares whole lines, so any change of
// content changes the line and makes the file new.
struct ListEntry {
    QString line;
    QString name;
    QByteArray sha256; // lower-case hex, 64 characters; empty when the line carries none
    qint64 size = -1;  // -1 when the line carries none
};

// The lines of a list file as text (UTF-8), line breaks of either kind, blank lines dropped.
QStringList listLines(const QByteArray &content);
bool isHeaderLine(const QString &line);

// The fields of a line: commas and blanks (any character up to the space) separate, double
// quotes group, and a doubled quote inside quotes stands for one.
QStringList delimitedFields(const QString &line);

ListEntry parseListLine(const QString &line);
QString formatListLine(const QString &name, const QString &version, const QByteArray &sha256Hex, qint64 size);

// The entries of the store's list that are new against the installed one: every non-header line
// for which the installed list holds no line equal to it without regard to case; with no
// installed list (nullopt) every non-header line. In list order, duplicates kept.
QList<ListEntry> newEntries(const QStringList &storeLines, const std::optional<QStringList> &installedLines);

// A name from a list may only ever mean a file directly in the program folder: no separator,
// no "..", no control character, no leading dot (the installer's own staging names), not the
// work folder.
bool isSafeFileName(const QString &name);

// The name a work file is installed under: a name containing ".exe" gets the extension ".Exe".
QString installedName(const QString &workFileName);

// SHA-256 of a file as lower-case hex; empty when it cannot be read.
QByteArray fileSha256(const QString &path);

} // namespace orvela::update
