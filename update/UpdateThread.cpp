/*
 * Runs one update on a worker thread, from the store lookup to the restart of the program. The
 * signed list decides what is new, the user is asked, and the files are downloaded into the work
 * folder and compared with the list before the old program is ended and the files are installed.
 * The entries chosen by VersionCheck stay in m_downloads for the later steps. Progress leaves as
 * signals, while questions and messages block the worker until the window's thread has handled
 * them. Every path through run() ends in Destroy, which cleans up and asks for the exit.
 */
#include "UpdateThread.h"

#include "DesktopOpener.h"
#include "Dialogs.h"
#include "GetUpdateServer.h"
#include "ReleaseKey.h"
#include "StagedInstall.h"
#include "TargetProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace orvela::update
{

namespace
{

// A list is a few lines per program file; anything far larger is not a list.
constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;
constexpr qint64 kSignatureBytes = 64;

// A file that cannot be opened looks the same as an empty one. An installed list that exists but
// cannot be read therefore makes every entry of the store new.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The locale is fixed, so 1234567 shows as "1,234,567" whatever locale the program runs under.
QString formatCount(qint64 value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

// The work folder is taken from m_config because the parameter has already been moved from. This
// relies on m_config being declared before m_workFolder.
UpdateThread::UpdateThread(UpdateConfig config, QObject *ui)
    : m_config(std::move(config)), m_ui(ui), m_workFolder(m_config.workFolder())
{
}

UpdateThread::~UpdateThread()
{
    // A QThread must not be destroyed while it runs, and run() uses the members that are destroyed
    // right after this body.
    wait();
}

void UpdateThread::run()
{
    m_storeBase = GetUpdateServer(QString::fromLatin1(kStoreLookupCode), m_config.lookupEndpoint,
                                  m_config.caCertificates, m_config.timeoutMilliseconds);
    m_FIdHTTP = std::make_unique<StoreClient>(m_config.caCertificates, m_config.timeoutMilliseconds);
    m_downloads.clear();

    if (VersionCheck() == 1 && askOnUi(QString::fromUtf8(kAskApplyText))) {
        // Everything is downloaded and checked before the running program is ended, so a failed
        // download leaves it running on the old installation.
        if (LiveUpdateDo()) {
            CheckProcess();
            VersionFileMove();
        }
        // Reached after a failed download as well. The old program is then usually still running
        // and is not started a second time; if no instance is running, one is started.
        if (targetProcesses(m_config.programFolder, m_config.product.targetFile).isEmpty())
            startTarget(m_config.programFolder, m_config.product.targetFile);
        openReadme();
    }
    Destroy();
}

QUrl UpdateThread::storeUrl(const QString &name) const
{
    // The name is simply appended, so m_storeBase has to bring its own trailing slash.
    return QUrl(m_storeBase + name);
}

bool UpdateThread::fetchVerifiedList()
{
    const UpdateProduct &product = m_config.product;
    const QString listPath = m_workFolder + product.listFile;
    const QString signaturePath = m_workFolder + product.signatureFile();
    // Program files are only ever fetched over a checked TLS connection.
    if (!m_storeBase.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    if (!m_FIdHTTP->download(storeUrl(product.listFile), listPath, kMaxListBytes) ||
        !m_FIdHTTP->download(storeUrl(product.signatureFile()), signaturePath, kSignatureBytes))
        return false;
    // The signature covers the raw bytes of the list, so it is checked before anything is parsed.
    return verifyDetached(readAll(listPath), readAll(signaturePath), m_config.publicKey);
}

// Returns 1 when the user should be asked, 0 when there is nothing to do or the list was refused.
// Only a return of 1 leaves entries in m_downloads.
int UpdateThread::VersionCheck()
{
    QDir().mkpath(m_workFolder);
    const QString listPath = m_workFolder + m_config.product.listFile;
    // An unreadable, unsigned or badly signed list counts nothing as new: the user is not asked
    // and the running program is left alone.
    if (!fetchVerifiedList()) {
        QFile::remove(listPath);
        warnOnUi(QString::fromUtf8(kFailureText));
        return 0;
    }
    const QStringList storeLines = listLines(readAll(listPath));
    const QString installedPath = m_config.programFolder + QLatin1Char('/') + m_config.product.listFile;
    // No installed list (nullopt) differs from an empty one: without a list the result is 1 even
    // if the store names no files.
    std::optional<QStringList> installedLines;
    if (QFileInfo::exists(installedPath))
        installedLines = listLines(readAll(installedPath));

    const QList<ListEntry> entries = newEntries(storeLines, installedLines);
    // Names become paths in the work and program folders, so all entries are checked before
    // m_downloads is set. One bad entry refuses them all.
    for (const ListEntry &entry : entries) {
        // The release tool never writes such a line: the whole list is refused.
        if (!isSafeFileName(entry.name) || entry.sha256.isEmpty() || entry.size < 0) {
            QFile::remove(listPath);
            warnOnUi(QString::fromUtf8(kFailureText));
            return 0;
        }
    }
    m_downloads = entries;
    return !installedLines || !entries.isEmpty() ? 1 : 0;
}

void UpdateThread::CheckProcess()
{
    // Instances are ended one after another. With endProcess's default, each may take about 5
    // seconds after SIGTERM and 5 more after SIGKILL.
    for (const quint32 pid : targetProcesses(m_config.programFolder, m_config.product.targetFile))
        endProcess(pid);
}

bool UpdateThread::LiveUpdateDo()
{
    m_totalBytes = 0;
    m_fileCount = 0;
    // These lengths only feed the totals in the window. A missing one ends the counting but not
    // the run, because the downloads below are checked against the sizes in the signed list.
    for (const ListEntry &entry : std::as_const(m_downloads)) {
        const std::optional<qint64> length = m_FIdHTTP->headLength(storeUrl(entry.name));
        if (!length)
            break;
        m_totalBytes += *length;
        ++m_fileCount;
    }
    emit textChanged(QStringLiteral("TotData"), formatCount(m_totalBytes));
    emit textChanged(QStringLiteral("Remaindata"), formatCount(m_totalBytes));
    emit textChanged(QStringLiteral("TotFileSu"), formatCount(m_fileCount));
    emit textChanged(QStringLiteral("RemainSu"), formatCount(m_fileCount));

    const StoreClient::Progress progress{[this](qint64 n) { FIdHTTPWorkBegin(n); },
                                         [this](qint64 n) { FIdHTTPWork(n); }, [this] { FIdHTTPWorkEnd(); }};
    // False keeps run() from ending the program and installing when there is nothing to fetch.
    if (m_downloads.isEmpty())
        return false;
    int failed = 0;
    for (const ListEntry &entry : std::as_const(m_downloads)) {
        emit textChanged(QStringLiteral("sFileName"), entry.name);
        const QString path = m_workFolder + entry.name;
        const bool arrived = m_FIdHTTP->download(storeUrl(entry.name), path, entry.size, progress) &&
                             QFileInfo(path).size() == entry.size && fileSha256(path) == entry.sha256;
        // A bad file is deleted and the loop goes on with the rest, but a single failure makes the
        // result false, so nothing is installed.
        if (!arrived) {
            QFile::remove(path);
            ++failed;
        }
    }
    return failed == 0;
}

bool UpdateThread::VersionFileMove()
{
    QList<InstallFile> files;
    QSet<QString> seen;
    for (const ListEntry &entry : std::as_const(m_downloads)) {
        const QString name = installedName(entry.name);
        // Two entries can share an installed name: "tool.exe" and "tool.Exe" both become
        // "tool.Exe". The first in list order wins.
        if (!seen.contains(name)) {
            seen.insert(name);
            files << InstallFile{m_workFolder + entry.name, name};
        }
    }
    const QString listFile = m_config.product.listFile;
    // The list is installed along with the files because the next VersionCheck compares the store
    // against it.
    return installStaged(m_config.programFolder, files, {m_workFolder + listFile, listFile});
}

void UpdateThread::EraseFiles()
{
    const QDir work(m_workFolder);
    if (!work.exists())
        return;
    // Subfolders are left alone. The match on the kept name is case-sensitive and may be anywhere
    // in the file name.
    for (const QString &name : work.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.contains(QLatin1String(kKeptWorkFileName)))
            QFile::remove(work.filePath(name));
    }
}

void UpdateThread::Destroy()
{
    m_FIdHTTP.reset();
    m_downloads.clear();
    EraseFiles();
    // Emitted last, since the receiver may end the program and the work folder has to be cleared
    // by then.
    emit exitRequested();
}

void UpdateThread::FIdHTTPWorkBegin(qint64 expectedBytes)
{
    m_currentBytes = expectedBytes;
    emit gaugeChanged(QStringLiteral("CurSize"), 0);
    emit textChanged(QStringLiteral("sFileSize"), formatCount(expectedBytes));
}

// receivedBytes counts from the start of the current file. With 1000 bytes in total, 600 done and
// 100 of a 200-byte file received, the gauges show 50 and 70 and 300 bytes remain. Multiplying
// before dividing keeps the integer percentage from dropping to 0.
void UpdateThread::FIdHTTPWork(qint64 receivedBytes)
{
    if (m_currentBytes > 0)
        emit gaugeChanged(QStringLiteral("CurSize"), int(receivedBytes * 100 / m_currentBytes));
    if (m_totalBytes > 0)
        emit gaugeChanged(QStringLiteral("TotSize"), int((m_doneBytes + receivedBytes) * 100 / m_totalBytes));
    emit textChanged(QStringLiteral("Remaindata"), formatCount(m_totalBytes - receivedBytes - m_doneBytes));
    emit textChanged(QStringLiteral("sTotFile"),
                     formatCount(m_doneBytes + receivedBytes) + QStringLiteral(" / ") + formatCount(m_totalBytes));
}

void UpdateThread::FIdHTTPWorkEnd()
{
    // Adds the size announced at the start of the file. In the example above, 600 + 200 of 1000
    // puts the total gauge at 80.
    m_doneBytes += m_currentBytes;
    ++m_doneFiles;
    emit gaugeChanged(QStringLiteral("CurSize"), 100);
    if (m_totalBytes > 0)
        emit gaugeChanged(QStringLiteral("TotSize"), int(m_doneBytes * 100 / m_totalBytes));
    emit textChanged(QStringLiteral("RemainSu"), formatCount(m_fileCount - m_doneFiles));
}

bool UpdateThread::askOnUi(const QString &text)
{
    // Stays false when the window is gone, which counts as a no. The lambda may hold references to
    // locals because the worker waits until it has run; calling this on the window's own thread
    // would deadlock.
    bool yes = false;
    if (m_ui)
        QMetaObject::invokeMethod(
            m_ui, [&yes, &text] { yes = dialogs().askYesNo(text); }, Qt::BlockingQueuedConnection);
    return yes;
}

void UpdateThread::warnOnUi(const QString &text)
{
    if (m_ui)
        QMetaObject::invokeMethod(
            m_ui, [&text] { dialogs().warning(text); }, Qt::BlockingQueuedConnection);
}

void UpdateThread::openReadme()
{
    const QString readme = m_config.programFolder + QLatin1Char('/') + m_config.product.readmeFile;
    // The blocking call makes sure the opener has been called before Destroy asks for the exit. A
    // missing readme is skipped silently.
    if (m_ui && QFileInfo::exists(readme))
        QMetaObject::invokeMethod(
            m_ui, [readme] { desktopOpener().openLocalFile(readme); }, Qt::BlockingQueuedConnection);
}

} // namespace orvela::update
