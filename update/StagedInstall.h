#pragma once

#include <QList>
#include <QString>

namespace orvela::update
{

struct InstallFile {
    QString workPath;      // the verified download
    QString installedName; // its name in the program folder
};

// Moves verified downloads into the program folder so that a failure at any point leaves the
// old installation whole: every file is first copied beside its destination under a staging
// name and synced; then each old file steps aside and the new one is renamed into place (undone
// in reverse order if one rename fails); the installed list comes last, so a run that stops
// before it finds the same files new again next time. A file keeps the permissions of the file
// it replaces; a new program file (ELF or "#!") becomes executable.
bool installStaged(const QString &programFolder, const QList<InstallFile> &files, const InstallFile &list);

} // namespace orvela::update
