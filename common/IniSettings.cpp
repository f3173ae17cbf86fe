/*
 * Reads and writes single settings in the program's INI file. Every read or write works out the
 * path anew from the configured folder and file name, loads the file, and saves it if something
 * was set. The folder and name are shared by the process and guarded by one mutex, so a program
 * should set them before its first access.
 */
#include "IniSettings.h"

#include "IniFile.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace orvela
{

namespace
{

// What the reader falls back to for a missing key; a stored "Error" counts as missing too.
const QString kMissingMark = QStringLiteral("Error");

struct IniLocation {
    QMutex mutex;
    QString fileName = QString::fromLatin1(kMembershipIniFileName);
    QString folder;
};

// Built on first use, so it is also ready for code that runs during static initialization.
IniLocation &location()
{
    static IniLocation instance;
    return instance;
}

IniFile loadedFile()
{
    IniFile file(programIniPath());
    // The error is thrown again with the path added. It leaves before the caller reaches its save,
    // so an unreadable file is not replaced.
    try {
        file.load();
    } catch (const IniError &error) {
        throw IniError(QStringLiteral("INI 파일 %1 을(를) 읽을 수 없습니다. %2")
                           .arg(file.path(), QString::fromStdString(error.what())));
    }
    return file;
}

void savedFile(const IniFile &file)
{
    try {
        file.save();
    } catch (const IniError &error) {
        throw IniError(QStringLiteral("INI 파일 %1 에 기록할 수 없습니다. %2")
                           .arg(file.path(), QString::fromStdString(error.what())));
    }
}

} // namespace

void setProgramIniFileName(const QString &fileName)
{
    QMutexLocker lock(&location().mutex);
    location().fileName = fileName;
}

QString programIniFileName()
{
    QMutexLocker lock(&location().mutex);
    return location().fileName;
}

void setDocumentsFolder(const QString &folder)
{
    QMutexLocker lock(&location().mutex);
    location().folder = folder;
}

QString documentsFolder()
{
    {
        // The lock ends with this inner block. QMutex is not recursive, so this function must not
        // be called by code that already holds it.
        QMutexLocker lock(&location().mutex);
        if (!location().folder.isEmpty())
            return location().folder;
    }
    const QString fromEnvironment = qEnvironmentVariable("ORVELA_DOCUMENTS_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::rootPath() : documents;
}

QString programIniPath()
{
    return QDir(documentsFolder()).filePath(programIniFileName());
}

QString ReadIniValue(const QString &section, const QString &key, const QString &defaultValue)
{
    IniFile file = loadedFile();
    const QString stored = file.value(section, key, kMissingMark);
    if (stored != kMissingMark)
        return stored;
    // Reading can therefore write: after the first read of a missing key the file holds the
    // default.
    file.setValue(section, key, defaultValue);
    savedFile(file);
    return defaultValue;
}

void WriteIniValue(const QString &section, const QString &key, const QString &value)
{
    // Loaded afresh so that the change is made on top of what another program may have written
    // meanwhile.
    IniFile file = loadedFile();
    file.setValue(section, key, value);
    savedFile(file);
}

} // namespace orvela
