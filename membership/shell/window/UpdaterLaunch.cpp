#include "UpdaterLaunch.h"

#include "Dialogs.h"
#include "ProcessRoutines.h"
#include "ShellPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace orvela::membership
{

bool WaitForUpdaterToEnd(int graceMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (GetUpdaterProcessID(QLatin1String(kMembershipUpdaterExe), executableFolder()) != 0) {
        if (elapsed.elapsed() >= graceMs)
            return false;
        QEventLoop pause;
        QTimer::singleShot(200, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

bool RunUpdaterAndWait()
{
    const QString folder = executableFolder();
    auto *updater = new QProcess;
    updater->setProgram(folder + QLatin1String(kMembershipUpdaterExe));
    updater->setWorkingDirectory(folder);
    // The update program talks to the user itself; its output is not ours to read.
    updater->setProcessChannelMode(QProcess::ForwardedChannels);

    QEventLoop waiting;
    QObject::connect(updater, &QProcess::finished, &waiting, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &waiting, &QEventLoop::quit);
    updater->start();
    if (!updater->waitForStarted()) {
        delete updater;
        dialogs().information(kCannotStartProgram);
        return false;
    }
    if (updater->state() != QProcess::NotRunning)
        waiting.exec();
    if (updater->state() == QProcess::NotRunning)
        delete updater;
    // Otherwise the application is quitting while the update program still works: deleting the
    // QProcess would kill it halfway through replacing files, so it is left to run on.
    return true;
}

} // namespace orvela::membership
