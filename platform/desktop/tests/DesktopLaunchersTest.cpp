/*
 * Tests launchers from file name to running program. Some tests create a launcher in a temporary
 * folder and read its lines back with the two helpers, others compare the escaped text directly,
 * and one runs the Exec line through a shell to see what the program really receives. Where the
 * settings path matters it is passed in or set through ORVELA_SETTINGS, since the default comes
 * from the environment of the test run.
 */
#include "DesktopLaunchers.h"
#include "DesktopEntryText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// A file that cannot be opened gives an empty text, so the comparison in the test fails instead of
// this helper.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The "=" belongs to the match, so a longer key with the same beginning is not taken. "(missing)"
// keeps an absent key apart from one with an empty value.
QString lineStartingWith(const QString &text, const QString &key)
{
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("(missing)");
}

} // namespace

TEST(DesktopLaunchers, CreatesAnExecutableLauncherInTheFolder)
{
    QTemporaryDir dir;
    // The empty settings path keeps the Exec line free of the env prefix even when ORVELA_SETTINGS
    // is set for the test run. The Desktop folder does not exist yet, so create() has to make it.
    const DesktopLaunchers launchers(dir.filePath("Desktop"), QString());
    ASSERT_EQ(launchers.create("/opt/orvela/bin/TamriskContri", "Tamrisk 재정관리", "/opt/orvela/share/contri.png"),
              LauncherOutcome::Created);
    const QString path = dir.filePath("Desktop/Tamrisk 재정관리.desktop");
    EXPECT_EQ(launchers.launcherPath("Tamrisk 재정관리"), path);
    const QString text = readText(path);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_EQ(lineStartingWith(text, "Type"), "Application");
    EXPECT_EQ(lineStartingWith(text, "Name"), "Tamrisk 재정관리");
    EXPECT_EQ(lineStartingWith(text, "Exec"), "\"/opt/orvela/bin/TamriskContri\"");
    EXPECT_EQ(lineStartingWith(text, "Path"), "/opt/orvela/bin");
    EXPECT_EQ(lineStartingWith(text, "Icon"), "/opt/orvela/share/contri.png");
    EXPECT_TRUE(QFileInfo(path).permissions().testFlag(QFile::ExeOwner));
}

TEST(DesktopLaunchers, NeverOverwritesALauncherThatIsThere)
{
    QTemporaryDir dir;
    const DesktopLaunchers launchers(dir.path());
    const QString path = launchers.launcherPath("교적관리");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Text that create() would not write itself, so an overwrite could not go unnoticed.
    file.write("[Desktop Entry]\nName=changed by the user\n");
    file.close();
    EXPECT_EQ(launchers.create("/opt/orvela/bin/tamriskorbit", "교적관리"), LauncherOutcome::AlreadyPresent);
    EXPECT_EQ(readText(path), "[Desktop Entry]\nName=changed by the user\n");
}

TEST(DesktopLaunchers, NamesCannotLeaveTheFolder)
{
    QTemporaryDir dir;
    const DesktopLaunchers launchers(dir.filePath("Desktop"));
    const struct {
        QString name;
        QString fileName;
    } cases[] = {
        {"../../etc/x", "_.._etc_x.desktop"},
        {
            "..",
            "",
        },
        {"a/b:c*d?", "a_b_c_d_.desktop"},
        {"  재정\n관리 ", "재정_관리.desktop"},
    };
    for (const auto &c : cases) {
        if (c.fileName.isEmpty()) {
            EXPECT_THROW(launchers.create("/bin/true", c.name), LauncherError) << qPrintable(c.name);
            continue;
        }
        EXPECT_EQ(launchers.launcherPath(c.name), dir.filePath("Desktop/" + c.fileName)) << qPrintable(c.name);
        EXPECT_EQ(launchers.create("/bin/true", c.name), LauncherOutcome::Created);
        EXPECT_TRUE(QFile::exists(dir.filePath("Desktop/" + c.fileName)));
    }
    EXPECT_THROW(launchers.create("/bin/true", "  "), LauncherError);
}

TEST(DesktopLaunchers, UnwritableFolderIsReported)
{
    QTemporaryDir dir;
    // A plain file stands where a parent folder is needed, so creating the folder fails even for a
    // user whom permissions would not stop.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(DesktopLaunchers(dir.filePath("blocked/Desktop")).create("/bin/true", "x"), LauncherError);
}

TEST(DesktopEntryText, ExecQuotesAndEscapesThePath)
{
    const struct {
        QString program;
        QString exec;
    } cases[] = {
        {"/opt/orvela/bin/prog", R"("/opt/orvela/bin/prog")"},
        {"/home/김 집사/프로그램/prog", R"("/home/김 집사/프로그램/prog")"},
        {R"(/opt/a"b/prog)", R"("/opt/a\\"b/prog")"},
        {"/opt/$HOME/`x`/prog", R"("/opt/\\$HOME/\\`x\\`/prog")"},
        {R"(/opt/back\slash/prog)", R"("/opt/back\\\\slash/prog")"},
        {"/opt/100%/prog", R"("/opt/100%%/prog")"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lineStartingWith(desktopEntryText(c.program, "n"), "Exec"), c.exec) << qPrintable(c.program);
    // The line break is written as a backslash and an n, so the name stays on one line of the
    // entry.
    EXPECT_EQ(lineStartingWith(desktopEntryText("/bin/x", "두 줄\n이름"), "Name"), R"(두 줄\n이름)");
}

// What the desktop does with a launcher: start its Exec line in its Path, in an environment that
// knows nothing of the installation. The program must still find the settings file the program
// that made the launcher was using.
TEST(DesktopLaunchers, ProgramStartedFromTheLauncherFindsTheSameSettings)
{
    QTemporaryDir dir;
    // The blank and the apostrophe in this folder, and the blank and $1 in the settings path
    // below, would split or change the command if quoting failed.
    const QString program = dir.filePath("김 집사's bin/tamriskorbit");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s|%s' \"$ORVELA_SETTINGS\" \"$(pwd)\" > \"$OUT\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString settings = dir.filePath("stack $1/orvela.ini");

    // The second pass carries no settings file, so the program must see the variable as empty.
    for (const QString &carried : {settings, QString()}) {
        // A new folder for each pass; in a shared one the second create() would find the first
        // launcher and leave it.
        QTemporaryDir desktop;
        ASSERT_EQ(DesktopLaunchers(desktop.path(), carried).create(program, "교적"), LauncherOutcome::Created);
        const QString text = readText(desktop.filePath("교적.desktop"));
        // Every escape used here is one a shell reads the same way as a desktop does.
        const QString exec = lineStartingWith(text, "Exec").replace("\\\\", "\\").replace("%%", "%");
        QProcess started;
        // Starts out empty and does not inherit from the test run, so ORVELA_SETTINGS can only
        // come from the launcher.
        QProcessEnvironment environment;
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("OUT", dir.filePath("out.txt"));
        started.setProcessEnvironment(environment);
        started.setWorkingDirectory(lineStartingWith(text, "Path"));
        started.start("/bin/sh", {"-c", exec});
        ASSERT_TRUE(started.waitForFinished(10000));
        EXPECT_EQ(readText(dir.filePath("out.txt")), carried + "|" + QFileInfo(program).absolutePath())
            << qPrintable(exec);
    }
}

TEST(DesktopLaunchers, CarriesTheSettingsFileTheProgramWasPointedAt)
{
    QTemporaryDir dir;
    const QByteArray before = qgetenv("ORVELA_SETTINGS");
    qputenv("ORVELA_SETTINGS", "relative/orvela.ini");
    // The launcher runs the program in the program's own folder, where a relative path would point
    // elsewhere, so the absolute form is expected.
    const QString expected = QFileInfo("relative/orvela.ini").absoluteFilePath();
    // The settings path is taken when the object is built. Removing the variable on the next line
    // therefore affects only withoutSettings, although both launchers are created later.
    const DesktopLaunchers launchers(dir.path());
    qunsetenv("ORVELA_SETTINGS");
    const DesktopLaunchers withoutSettings(dir.path());
    // Puts the variable back for the tests that follow; if it was unset or empty before, it stays
    // unset.
    if (!before.isEmpty())
        qputenv("ORVELA_SETTINGS", before);
    ASSERT_EQ(launchers.create("/opt/orvela/bin/tamrisksms", "메시지"), LauncherOutcome::Created);
    EXPECT_EQ(lineStartingWith(readText(launchers.launcherPath("메시지")), "Exec"),
              "/usr/bin/env \"ORVELA_SETTINGS=" + expected + "\" \"/opt/orvela/bin/tamrisksms\"");
    EXPECT_EQ(withoutSettings.create("/bin/x", "없음"), LauncherOutcome::Created);
    EXPECT_EQ(lineStartingWith(readText(dir.filePath("없음.desktop")), "Exec"), "\"/bin/x\"");
}
