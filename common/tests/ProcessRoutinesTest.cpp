/*
 * Looks up real processes by name: copies of /bin/sleep are started under chosen names in
 * temporary folders, and the lookups must give back their process IDs. The children have to run
 * before ListProcesses fills the list, because FindProcessID only searches the list it is given,
 * while GetUpdaterProcessID is called without one and can be narrowed to a folder. Each test
 * declares its QTemporaryDir before the sleepers that use it, so the children are dead before
 * their folder is deleted. The last two tests mainly use fixed data, to pin down match order and
 * how a name is derived.
 */
#include "ProcessRoutines.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// A real process running under a chosen executable name: a copy of sleep(1).
class NamedSleeper
{
public:
    // A failed copy or start throws nothing. It leaves pid() at 0, which is why the tests assert a
    // nonzero pid before they compare anything.
    NamedSleeper(const QTemporaryDir &dir, const QString &exeName)
    {
        const QString exe = dir.filePath(exeName);
        if (!QFile::copy(QStringLiteral("/bin/sleep"), exe))
            return;
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_process.start(exe, {QStringLiteral("600")});
        // Waits until the copy really runs. Without this the process list could be taken before
        // the child carries its new name.
        m_process.waitForStarted();
    }
    ~NamedSleeper()
    {
        // The child would otherwise sleep for 600 seconds. Waiting after the kill makes sure it is
        // gone before the temporary folder is removed.
        m_process.kill();
        m_process.waitForFinished();
    }
    quint32 pid() const { return static_cast<quint32>(m_process.processId()); }

private:
    QProcess m_process;
};

} // namespace

TEST(ProcessRoutines, FindsARunningProgramByNameWithoutRegardToCase)
{
    // Other tests run update programs of their own at the same time, so the names looked up here
    // are this test's alone; the real update program names are checked in their own folder.
    QTemporaryDir dir;
    const QString probeName = QStringLiteral("ProbeKZQ%1").arg(QCoreApplication::applicationPid());
    NamedSleeper probe(dir, probeName);
    NamedSleeper updater(dir, QString::fromLatin1(kMembershipUpdaterExe));
    // Longer than the 15 characters the kernel keeps as a process's short name.
    NamedSleeper longName(dir, QStringLiteral("TamriskContri-long-name-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_NE(probe.pid(), 0u);
    ASSERT_NE(updater.pid(), 0u);
    ASSERT_NE(longName.pid(), 0u);

    ProcessList list;
    // A snapshot: the FindProcessID checks below see only what was running at this moment.
    ListProcesses(list);
    EXPECT_EQ(FindProcessID(list, probeName.toLower()), probe.pid());
    EXPECT_EQ(FindProcessID(list, probeName.toUpper()), probe.pid());
    EXPECT_EQ(FindProcessID(list, QStringLiteral("tamriskcontri-long-name-%1").arg(QCoreApplication::applicationPid())),
              longName.pid());
    // The whole name has to match; an added ".exe" is not ignored.
    EXPECT_EQ(FindProcessID(list, probeName + QStringLiteral(".exe")), 0u);
    // Without a folder, an update program started by another test may be the one found, so only
    // "some process" can be expected. The next check names the folder and can demand the exact ID.
    EXPECT_NE(GetUpdaterProcessID(QStringLiteral("UPDATEKZQUS")), 0u);
    EXPECT_EQ(GetUpdaterProcessID(QStringLiteral("updatekzqus"), dir.path()), updater.pid());
    EXPECT_EQ(GetUpdaterProcessID(QString::fromLatin1(kFinanceUpdaterExe), dir.path()), 0u);
    // Other copies of this test program may run beside it, so look for this one by its ID.
    const auto self = std::find_if(list.begin(), list.end(), [](const auto &entry) {
        return entry.pid == static_cast<quint32>(QCoreApplication::applicationPid());
    });
    ASSERT_NE(self, list.end());
    EXPECT_EQ(self->exeName, QCoreApplication::applicationFilePath().section('/', -1));
}

TEST(ProcessRoutines, AnInstallationsUpdaterIsTheOneInItsOwnFolder)
{
    QTemporaryDir mine;
    QTemporaryDir other;
    NamedSleeper elsewhere(other, QString::fromLatin1(kMembershipUpdaterExe));
    ASSERT_NE(elsewhere.pid(), 0u);
    // The same program is running, but from the other folder, so this folder has none and the
    // answer is 0.
    EXPECT_EQ(GetUpdaterProcessID(QString::fromLatin1(kMembershipUpdaterExe), mine.path()), 0u);
    EXPECT_EQ(GetUpdaterProcessID(QString::fromLatin1(kMembershipUpdaterExe), other.path()), elsewhere.pid());

    // Now two processes share one name, and only the folder tells them apart.
    NamedSleeper here(mine, QString::fromLatin1(kMembershipUpdaterExe));
    EXPECT_EQ(GetUpdaterProcessID(QString::fromLatin1(kMembershipUpdaterExe), mine.path()), here.pid());
}

TEST(ProcessRoutines, ListAppendsAndFindTakesTheFirstMatch)
{
    // Both entries match when case is ignored, so the result 40 shows that the earlier one wins. A
    // mere prefix such as "UpdateQJV" matches neither.
    ProcessList list{{"UpdateQJVus", 40}, {"updateqjvus", 41}};
    EXPECT_EQ(FindProcessID(list, "UPDATEQJVUS"), 40u);
    EXPECT_EQ(FindProcessID(list, "UpdateQJV"), 0u);
    EXPECT_EQ(FindProcessID({}, "UpdateQJVus"), 0u);
    // The two entries already in the list must stay in front; the real processes come after them.
    ListProcesses(list);
    ASSERT_GT(list.size(), 2);
    EXPECT_EQ(list[0].pid, 40u);
    EXPECT_EQ(list[1].pid, 41u);
}

TEST(ProcessRoutines, ExeNameFromWhatProcTells)
{
    struct Case {
        QString exeLink;
        QByteArray commandLine;
        QString comm;
        QString expected;
    };
    // The cases go down the sources in order: the link without its folder and " (deleted)", then
    // the first argument of the command line, then the short name without its line end.
    // "kworker/0:1" shows that a short name is not cut at a slash. The byte counts (31, 18, 11)
    // are needed because the command lines contain zero bytes, at which a plain C string would
    // end.
    const Case cases[] = {
        {"/opt/orvela/bin/updateKZQus", QByteArray("/opt/orvela/bin/updateKZQus\0-x\0", 31), "updateKZQus\n",
         "updateKZQus"},
        {"/opt/orvela/bin/TamriskContri (deleted)", {}, "TamriskContri\n", "TamriskContri"},
        {"", QByteArray("/usr/sbin/sshd\0-D\0", 18), "sshd\n", "sshd"},
        {"", QByteArray("tamrisksms\0", 11), "tamrisksms\n", "tamrisksms"},
        {"", {}, "kworker/0:1\n", "kworker/0:1"},
        {"", {}, "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(processExeName(c.exeLink, c.commandLine, c.comm), c.expected) << c.expected.toStdString();
}
