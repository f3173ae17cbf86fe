/*
 * These tests pin down how MachineSettings finds, reads and writes its INI file: the path an
 * environment variable can move, the exact text on disk, names compared without regard to case,
 * and a write that fails. Each test works in a temporary folder of its own, so the machine's real
 * settings stay untouched. Several tests open two objects on the same path, because only a second
 * object shows what truly reached the file.
 */
#include "MachineSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// shows up as a mismatch in the comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    // The old state is read in the initialiser list, before the body overwrites the variable.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // An absent variable is removed again instead of being left behind with an empty value, which
    // is why m_had is kept beside m_old.
    ~ScopedEnv() { m_had ? void(qputenv(m_name, m_old)) : void(qunsetenv(m_name)); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // here do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(MachineSettings, DefaultPlaceCanBeMovedByEnvironment)
{
    {
        ScopedEnv unset("ORVELA_MACHINE_SETTINGS", "");
        EXPECT_TRUE(MachineSettings::defaultPath().endsWith("/orvela/machine.ini"))
            << qPrintable(MachineSettings::defaultPath());
    }
    QTemporaryDir dir;
    ScopedEnv moved("ORVELA_MACHINE_SETTINGS", dir.filePath("elsewhere.ini").toUtf8());
    EXPECT_EQ(MachineSettings::defaultPath(), dir.filePath("elsewhere.ini"));
    MachineSettings settings;
    settings.setChurchCode("demo_7351");
    EXPECT_TRUE(QFile::exists(dir.filePath("elsewhere.ini")));
}

TEST(MachineSettings, ValuesReachTheFileAtOnceAndOtherProgramsReadThem)
{
    QTemporaryDir dir;
    // The folders etc/orvela do not exist in the fresh temporary folder, so the first setter also
    // has to create them.
    const QString path = dir.filePath("etc/orvela/machine.ini");
    MachineSettings installer(path);
    EXPECT_EQ(installer.churchCode(), "");
    EXPECT_EQ(installer.financeServer(), std::nullopt);
    installer.setInstallPath("/opt/orvela/");
    installer.setChurchCode("demo_7351");
    installer.setChurchName("데모 한인교회");
    installer.setFinanceServer("db-old.example");

    // Opened while the installer object is still alive, so the values must be in the file after
    // each setter and not only after a destructor.
    const MachineSettings program(path);
    EXPECT_EQ(program.installPath(), "/opt/orvela/");
    EXPECT_EQ(program.churchCode(), "demo_7351");
    EXPECT_EQ(program.churchName(), "데모 한인교회");
    EXPECT_EQ(program.financeServer(), "db-old.example");
    // Plain INI text another tool (or a person) can read.
    EXPECT_EQ(QString::fromUtf8(readAll(path)).remove(u'\r').toStdString(),
              "[Orvelacloud]\npath=/opt/orvela/\nchurchcode=demo_7351\nchurchname=데모 한인교회\n"
              "[ODBC.INI/KZQ]\nServer=db-old.example\n");
}

TEST(MachineSettings, NamesIgnoreCaseLikeRegistryValues)
{
    // The finance program reads "Server" and writes "server": one value.
    QTemporaryDir dir;
    const QString path = dir.filePath("machine.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[odbc.ini/kzq]\r\nSERVER=db-old.example\r\nDatabase=db_orvela\r\n");
    file.close();

    MachineSettings settings(path);
    EXPECT_EQ(settings.financeServer(), "db-old.example");
    settings.setValue(MachineSettings::financeDataSourceSection(), "server", "db-new.example");
    MachineSettings again(path);
    EXPECT_EQ(again.financeServer(), "db-new.example");
    EXPECT_EQ(again.value("ODBC.INI/KZQ", "database"), "db_orvela");
    EXPECT_EQ(again.value("odbc.ini/KZQ", "server"), "db-new.example");

    settings.setChurchName("한 교회");
    // The second object keeps what it read when it was made; another object's write becomes
    // visible only after reload().
    EXPECT_EQ(again.churchName(), "");
    again.reload();
    EXPECT_EQ(again.churchName(), "한 교회");
}

TEST(MachineSettings, FailedWriteKeepsNothing)
{
    QTemporaryDir dir;
    // A plain file stands where the settings need a folder, so the write fails whatever rights the
    // test's user has.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MachineSettings settings(dir.filePath("blocked/machine.ini"));
    EXPECT_THROW(settings.setChurchCode("x"), IniError);
    EXPECT_EQ(settings.churchCode(), "") << "a value that never reached the file is not reported as set";
}
