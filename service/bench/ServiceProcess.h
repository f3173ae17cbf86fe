#pragma once

#include "Database.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvela::service::bench
{

// The service program run as a process of its own on a free loopback port, against the given
// database, with a fresh self-signed certificate and its own photo and update folders: what a
// benchmark measures of the service's memory, or of its client's, is then each one's own.
class ServiceProcess
{
public:
    // threads 0 leaves the service its own default, as an installation runs it.
    ServiceProcess(QString program, DatabaseSettings database, int threads);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    // The program's arguments (none by default), before start().
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    // Lines added to its [service] section ("key=value\n..."), before start().
    void setExtraSettings(const QString &lines) { m_extraSettings = lines; }
    // The open-file limit the process starts with (0: the caller's), before start().
    void setOpenFileLimit(int files) { m_openFileLimit = files; }
    // The largest file the process may write (0: the caller's limit), before start().
    void setFileSizeLimit(qint64 bytes) { m_fileSizeLimit = bytes; }
    QString photoRoot() const { return m_temp.filePath(QStringLiteral("photos")); }

    // Starts it and waits until it takes connections; false with the reason when it does not.
    bool start(QString *error);
    int port() const { return m_port; }
    bool running() const { return m_process.state() == QProcess::Running; }
    const QString &certificateFile() const { return m_certificate; }
    qint64 processId() const { return m_process.processId(); }

private:
    QString m_program;
    DatabaseSettings m_database;
    int m_threads;
    QTemporaryDir m_temp;
    QString m_certificate;
    int m_port = 0;
    QString m_extraSettings;
    QStringList m_arguments;
    int m_openFileLimit = 0;
    qint64 m_fileSizeLimit = 0;
    QProcess m_process;
};

// A field of /proc/<pid>/status in kilobytes ("VmHWM:", "VmRSS:"); -1 when it cannot be read.
qint64 statusKilobytes(qint64 pid, const char *field);

} // namespace orvela::service::bench
