#pragma once

#include <QString>

// The text-message form's own settings file: the sender boxes it remembers between runs, and the
// cut of a message to a length that keeps two-byte characters whole.
//
// The file is named like the program with ".INI" and lives in the user's configuration folder
// ($XDG_CONFIG_HOME/orvela/), not beside the executable, whose folder an office user cannot write.

namespace orvela::membership
{

QString exeIniPath();

// Reads Key of Section; a missing key, or one holding "Error", gets Default written and returned.
// Throws IniError when the file cannot be read or written.
QString ReadExeIniValue(const QString &section, const QString &key, const QString &defaultValue);
// Throws IniError when the file cannot be written.
void WriteExeIniValue(const QString &section, const QString &key, const QString &value);

// -1 when text is shorter than count; otherwise count, or count - 1 when an odd number of the
// first count characters have bit 7 (128) of their code set, so a two-byte character is not split.
int CutLengthDBCS(const QString &text, int count);

} // namespace orvela::membership
