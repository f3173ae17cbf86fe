/*
 * Runs the service program as a child process that can be measured by itself. start() first
 * prepares a temporary folder with a certificate, data folders and a settings file naming a free
 * port, passes the path of that file in an environment variable, launches the program and polls
 * the port until a connection succeeds. Arguments, limits and extra settings are read inside
 * start(), so they have to be set before it. The destructor stops the child, and statusKilobytes
 * reads memory figures of a process by its id.
 */
#include "ServiceProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvela::service::bench
{

namespace
{

bool takesConnections(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A loopback port nothing listens on now (the kernel's pick, released for the service to take).
int freePort()
{
    // Port 0 in the zeroed address asks the kernel for a free port, and getsockname tells which
    // one it chose. A failure leaves 0, which start() reports as an error.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace

ServiceProcess::ServiceProcess(QString program, DatabaseSettings database, int threads)
    : m_program(std::move(program)), m_database(std::move(database)), m_threads(threads)
{
}

// Asks the child to end, waits up to 10 seconds, then kills it. m_process is declared after m_temp
// and so destroyed first, which lets QProcess finish with the child before the folder is removed.
ServiceProcess::~ServiceProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
}

bool ServiceProcess::start(QString *error)
{
    m_certificate = m_temp.filePath(QStringLiteral("service.crt"));
    const QString key = m_temp.filePath(QStringLiteral("service.key"));
    // -nodes leaves the key without a passphrase, so nobody has to type one, and the IP entry in
    // subjectAltName lets clients verify a connection to 127.0.0.1.
    if (QProcess::execute(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                           "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                           key, "-out", m_certificate}) != 0) {
        *error = QStringLiteral("openssl could not make a certificate");
        return false;
    }
    QDir().mkpath(m_temp.filePath(QStringLiteral("photos")));
    QDir().mkpath(m_temp.filePath(QStringLiteral("store")));
    m_port = freePort();
    QFile ini(m_temp.filePath(QStringLiteral("service.ini")));
    if (m_port == 0 || !ini.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("no port or settings file for the service");
        return false;
    }
    // The extra lines go last so that they fall into the [service] section. The port is filled in
    // first and the four paths in one call, so a percent sign in a path is not taken for another
    // mark.
    ini.write((m_database.iniSection() +
               QStringLiteral("[service]\naddress=127.0.0.1\nport=%1\ncertificate=%2\nprivate_key=%3\n"
                              "photo_root=%4\nstore_root=%5\n")
                   .arg(m_port)
                   .arg(m_certificate, key, m_temp.filePath(QStringLiteral("photos")),
                        m_temp.filePath(QStringLiteral("store"))) +
               (m_threads > 0 ? QStringLiteral("threads=%1\n").arg(m_threads) : QString()) + m_extraSettings)
                  .toUtf8());
    ini.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVELA_SERVICE_SETTINGS"), ini.fileName());
    m_process.setProcessEnvironment(env);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    const rlim_t files = rlim_t(m_openFileLimit);
    const rlim_t size = rlim_t(m_fileSizeLimit);
    // Runs in the child between fork and exec, where little more than plain system calls may be
    // used, so the limits are copied into the lambda beforehand. Linux sends the death signal when
    // the thread that called start() ends, so that thread has to outlive the measuring.
    m_process.setChildProcessModifier([files, size] {
        // A benchmark or test stopped by a signal never runs the destructor that ends its
        // service: without this the service would go on holding its port and connections.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (files > 0) {
            const rlimit limit{files, files};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        if (size > 0) {
            const rlimit limit{size, size};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    m_process.start(m_program, m_arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("the service did not start: %1").arg(m_process.errorString());
        return false;
    }
    // Up to 100 tries with 50 ms between them, about 5 seconds in all.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (takesConnections(m_port))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    *error = QStringLiteral("the service took no connection on port %1").arg(m_port);
    return false;
}

qint64 statusKilobytes(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For the field "VmRSS:" a line "VmRSS:   5120 kB" is cut and trimmed to "5120 kB", and its
    // first word gives 5120.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace orvela::service::bench
