// The whole update road as an office lives it, with the real programs: a release published into
// the service's store, the installed finance program started, its real update program offering
// the release, the office answering "예", the files installed and the finance program started
// again and still running once it has written its first output.
//
// The programs run on Qt's VNC platform (headless, like offscreen) so that the test can press
// Enter in the update program's question; the VNC server of each program also writes a warning
// to its error output as soon as it starts, which is the first output a restarted program makes.
#include "ReleasePublisher.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "UpdateList.h"
#include "UpdateRunFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvela::update::testing
{

namespace
{

const QString kProgram = QStringLiteral("TamriskContri");
const QString kUpdater = QStringLiteral("UpdateQJVus");

// What a /proc link names, as the kernel writes it ("socket:[123]", "/dev/null").
QString linkTarget(const QString &path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length))) : QString();
}

// The TCP port a process listens on at every address (its VNC server), 0 while it listens on none.
// Qt keeps a loopback listener of its own in some programs; that one is not the screen.
quint16 listeningPortOf(quint32 pid)
{
    QSet<QByteArray> sockets;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = linkTarget(fds.filePath(fd));
        if (target.startsWith(QLatin1String("socket:[")))
            sockets.insert(target.mid(8).chopped(1).toLatin1());
    }
    for (const QString table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
            if (fields.size() <= 9 || fields.at(3) != "0A" || !sockets.contains(fields.at(9)))
                continue;
            const QList<QByteArray> local = fields.at(1).split(':');
            if (local.value(0).count('0') == local.value(0).size())
                return quint16(local.value(1).toUInt(nullptr, 16));
        }
    }
    return 0;
}

// A VNC viewer that only types: the RFB 3.3 greeting without authentication, then key events.
class VncKeyboard
{
public:
    // True once the program's VNC server has greeted and described its screen, which it can only
    // do from a running event loop.
    bool connectTo(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!m_socket.waitForConnected(5000) || !readExactly(12).startsWith("RFB "))
            return false;
        m_socket.write("RFB 003.003\n");
        const QByteArray security = readExactly(4);
        if (security.size() != 4 || qFromBigEndian<quint32>(security.constData()) != 1)
            return false;
        m_socket.write(QByteArray(1, '\1')); // shared session
        const QByteArray init = readExactly(24);
        if (init.size() != 24)
            return false;
        return readExactly(qFromBigEndian<quint32>(init.constData() + 20)).size() >= 0;
    }
    void pressReturn()
    {
        for (const char down : {'\1', '\0'}) {
            QByteArray event(8, '\0');
            event[0] = 4; // KeyEvent
            event[1] = down;
            qToBigEndian<quint32>(0xff0d, event.data() + 4); // XK_Return
            m_socket.write(event);
        }
        m_socket.waitForBytesWritten(5000);
    }

private:
    QByteArray readExactly(qint64 count)
    {
        QByteArray data;
        while (data.size() < count) {
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(10000))
                return {};
            data += m_socket.read(count - data.size());
        }
        return data;
    }
    QTcpSocket m_socket;
};

ino_t inodeOf(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class UpdateCycleTest : public UpdateRunTest
{
protected:
    void TearDown() override
    {
        // Only what runs from this test's installation is ended.
        for (const QString &name : {kProgram, kUpdater})
            for (const quint32 pid : targetProcesses(install(), name))
                ::kill(pid_t(pid), SIGKILL);
        UpdateRunTest::TearDown();
    }

    // The installation's settings: this suite's database and service, the release key.
    QString writeSettings()
    {
        const QString path = m_temp.filePath(QStringLiteral("orvela.ini"));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(service->server().port());
        write(path, (service->database().desktopSettings().iniSection() +
                     QStringLiteral("[service]\nhost=%1\nca=%2\n[update]\nlookup_endpoint=https://%1/orvelacloudus/\n"
                                    "public_key=%3\n")
                         .arg(host, service->certificateFile(), QString::fromLatin1(m_key.publicKey.toBase64())))
                        .toUtf8());
        return path;
    }

    void publishAs(const QString &version)
    {
        const PublishResult result =
            publishRelease({QStringLiteral("QJV"), build(), store(), version, m_key.secretKey});
        ASSERT_TRUE(result.ok) << result.error.toStdString();
    }

    // The environment the office's desktop gives the finance program, headless.
    QProcessEnvironment programEnvironment(const QString &settings) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:port=0"));
        env.insert(QStringLiteral("ORVELA_SETTINGS"), settings);
        return env;
    }
};

// Starts a program whose output and error output go into a pipe nobody reads any more, with
// SIGPIPE at its default, as a program started by one that has since been ended finds itself.
pid_t spawnWithBrokenOutput(const QString &program, const QProcessEnvironment &environment)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return 0;
    ::close(pipeEnds[0]);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(program);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    QList<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables << variable.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), &files, &attributes, argv, envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    return pid;
}

} // namespace

// The update program writes warnings (here: that it has no settings) into whatever output it was
// given; a pipe whose reader has gone must not end it.
TEST_F(UpdateCycleTest, UpdateProgramKeepsRunningWhenItsOutputPipeIsBroken)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_TEST_FINANCE_UPDATER), install() + "/" + kUpdater));
    QProcessEnvironment env = programEnvironment(m_temp.filePath(QStringLiteral("no-settings.ini")));
    const pid_t pid = spawnWithBrokenOutput(install() + "/" + kUpdater, env);
    ASSERT_NE(pid, 0);
    quint16 port = 0;
    for (int i = 0; i < 600 && port == 0 && processAlive(quint32(pid)); ++i) {
        port = listeningPortOf(quint32(pid));
        if (port == 0)
            QThread::msleep(100);
    }
    // Its screen answers from its event loop: it is past its warnings and still running.
    VncKeyboard screen;
    EXPECT_NE(port, 0) << "the update program ended";
    EXPECT_TRUE(port != 0 && screen.connectTo(port));
    EXPECT_TRUE(processAlive(quint32(pid)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE);
}

TEST_F(UpdateCycleTest, PublishedReleaseIsOfferedInstalledAndTheRestartedProgramKeepsRunning)
{
    // Release 1.0.0, installed as a first install does.
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_TEST_FINANCE_PROGRAM), build() + "/" + kProgram));
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_TEST_FINANCE_UPDATER), build() + "/" + kUpdater));
    write(build() + "/contri.dat", QByteArray(70000, 'c'));
    write(build() + "/notes.txt", "1.0.0\n");
    publishAs(QStringLiteral("1.0.0"));
    for (const QString &name : QDir(build()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(build() + "/" + name, install() + "/" + name));
    ASSERT_TRUE(QFile::copy(store() + "/UpdateQJV.txt", install() + "/UpdateQJV.txt"));
    for (const QString &name : {kProgram, kUpdater})
        QFile::setPermissions(install() + "/" + name, QFile::permissions(QStringLiteral(UPDATE_TEST_FINANCE_PROGRAM)));

    // Release 1.1.0 changes two of the four files: the program itself (bytes after its end leave
    // it runnable) and its data file.
    QByteArray program = read(build() + "/" + kProgram);
    program.append("release 1.1.0");
    write(build() + "/" + kProgram, program);
    write(build() + "/contri.dat", QByteArray(70001, 'd'));
    publishAs(QStringLiteral("1.1.0"));
    const ino_t updaterInode = inodeOf(install() + "/" + kUpdater);
    const ino_t notesInode = inodeOf(install() + "/notes.txt");

    // The office starts the finance program from its desktop; it runs its update program first.
    QProcess office;
    office.setProgram(install() + "/" + kProgram);
    office.setWorkingDirectory(install());
    office.setProcessEnvironment(programEnvironment(writeSettings()));
    office.setStandardInputFile(QProcess::nullDevice());
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    qint64 firstPid = 0;
    ASSERT_TRUE(office.startDetached(&firstPid));

    // The update program's question is answered with Enter ("예" is its default button) until the
    // update program has ended the finance program to replace it. The loops wait for the programs,
    // with a bound so that a fault ends the test instead of hanging it.
    quint32 updater = 0;
    quint16 updaterPort = 0;
    for (int i = 0; i < 600 && updaterPort == 0 && processAlive(quint32(firstPid)); ++i) {
        const QList<quint32> running = targetProcesses(install(), kUpdater);
        updater = running.value(0);
        updaterPort = updater ? listeningPortOf(updater) : 0;
        if (updaterPort == 0)
            QThread::msleep(100);
    }
    ASSERT_NE(updaterPort, 0) << "the finance program did not start its update program";
    VncKeyboard updaterKeys;
    ASSERT_TRUE(updaterKeys.connectTo(updaterPort));
    for (int i = 0; i < 600 && processAlive(quint32(firstPid)); ++i) {
        updaterKeys.pressReturn();
        QThread::msleep(200);
    }
    ASSERT_FALSE(processAlive(quint32(firstPid))) << "the update was not applied";
    for (int i = 0; i < 600 && processAlive(updater); ++i)
        QThread::msleep(100);
    ASSERT_FALSE(processAlive(updater)) << "the update program did not end";

    // Exactly the two changed files were installed, as published.
    EXPECT_EQ(fileSha256(install() + "/" + kProgram), fileSha256(build() + "/" + kProgram));
    EXPECT_EQ(fileSha256(install() + "/contri.dat"), fileSha256(build() + "/contri.dat"));
    EXPECT_EQ(read(install() + "/UpdateQJV.txt"), read(store() + "/UpdateQJV.txt"));
    EXPECT_EQ(inodeOf(install() + "/" + kUpdater), updaterInode);
    EXPECT_EQ(inodeOf(install() + "/notes.txt"), notesInode);
    // The update program ran to its end after it had ended the program reading its output.
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();

    // The restarted finance program answers on its screen: it is past its first output and runs
    // its event loop.
    quint32 restarted = 0;
    quint16 restartedPort = 0;
    for (int i = 0; i < 600 && restartedPort == 0; ++i) {
        const QList<quint32> running = targetProcesses(install(), kProgram);
        if (!running.isEmpty())
            restarted = running.first();
        else if (restarted != 0)
            break; // it was there and is gone
        restartedPort = restarted ? listeningPortOf(restarted) : 0;
        if (restartedPort == 0)
            QThread::msleep(100);
    }
    ASSERT_NE(restarted, 0u) << "the finance program was never seen running again";
    ASSERT_NE(restartedPort, 0) << "the restarted finance program ended before it showed anything";
    VncKeyboard restartedScreen;
    EXPECT_TRUE(restartedScreen.connectTo(restartedPort));
    EXPECT_TRUE(processAlive(restarted));
    for (const int fd : {0, 1, 2})
        EXPECT_EQ(linkTarget(QStringLiteral("/proc/%1/fd/%2").arg(restarted).arg(fd)), QProcess::nullDevice())
            << "standard stream " << fd;
}

} // namespace orvela::update::testing
