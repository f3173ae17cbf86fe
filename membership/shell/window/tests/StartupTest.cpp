// The main window's start-up against the real service and database: the update program, the
// machine settings, the login and the caption.
#include "ShellTestBase.h"

#include "IniSettings.h"
#include "LoginState.h"
#include "MachineSettings.h"
#include "ProcessRoutines.h"
#include "ProgramBlock.h"
#include "ScreenRegistry.h"
#include "TAboutBox.h"
#include "TSplashForm.h"
#include "UpdaterLaunch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace orvela::membership::testing
{
namespace
{

// Ends in "- ", so a start without a church name leaves the caption equal to this prefix alone.
const QString kCaptionPrefix = QStringLiteral("Tamrisk 클라우드시스템V2020 - ");

// The tests share one service and one database, so a test that changes rows has to put them back
// for the tests after it.
class StartupTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_startup")); }
    static void TearDownTestSuite() { stopService(); }

    // Built from the path at each call, so no test keeps a MachineSettings object across a start.
    MachineSettings machine() const { return MachineSettings(machineSettingsPath()); }
};

TEST_F(StartupTest, RunningUpdateProgramEndsTheClientBeforeAnythingElse)
{
    // A process that lists as the update program.
    const QString updater = exeFolder() + QLatin1String(kMembershipUpdaterExe);
    // A copy of sleep under the updater's file name is enough, since the lookup goes by the name a
    // process lists under.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), updater));
    QProcess running;
    running.start(updater, {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    // Started means executed: the process lists under its new name from now on.
    ASSERT_NE(GetUpdaterProcessID(QLatin1String(kMembershipUpdaterExe)), 0u);

    makeMainForm();
    form->setUpdaterGraceMs(300);
    form->FormShow();

    EXPECT_TRUE(form->startupRefused());
    // Settings file, connection, church code and message boxes are all checked, because the
    // refusal has to come before each of those steps and without a word to the user.
    EXPECT_FALSE(QFile::exists(machineSettingsPath())) << "machine settings touched";
    EXPECT_FALSE(DM->FDConnection1().isOpen()) << "database opened";
    EXPECT_TRUE(glbChurchCode.isEmpty());
    EXPECT_TRUE(recorded.texts().isEmpty());
    running.kill();
    running.waitForFinished();
}

TEST_F(StartupTest, AnUpdateProgramThatIsJustFinishingIsWaitedFor)
{
    // The update program restarts the client before it cleans up and quits; the restarted client
    // must wait for it rather than end at once.
    const QString updater = exeFolder() + QLatin1String(kMembershipUpdaterExe);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), updater));
    QProcess finishing;
    // One second of sleep against a wait limit of 10000 ms leaves ample room on a slow machine.
    finishing.start(updater, {QStringLiteral("1")});
    ASSERT_TRUE(finishing.waitForStarted());

    // Checked before the wait: without it, a true result below could also mean that the process
    // was never found.
    EXPECT_NE(GetUpdaterProcessID(QLatin1String(kMembershipUpdaterExe), exeFolder()), 0u);
    EXPECT_TRUE(WaitForUpdaterToEnd(10000));
    // Lets QProcess collect the ended child, so that the last lookup does not depend on when that
    // happens.
    finishing.waitForFinished();
    EXPECT_EQ(GetUpdaterProcessID(QLatin1String(kMembershipUpdaterExe), exeFolder()), 0u);
}

TEST_F(StartupTest, MissingUpdateProgramIsReportedOnceAndTheStartGoesOn)
{
    makeMainForm();
    startWithLogin(QStringLiteral("demo1"));

    // Counts exactly one, so a start that tried the missing program twice would fail here as well
    // as one that stayed silent.
    EXPECT_EQ(recorded.texts().count(kCannotStartProgram), 1);
    EXPECT_FALSE(form->startupRefused());
    EXPECT_EQ(glbChurchCode, QStringLiteral("demo_7351"));
}

TEST_F(StartupTest, WaitsForTheUpdateProgramInItsOwnFolder)
{
    // The update program leaves a mark only when it has run to its end, in the folder it ran in.
    writeScript(QLatin1String(kMembershipUpdaterExe), "sleep 0.2\npwd > ran-in.txt\n");
    makeMainForm();
    bool markedBeforeLogin = false;
    // The lambda runs while the login dialog shows and before the sign-in. The script writes its
    // mark only after sleeping 0.2 seconds, so a mark found at that moment proves that the start
    // waited for the script's end.
    startWithLogin(QStringLiteral("demo1"), QStringLiteral("orvela7351"),
                   [&] { markedBeforeLogin = QFile::exists(exeFolder() + QStringLiteral("ran-in.txt")); });

    EXPECT_TRUE(markedBeforeLogin) << "the login came before the update program ended";
    QFile mark(exeFolder() + QStringLiteral("ran-in.txt"));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    // Compared as folders rather than as text, because exeFolder() ends in a slash and pwd prints
    // none.
    EXPECT_EQ(QDir(QString::fromUtf8(mark.readAll().trimmed())), QDir(exeFolder()));
    EXPECT_FALSE(recorded.texts().contains(kCannotStartProgram));
}

TEST_F(StartupTest, FirstStartRecordsTheMachineAndALaterLoginOnlyRenamesTheChurch)
{
    makeMainForm();
    // The starting values are the opposite of what is expected, so the checks fail if the login
    // never showed and the lambda never ran.
    QString codeBeforeLogin = QStringLiteral("unset");
    QString pathBeforeLogin;
    bool codeStoredBeforeLogin = true;
    startWithLogin(QStringLiteral("demo1"), QStringLiteral("orvela7351"), [&] {
        codeBeforeLogin = glbChurchCode;
        pathBeforeLogin = machine().installPath();
        codeStoredBeforeLogin =
            machine().contains(MachineSettings::installationSection(), QStringLiteral("churchcode"));
    });
    EXPECT_EQ(codeBeforeLogin, QString());
    EXPECT_EQ(pathBeforeLogin, exeFolder());
    EXPECT_FALSE(codeStoredBeforeLogin);
    // Absent before the login and present after it: the first login is what stores the code.
    EXPECT_EQ(machine().churchCode(), QStringLiteral("demo_7351"));
    EXPECT_EQ(machine().churchName(), QStringLiteral("새빛한인장로교회"));
    EXPECT_TRUE(QDir(documentsFolder() + QStringLiteral("/OrvelaPhoto")).exists());

    // Next start on the same machine, into the other church.
    makeMainForm();
    startWithLogin(QStringLiteral("test1"), QStringLiteral("orvela7351"), [&] { codeBeforeLogin = glbChurchCode; });
    EXPECT_EQ(codeBeforeLogin, QStringLiteral("demo_7351")) << "the stored code is read before the login";
    EXPECT_EQ(glbChurchCode, QStringLiteral("test_0001"));
    // The session and the machine part ways here: the signed-in church is test_0001, the stored
    // code stays demo_7351, and only the stored name follows the new login.
    EXPECT_EQ(machine().churchCode(), QStringLiteral("demo_7351"));
    EXPECT_EQ(machine().churchName(), QStringLiteral("페더럴웨이 소망교회"));
}

TEST_F(StartupTest, CaptionEndsWithTheChurchNameOrNothing)
{
    makeMainForm();
    startWithLogin(QStringLiteral("demo1"));
    EXPECT_EQ(form->windowTitle(), kCaptionPrefix + QStringLiteral("새빛한인장로교회"));
    EXPECT_EQ(form->glbChurchName, QStringLiteral("새빛한인장로교회"));
    EXPECT_EQ(form->glbChurchGory, QStringLiteral("대한예수교장로회 합동"));
    EXPECT_EQ(form->memberCountLabel->text().toInt(), DM->db_getCountPerson(1));
    // Guards the comparison above, which two zeros would also pass.
    EXPECT_GT(form->memberCountLabel->text().toInt(), 0);

    // Kept so that the row can be put back with its own value once the start without it has run.
    const QVariant name =
        adminValue(QStringLiteral("SELECT CodeSValue FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 5"));
    // Without this row the church has no name to show, which is the case the second half tests.
    adminExec(QStringLiteral("DELETE FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 5"));
    makeMainForm();
    startWithLogin(QStringLiteral("test1"));
    // Put back before the expectations, as the caption and the stored name are already settled and
    // later tests share the database.
    adminExec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel)"
                             " VALUES ('test_0001', 5, '0', '', ?, 0)"),
              {name});
    EXPECT_EQ(form->windowTitle(), kCaptionPrefix);
    // With no name found, the caption stays bare but the machine settings receive this fixed text
    // instead of an empty name.
    EXPECT_EQ(machine().churchName(), QStringLiteral("환경설정 교회명 변경"));
}

TEST_F(StartupTest, UnreachableDatabaseIsExplainedAndEndsTheStart)
{
    // Point the client at a port nobody listens on.
    QString text;
    {
        QFile in(settings->path());
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(in.readAll());
    }
    // The socket is emptied too, or the client could still reach the database without using the
    // port.
    text.replace(QRegularExpression(QStringLiteral("socket=[^\n]*")), QStringLiteral("socket="));
    // The leading newline ties the match to the start of a line, so a key that merely ends in
    // "port" is left alone.
    text.replace(QRegularExpression(QStringLiteral("\nport=[^\n]*")), QStringLiteral("\nport=1"));
    {
        QFile out(settings->path());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    // Loaded again before the form is made, so that the start works from the changed file.
    settings = InstallationSettings::loadFrom(settings->path());

    makeMainForm();
    form->FormShow();

    EXPECT_TRUE(form->startupRefused());
    // An ASSERT, because the lines below index both entries. The first is the missing update
    // program, which does not stop the start; the second is the database error, which does.
    ASSERT_EQ(recorded.calls().size(), 2) << recorded.texts().join('|').toStdString();
    EXPECT_EQ(recorded.calls().at(0).text, kCannotStartProgram);
    EXPECT_EQ(recorded.calls().at(1).kind, DialogCallKind::Error);
    EXPECT_FALSE(recorded.calls().at(1).text.isEmpty());
    EXPECT_FALSE(FrmMainLoginDlg->isVisible());
}

TEST_F(StartupTest, LongLivedFormsAreMadeBehindTheSplashInTheirOrder)
{
    // Cleared so that a dialog found afterwards can only come from createLongLivedForms().
    FrmMainLoginDlg = nullptr;
    // Made directly rather than through makeMainForm(), which would already have made the login
    // dialog.
    form = std::make_unique<TMainForm>(*settings);
    MainForm = form.get();
    TSplashForm splash;
    // Where the bar stood when each member form was made (the records library adds the real ones).
    QMap<QString, int> madeAt;
    // The name is captured by value because the maker outlives its loop pass; the map and the
    // splash are locals captured by reference.
    for (const QString name : {QStringLiteral("FormPersonalView"), QStringLiteral("FormFamilyAdd")})
        registerStartupForm(name, [&, name](TMainForm &) { madeAt[name] = splash.progress(); });
    createLongLivedForms(*form, splash);
    // Replaces the makers with empty ones, since the registry outlives this test and the lambdas
    // refer to its locals.
    registerStartupForm(QStringLiteral("FormPersonalView"), {});
    registerStartupForm(QStringLiteral("FormFamilyAdd"), {});

    ASSERT_NE(FrmMainLoginDlg, nullptr);
    EXPECT_EQ(FrmMainLoginDlg->parent(), form.get());
    // The bar stands at 30 for the first form and 70 for the second, which fixes their order as
    // well as their place in the progress.
    EXPECT_EQ(madeAt.value(QStringLiteral("FormPersonalView")), 30);
    EXPECT_EQ(madeAt.value(QStringLiteral("FormFamilyAdd")), 70);
    EXPECT_EQ(splash.progress(), 100);
    // The About box is kept from now on: opening it later shows this very form.
    auto *about = form->findChild<TAboutBox *>(QStringLiteral("AboutBox"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(&form->aboutBox(), about);
    EXPECT_TRUE(recorded.texts().isEmpty()) << "nothing may stand over the splash window";
}

} // namespace
} // namespace orvela::membership::testing
