// The login dialog against the real service: attempts, the remembered user ID, rights and log.
#include "ShellTestBase.h"

#include "IniSettings.h"
#include "LoginState.h"
#include "MacAddress.h"
#include "ProcessRoutines.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace orvela::membership::testing
{
namespace
{

// Signs in through the dialog of a connected main form, against a running service, and checks what
// it answers, stores and loads. press fills both boxes and calls the OK handler directly, while
// loginThroughDialog goes through the base class. The outcome is read from the messages kept in
// recorded, from the global login state, and from rows fetched with adminValue past the dialog. A
// restart is played by making the main form again and showing its dialog, so that the INI file
// alone carries the remembered ID across.
class LoginDialogTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_login")); }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        ShellTestBase::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it is
        // asked for here; otherwise a form would be connected with nothing set up behind it.
        if (IsSkipped() || HasFatalFailure())
            return;
        makeConnectedMainForm();
    }

    // findChild gives null for an unknown name and the callers use the result at once, so these
    // names must stay equal to the dialog's object names.
    QLineEdit *box(const char *name) { return FrmMainLoginDlg->findChild<QLineEdit *>(QLatin1String(name)); }
    QCheckBox *remember() { return FrmMainLoginDlg->findChild<QCheckBox *>(QStringLiteral("CheckBox1")); }
    void press(const QString &user, const QString &password)
    {
        box("UserID")->setText(user);
        box("Password")->setText(password);
        FrmMainLoginDlg->OKBtnClick();
    }
};

// The fifth press uses a valid account, so the number of earlier attempts is the one thing that
// can turn it away.
TEST_F(LoginDialogTest, FourFailuresAreAnsweredAndTheFifthPressEndsWithoutChecking)
{
    for (int attempt = 0; attempt < 4; ++attempt)
        press(QStringLiteral("nobody"), QStringLiteral("wrong-password"));
    EXPECT_EQ(recorded.texts(), QStringList(4, kLoginFailed));
    EXPECT_EQ(FrmMainLoginDlg->result(), QDialog::Rejected);

    // Even a right account is no longer looked at.
    press(QStringLiteral("demo1"), QStringLiteral("orvela7351"));
    EXPECT_EQ(recorded.lastText(), kLoginNotAuthenticated);
    EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Information);
    EXPECT_EQ(FrmMainLoginDlg->result(), QDialog::Rejected);
    // A login that reached the service would have filled the church code.
    EXPECT_TRUE(glbChurchCode.isEmpty()) << "the fifth attempt reached the service";
}

TEST_F(LoginDialogTest, EmptyUserIdOrPasswordCountsAsAnAttempt)
{
    // With both boxes empty the missing ID is reported first, so the third row expects the same
    // text as the first. The valid press after the loop is turned away, which shows that presses
    // stopped by an empty box were counted.
    const std::vector<std::tuple<QString, QString, QString>> presses = {
        {QString(), QStringLiteral("orvela7351"), kLoginNoUserId},
        {QStringLiteral("demo1"), QString(), kLoginNoPassword},
        {QString(), QString(), kLoginNoUserId},
        {QStringLiteral("nobody"), QStringLiteral("wrong"), kLoginFailed},
    };
    for (const auto &[user, password, message] : presses) {
        recorded.clear();
        press(user, password);
        EXPECT_EQ(recorded.texts(), QStringList{message});
        EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Error);
    }
    press(QStringLiteral("demo1"), QStringLiteral("orvela7351"));
    EXPECT_EQ(recorded.lastText(), kLoginNotAuthenticated);
}

TEST_F(LoginDialogTest, RemembersTheUserIdOnlyWhenTicked)
{
    // First start: no INI keys yet.
    FrmMainLoginDlg->FormShow();
    EXPECT_TRUE(remember()->isChecked());
    EXPECT_EQ(box("UserID")->text(), QString());
    EXPECT_EQ(box("UserID")->placeholderText(), QStringLiteral("아이디"));

    loginThroughDialog(QStringLiteral("kyogu1"));
    ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted);
    // A ticked box is stored as -1, one of the texts BooleanTextOfTheRememberKey expects to be
    // read back as true.
    EXPECT_EQ(ReadIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("ISSave"), {}), QStringLiteral("-1"));

    makeMainForm();
    FrmMainLoginDlg->FormShow();
    EXPECT_TRUE(remember()->isChecked());
    EXPECT_EQ(box("UserID")->text(), QStringLiteral("kyogu1"));

    // demo1 signs in with the box unticked; the next start then offers neither him nor kyogu1,
    // whose ID was stored by the login before.
    remember()->setChecked(false);
    loginThroughDialog(QStringLiteral("demo1"));
    makeMainForm();
    FrmMainLoginDlg->FormShow();
    EXPECT_FALSE(remember()->isChecked());
    EXPECT_EQ(box("UserID")->text(), QString());
}

// As a user does it: the shown dialog, the box left ticked (or ticked again after a click too
// many), the ID typed into the empty box, Enter in the password box; the next start offers the ID.
TEST_F(LoginDialogTest, TickedRememberBoxSurvivesARestartWhenUsedWithMouseAndKeyboard)
{
    FrmMainLoginDlg->show();
    ASSERT_TRUE(remember()->isChecked());
    // Two clicks bring the box back to ticked. The point lies 4 pixels from the left edge, at the
    // tick mark; the widget's centre, where QTest clicks by default, may lie beyond the label and
    // toggle nothing.
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(remember(), Qt::LeftButton, {}, QPoint(4, remember()->height() / 2));
    ASSERT_TRUE(remember()->isChecked());
    QTest::keyClicks(box("UserID"), "kyogu1");
    QTest::keyClicks(box("Password"), "orvela7351");
    QTest::keyClick(box("Password"), Qt::Key_Return);
    ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted) << recorded.texts().join(" | ").toStdString();
    EXPECT_EQ(ReadIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("ISSave"), {}), QStringLiteral("-1"));

    makeMainForm();
    FrmMainLoginDlg->show();
    EXPECT_TRUE(remember()->isChecked());
    EXPECT_EQ(box("UserID")->text(), QStringLiteral("kyogu1"));
}

TEST_F(LoginDialogTest, BooleanTextOfTheRememberKey)
{
    const std::vector<std::pair<QString, bool>> values = {
        {QStringLiteral("-1"), true},   {QStringLiteral("True"), true}, {QStringLiteral("true"), true},
        {QStringLiteral("1"), true},    {QStringLiteral("0"), false},   {QStringLiteral("False"), false},
        {QStringLiteral("yes"), false},
    };
    // The ID stays stored for the whole loop, so an empty ID box after 0 or yes shows that ISSave
    // decides whether it is offered.
    WriteIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("USERID"), QStringLiteral("demo1"));
    for (const auto &[text, ticked] : values) {
        WriteIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("ISSave"), text);
        makeMainForm();
        FrmMainLoginDlg->FormShow();
        EXPECT_EQ(remember()->isChecked(), ticked) << text.toStdString();
        EXPECT_EQ(box("UserID")->text(), ticked ? QStringLiteral("demo1") : QString()) << text.toStdString();
    }
}

TEST_F(LoginDialogTest, LoginLoadsTheRightsAndWritesTheLogRow)
{
    const int before = adminValue(QStringLiteral("SELECT COUNT(*) FROM Log WHERE churchcode = 'demo_7351'")).toInt();
    loginThroughDialog(QStringLiteral("kyogu1"));
    ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted);

    EXPECT_TRUE(glbUserInfo.bPersonR);
    EXPECT_TRUE(glbUserInfo.bSimbangD);
    EXPECT_TRUE(glbUserInfo.bSMS);
    EXPECT_FALSE(glbUserInfo.bExport);
    EXPECT_FALSE(glbUserInfo.bSystem);
    // kyogu1 is bound to 1교구: the same read right is granted for that district and refused for
    // 2교구.
    EXPECT_TRUE(form->IsRightRole(QStringLiteral("교적-조회"), QStringLiteral("1교구"), {}));
    EXPECT_FALSE(form->IsRightRole(QStringLiteral("교적-조회"), QStringLiteral("2교구"), {}));

    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM Log WHERE churchcode = 'demo_7351'")).toInt(),
              before + 1);
    const QString detail =
        adminValue(QStringLiteral("SELECT logdetail FROM Log WHERE churchcode = 'demo_7351' AND logwork = '로그인'"
                                  " AND loguser = 'kyogu1' ORDER BY RECID DESC LIMIT 1"))
            .toString();
    // The detail is the user ID, the work name and the MAC address, joined by semicolons.
    EXPECT_EQ(detail, QStringLiteral("kyogu1;로그인;") + GetMACAddress());
    const QString logdate =
        adminValue(QStringLiteral("SELECT logdate FROM Log WHERE churchcode = 'demo_7351' ORDER BY RECID DESC LIMIT 1"))
            .toString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(logdate).hasMatch())
        << logdate.toStdString();
}

TEST_F(LoginDialogTest, AnIdTypedInAnotherCaseOrWithBlanksSignsInAsTheStoredAccount)
{
    for (const QString &typed : {QStringLiteral("KYOGU1"), QStringLiteral("  kyogu1 "), QStringLiteral("Kyogu1\t")}) {
        makeConnectedMainForm();
        // Rights left over from the previous spelling could make this round pass, so the global
        // user info is emptied along with the new form.
        glbUserInfo = TUserInfo{};
        loginThroughDialog(typed);
        ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted) << typed.toStdString();
        EXPECT_EQ(glbUserInfo.sUser, QStringLiteral("kyogu1")) << typed.toStdString();
        // The right rows name the stored spelling: found, the user has his rights.
        EXPECT_TRUE(glbUserInfo.bPersonR) << typed.toStdString();
        EXPECT_TRUE(form->IsRightRole(QStringLiteral("교적-조회"), QStringLiteral("1교구"), {})) << typed.toStdString();
        // The login row and every later row name the account as stored.
        const auto lastLogRow = [this] {
            return adminValue(QStringLiteral("SELECT CONCAT(loguser, '|', logwork, '|', logdetail) FROM Log"
                                             " WHERE churchcode = 'demo_7351' ORDER BY RECID DESC LIMIT 1"))
                .toString();
        };
        // The login detail ends with the MAC address, so the start of the row is compared here;
        // the SetLog row below has a fixed text and is compared whole.
        EXPECT_TRUE(lastLogRow().startsWith(QStringLiteral("kyogu1|로그인|kyogu1;로그인;"))) << typed.toStdString();
        form->SetLog(QStringLiteral("정보조회"), QStringLiteral("1"));
        EXPECT_EQ(lastLogRow(), QStringLiteral("kyogu1|정보조회|1")) << typed.toStdString();
    }
}

// guest3 gets the system flag from his right rows, yet IsRightRole refuses him user management:
// the flag does not decide on its own.
TEST_F(LoginDialogTest, LevelThreeSignsInWithoutAnyRight)
{
    loginThroughDialog(QStringLiteral("guest3"));
    ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted);
    EXPECT_TRUE(glbUserInfo.bSystem) << "the rows grant it";
    EXPECT_FALSE(form->IsRightRole(QStringLiteral("사용자관리"), {}, {}));
}

// The box holds a wrong password while the right one is passed. If AuthenticUser read the box
// instead of its argument, the first call would fail.
TEST_F(LoginDialogTest, AuthenticUserChecksThePasswordPassedIn)
{
    box("Password")->setText(QStringLiteral("not-this-one"));
    EXPECT_TRUE(FrmMainLoginDlg->AuthenticUser(QStringLiteral("demo1"), QStringLiteral("orvela7351")));
    EXPECT_FALSE(FrmMainLoginDlg->AuthenticUser(QStringLiteral("demo1"), QStringLiteral("not-this-one")));
}

// A copy of sleep under the updater's name plays the running update program, since the process
// lookup goes by name. forceUpdate must then reject the login.
TEST_F(LoginDialogTest, ForcedUpdateWhileTheUpdateProgramRunsCancelsTheLogin)
{
    const QString updater = exeFolder() + QLatin1String(kMembershipUpdaterExe);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), updater));
    QProcess running;
    running.start(updater, {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    // Started means executed: the process lists under its new name from now on.
    ASSERT_NE(GetUpdaterProcessID(QLatin1String(kMembershipUpdaterExe)), 0u);
    FrmMainLoginDlg->forceUpdate();
    EXPECT_EQ(FrmMainLoginDlg->result(), QDialog::Rejected);
    // The sleeper is ended and waited for, so that no later lookup by name finds it.
    running.kill();
    running.waitForFinished();
}

// The script in the updater's place leaves ran.txt as proof that it ran. The file is looked for
// right after forceUpdate, so the script must have finished by the time that call returns.
TEST_F(LoginDialogTest, ForcedUpdateDropsTheInstalledListAndRunsTheUpdateProgram)
{
    writeScript(QStringLiteral("Update.TXT"), "");
    writeScript(QLatin1String(kMembershipUpdaterExe), "touch ran.txt\n");
    FrmMainLoginDlg->forceUpdate();
    EXPECT_FALSE(QFile::exists(exeFolder() + QStringLiteral("Update.TXT")));
    EXPECT_TRUE(QFile::exists(exeFolder() + QStringLiteral("ran.txt")));
    EXPECT_TRUE(recorded.texts().isEmpty());
}

TEST_F(LoginDialogTest, LaunchersAreMadeOnceAndAnnouncedOnlyOnceTheMainWindowIsUp)
{
    writeScript(QStringLiteral("tamrisksms"), "");
    writeScript(QStringLiteral("tamriskorbit"), "");
    makeMainForm();
    EXPECT_TRUE(QFile::exists(desktopFolder() + QStringLiteral("/Tamrisk메시지.desktop")));
    EXPECT_TRUE(QFile::exists(desktopFolder() + QStringLiteral("/Tamrisk클라우드교적.desktop")));
    EXPECT_TRUE(recorded.texts().isEmpty()) << "a message box would stand over the splash window";

    DM->openConnection(fixture->database().desktopSettings());
    startWithLogin(QStringLiteral("demo1"));
    // Announced once the window system shows the main window.
    QTest::qWaitFor([this] { return recorded.texts().size() >= 2; }, 5000);
    const QStringList launcherTexts{
        QStringLiteral("Tamrisk문자메시지 발송 바로가기가 바탕화면에 생성되었습니다. 로그인은 교적과 동일합니다."),
        QStringLiteral("Tamrisk클라우드교적 바로가기가 바탕화면에 생성되었습니다.")};
    // The start-up may record other messages too, so the launcher texts are picked out in the
    // order they came. Comparing the full list also shows that neither was announced twice.
    QStringList shown;
    for (const QString &text : recorded.texts())
        if (launcherTexts.contains(text))
            shown << text;
    EXPECT_EQ(shown, launcherTexts);

    // Both launcher files exist by now, so a new form has nothing to announce even when the
    // notices are asked for directly.
    recorded.clear();
    makeMainForm();
    FrmMainLoginDlg->showLauncherNotices();
    EXPECT_TRUE(recorded.texts().isEmpty()) << "existing launchers are left alone";
}

} // namespace
} // namespace orvela::membership::testing
