#pragma once

#include <QString>

// Per-user settings of a program in an INI file in the user's documents folder. Each call opens
// and closes the file; nothing is cached, so two programs sharing a file see each other's writes.

namespace orvela
{

inline constexpr char kMembershipIniFileName[] = "orvelaroll.INI";
inline constexpr char kFinanceIniFileName[] = "Tamrisk.INI"; // the finance program and the message sender

// The program's INI file name; the membership client's until a program sets its own at start-up.
void setProgramIniFileName(const QString &fileName);
QString programIniFileName();

// The folder the INI file lives in: the one set here, else $ORVELA_DOCUMENTS_DIR, else the
// user's documents folder, else the root folder. An empty text returns to the default.
void setDocumentsFolder(const QString &folder);
QString documentsFolder();
QString programIniPath();

// Reads Key of Section. When the key is missing, or holds the text "Error", writes Default under
// it and returns Default. Throws IniError naming the file when the file cannot be read or written;
// a file that cannot be read is never written over.
QString ReadIniValue(const QString &section, const QString &key, const QString &defaultValue);
// Writes Value under Key of Section. Throws IniError naming the file when it cannot be written.
void WriteIniValue(const QString &section, const QString &key, const QString &value);

} // namespace orvela
