/*
 * Locates the update program and its list beside the executable, and runs a program while holding
 * the caller in a local event loop until it ends.
 */
#include "UpdaterRun.h"

#include "ProcessRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace orvela::finance
{

QString updaterPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFinanceUpdaterExe));
}

QString updateListPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("updateQJV.txt"));
}

bool runAndWait(const QString &programPath)
{
    const QFileInfo program(programPath);
    if (!program.isFile() || !program.isExecutable())
        return false;
    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setWorkingDirectory(program.absolutePath());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start emits no finished signal, so the error has to end the loop.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || error == QProcess::Crashed)
            loop.quit();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted())
        return false;
    // The program may already have ended during waitForStarted; its finished signal would then be
    // past and nothing would end the loop.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return true;
}

} // namespace orvela::finance
