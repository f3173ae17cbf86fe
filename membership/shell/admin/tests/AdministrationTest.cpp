// The administration screens against the real service: church sign-up, users and rights,
// password change, the activity log and the church settings.
#include "ShellTestBase.h"

#include "IniSettings.h"
#include "LoginState.h"
#include "PasswordHash.h"
#include "Rights.h"
#include "SignupRules.h"
#include "TFrmChangePass.h"
#include "TFrmCreateAccount.h"
#include "TFrmSetUser.h"
#include "TSetEnvironment.h"
#include "TfrmLogView.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/qtestspontaneevent.h>

namespace orvela::membership::testing
{
namespace
{

// Drives the real screens by their object names and then checks three things: the messages
// recorded from the dialogs, the state of the widgets, and the rows in the database. SetUp leaves
// a main form at the login dialog; most tests go on with signIn and open, while the sign-up tests
// start from the login dialog itself.
class AdministrationTest : public ShellTestBase
{
protected:
    // One service runs for the whole suite, so what it keeps in memory passes from one test to the
    // next unless SetUp clears it.
    static void SetUpTestSuite() { startService(QStringLiteral("shell_admin")); }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        ShellTestBase::SetUp();
        // A skip or fatal failure in the base SetUp does not end this function by itself, and the
        // fixture used below may then not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests all call from the same local address, so their attempts add up on the service.
        // Without clearing these counters, the sign-ups, ID checks and logins of earlier tests
        // could cause refusals in a later one.
        fixture->server().throttle().clear("signup-addr:127.0.0.1");
        fixture->server().throttle().clear("check-addr:127.0.0.1");
        fixture->server().throttle().clear("login-addr:127.0.0.1");
        makeConnectedMainForm();
    }

    // Signs in through the login dialog with the demo password.
    void signIn(const QString &user)
    {
        // Each sign-in starts with a new main form. Screens found before it belong to the earlier
        // form and must be opened again, as the password test does for its second user.
        makeConnectedMainForm();
        loginThroughDialog(user);
        // ASSERT leaves this helper alone; the calling test goes on after a failed login.
        ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted) << user.toStdString();
    }

    // Opens a screen as its menu item does and finds the form it showed.
    template <class Form> Form *open(const char *command)
    {
        // Goes through the menu command, so the wiring from command to form is tested along with
        // the form.
        form->runMenuItem(QLatin1String(command));
        Form *screen = form->findChild<Form *>();
        // A function that returns a value cannot use ASSERT, so the null pointer is reported here
        // and the caller stops on it with its own ASSERT_NE.
        EXPECT_NE(screen, nullptr) << command;
        EXPECT_TRUE(screen && screen->isVisible()) << command;
        return screen;
    }

    // Finds a child by object name, a line edit unless another type is given. A missing child is
    // reported by name, but the null pointer is still returned.
    template <class W = QLineEdit> W *in(QWidget *screen, const char *name)
    {
        W *w = screen->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void click(QWidget *screen, const QString &name)
    {
        auto *b = screen->findChild<QPushButton *>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        // QPushButton::click does nothing on a disabled button, so a test that presses one sees no
        // message and no write.
        b->click();
    }

    // Writes an account row straight into the database: CodeID 0, the user's ID in CodeFValue and
    // the password hash in CodeSValue. No right rows are made, so the account has none until a
    // test adds them.
    static void addAccount(const QString &church, const QString &userId)
    {
        fixture->database().exec(
            QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel,"
                           " CodeCharged, CodeCharged2, CodeUserName) VALUES (?, 0, '0', ?, ?, 0, '', '', ?)"),
            {church, userId, orvela::hashPassword(QStringLiteral("orvela7351")), userId});
    }

    QVariant count(const QString &sql, const QVariantList &values = {}) { return adminValue(sql, values); }

    // The database refuses writes of CodeList rows of test_0001 matching `condition` (on NEW) on
    // `event` (INSERT or UPDATE), as a failing server would, until the test ends or lifts it.
    void refuseCodeListWrites(const QString &name, const QString &event, const QString &condition)
    {
        // The trigger runs before the row is written, and SIGNAL makes the statement fail, so the
        // refused row keeps its old state or is never created. The condition is pasted into the
        // SQL as it stands and must refer to columns through NEW.
        adminExec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON CodeList FOR EACH ROW BEGIN IF NEW.churchcode = "
                                 "'test_0001' AND %3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                                 "END IF; END")
                      .arg(name, event, condition));
        // Kept by name, since a trigger lives in the database and would go on refusing writes in
        // later tests.
        m_triggers << name;
    }
    void liftRefusals()
    {
        for (const QString &name : std::as_const(m_triggers))
            adminExec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
        // Emptying the list lets a test lift the refusals midway and set new ones; TearDown then
        // drops just what was added since.
        m_triggers.clear();
    }
    void TearDown() override
    {
        // The triggers go first, while the base class still has its database access.
        liftRefusals();
        ShellTestBase::TearDown();
    }
    QStringList m_triggers;

    // Selects a grid's row as a click does.
    static void choose(QTableWidget *grid, int row)
    {
        // chosenRecId needs both a current row and selected cells, so both are set here. The click
        // signal is sent by hand because selecting from code does not emit it, and the screens
        // fill their boxes on that signal.
        grid->setCurrentCell(row, 0);
        grid->selectRow(row);
        emit grid->cellClicked(row, 0);
    }
    // Returns the first row whose cell has exactly this text, or -1. Cells without an item are
    // passed over.
    static int rowOf(QTableWidget *grid, const QString &text, int column = 0)
    {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, column) && grid->item(row, column)->text() == text)
                return row;
        return -1;
    }
};

// ---- church sign-up ------------------------------------------------------------------------

struct SignupTyping {
    // newChurch fills these by position. As they are all strings, a field moved or inserted here
    // would shift the values without a compiler error.
    QString adminId, password, code, contact, country, number, email, church, pastor, tel;
};

void typeSignup(QWidget *screen, const SignupTyping &t)
{
    // The password goes into two boxes, the entry and its repetition, so sign-ups in these tests
    // never fail on a mismatch.
    const std::pair<const char *, QString> boxes[] = {
        {"EditR4", t.adminId}, {"EditR5", t.password}, {"Edit1", t.password}, {"EditR8", t.code},
        {"EditR1", t.contact}, {"EditR21", t.country}, {"EditR22", t.number}, {"EditR3", t.email},
        {"EditR9", t.church},  {"EditR10", t.pastor},  {"EditR11", t.tel},
    };
    for (const auto &[name, text] : boxes)
        screen->findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

// Gives a complete, acceptable form in which just the administrator's ID and the church code vary,
// so a refusal can be traced to one of those two.
SignupTyping newChurch(const QString &adminId, const QString &code)
{
    return {adminId,
            QStringLiteral("orvela7351"),
            code,
            QStringLiteral("박담당"),
            QStringLiteral("+1"),
            QStringLiteral("2065550143"),
            QStringLiteral("office@hope.example"),
            QStringLiteral("시애틀소망교회"),
            QStringLiteral("정목사"),
            QStringLiteral("+1-206-555-0100")};
}

// Opens sign-up from the login dialog, as a new church would, with nobody logged in. The result
// may be null, which the callers check.
TFrmCreateAccount *openSignup()
{
    FrmMainLoginDlg->findChild<QPushButton *>(QStringLiteral("LabelRegist"))->click();
    auto *screen = FrmMainLoginDlg->findChild<TFrmCreateAccount *>();
    EXPECT_TRUE(screen && screen->isVisible());
    return screen;
}

TEST_F(AdministrationTest, ANewChurchSignsUpAndItsAdministratorLogsIn)
{
    TFrmCreateAccount *signup = openSignup();
    ASSERT_NE(signup, nullptr);
    typeSignup(signup, newChurch(QStringLiteral("hope2024"), QStringLiteral("7719")));
    click(signup, QStringLiteral("Button1"));
    // The ID check alone gives this message; nothing has been registered yet.
    EXPECT_EQ(recorded.texts(), QStringList{kSignupIdFree});
    recorded.clear();

    click(signup, QStringLiteral("RegistBtn"));
    EXPECT_EQ(recorded.texts(), (QStringList{kSignupDone, kSignupReady}));
    EXPECT_FALSE(signup->isVisible());
    // The telephone was typed with a leading plus sign, which the form has removed from the box.
    EXPECT_EQ(in(signup, "EditR11")->text(), QStringLiteral("1-206-555-0100"));
    // Country and number come from two boxes and are stored as one text, without the plus and
    // joined by a hyphen. The row is found under the church code made of the ID and the typed
    // code: hope2024 and 7719 give hope2024_7719.
    EXPECT_EQ(count(QStringLiteral("SELECT contact_phone FROM Church WHERE churchcode = 'hope2024_7719'")).toString(),
              QStringLiteral("1-2065550143"));

    // The same form, opened again from the login dialog, is the one kept.
    EXPECT_EQ(openSignup(), signup);
    recorded.clear();
    // The ID that was free before the registration must now be reported as taken, which shows that
    // the check asks for the present state.
    click(signup, QStringLiteral("Button1"));
    EXPECT_EQ(recorded.texts(), QStringList{kSignupIdTaken});

    // The new administrator logs in without any further set-up, so the sign-up must have made the
    // account, its rights and the church information that the next lines read.
    loginThroughDialog(QStringLiteral("hope2024"));
    ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted);
    EXPECT_EQ(glbChurchCode, QStringLiteral("hope2024_7719"));
    EXPECT_TRUE(glbUserInfo.bSystem);
    EXPECT_TRUE(glbUserInfo.bPersonC);
    EXPECT_EQ(form->GetChurchInfo(5), QStringLiteral("시애틀소망교회"));
}

TEST_F(AdministrationTest, SignupFormIsWhiteUnderItsGroupsToo)
{
    TFrmCreateAccount *signup = openSignup();
    ASSERT_NE(signup, nullptr);
    // The test looks at the painted picture, since the background a group really shows can differ
    // from what its properties say.
    const QImage shot = signup->grab().toImage();
    // Every bare spot of the form and of its groups, a few pixels in from the groups' frames and
    // below their titles.
    const QList<QGroupBox *> groups = signup->findChildren<QGroupBox *>();
    // The spots are sorted by these groups, so a group added to the form has to be taken into
    // account here first.
    ASSERT_EQ(groups.size(), 3);
    int bare = 0;
    for (int y = 4; y < shot.height() - 4; y += 6) {
        for (int x = 4; x < shot.width() - 4; x += 6) {
            const QPoint spot(x, y);
            // childAt gives null on the bare form and the group itself on a bare spot inside a
            // group. Any other widget is a label, box or button that paints its own colours.
            QWidget *under = signup->childAt(spot);
            // True in a band along each frame: 6 pixels outside it, and inside it 6 pixels at the
            // left, right and bottom but 30 at the top, where the title stands.
            const bool nearFrame = std::any_of(groups.cbegin(), groups.cend(), [&](QGroupBox *group) {
                return group->geometry().adjusted(-6, -6, 6, 6).contains(spot) &&
                       !group->geometry().adjusted(6, 30, -6, -6).contains(spot);
            });
            if (nearFrame || (under && !groups.contains(under)))
                continue;
            ++bare;
            ASSERT_EQ(shot.pixelColor(spot), QColor(Qt::white)) << x << "," << y;
        }
    }
    // Without a lower limit the test would pass if each spot had been skipped. At one spot per 6
    // by 6 pixels, 1000 spots stand for about 36,000 pixels of bare form.
    EXPECT_GT(bare, 1000);
}

TEST_F(AdministrationTest, SignupRefusalsComeBeforeAnythingIsCreated)
{
    struct Case {
        const char *what;
        SignupTyping typing;
        QString message;
    };
    // Both IDs are sent through the register button without pressing the ID check first, so the
    // registration has to catch them by itself. The second one contains an underscore.
    const std::vector<Case> cases = {
        {"ID of another church", newChurch(QStringLiteral("demo1"), QStringLiteral("1111")), kSignupAccountTaken},
        {"ID the service would refuse", newChurch(QStringLiteral("new_admin"), QStringLiteral("1111")),
         kSignupIdLettersDigits},
    };
    TFrmCreateAccount *signup = openSignup();
    ASSERT_NE(signup, nullptr);
    for (const Case &c : cases) {
        // The same form is used for each case; clearing the record keeps the previous message out
        // of the comparison.
        recorded.clear();
        typeSignup(signup, c.typing);
        click(signup, QStringLiteral("RegistBtn"));
        EXPECT_EQ(recorded.texts(), QStringList{c.message}) << c.what;
    }
    // A church code already in use: checkcrypt answers first.
    adminExec(QStringLiteral("INSERT INTO Church (churchcode, admin_id, church_name, status) VALUES "
                             "('taken9_2468', 'taken9', '다른교회', 'active')"));
    recorded.clear();
    // The ID and code together give taken9_2468, the church code inserted above.
    typeSignup(signup, newChurch(QStringLiteral("taken9"), QStringLiteral("2468")));
    click(signup, QStringLiteral("RegistBtn"));
    EXPECT_EQ(recorded.texts(), QStringList{kSignupCodeTaken});
    // No account row may exist for the refused IDs. The demo church is left out of the count
    // because demo1 is a genuine account there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeFValue IN ('demo1', 'new_admin', 'taken9')"
                                   " AND churchcode <> 'demo_7351'"))
                  .toInt(),
              0);
}

TEST_F(AdministrationTest, ASignupTheServiceRefusesIsNeverReportedAsDone)
{
    // Sign-ups from this address are used up for the day: the service answers with a refusal.
    for (int i = 0; i < 3; ++i)
        fixture->get(QStringLiteral("signPCFull.php"), QStringLiteral("userid=x"));
    TFrmCreateAccount *signup = openSignup();
    ASSERT_NE(signup, nullptr);
    typeSignup(signup, newChurch(QStringLiteral("late2024"), QStringLiteral("5150")));
    click(signup, QStringLiteral("RegistBtn"));
    // A fatal check, because lastText below needs a recorded message.
    ASSERT_EQ(recorded.texts().size(), 1);
    // Just the beginning is compared, as the service's own answer may follow it.
    EXPECT_TRUE(recorded.lastText().startsWith(kSignupRefused)) << recorded.lastText().toStdString();
    EXPECT_FALSE(recorded.texts().contains(kSignupDone));
    EXPECT_TRUE(signup->isVisible());
    // An invalid value means the query found no row, so the refused sign-up left no account
    // behind.
    EXPECT_FALSE(count(QStringLiteral("SELECT 1 FROM CodeList WHERE CodeFValue = 'late2024'")).isValid());
}

// ---- users and rights ----------------------------------------------------------------------

TEST_F(AdministrationTest, AUserAddedWithThreeRightsLogsInWithExactlyThose)
{
    // This account may manage users, which the SetUser screen requires of whoever works in it.
    signIn(QStringLiteral("test1"));
    TFrmSetUser *users = open<TFrmSetUser>("SetUser");
    ASSERT_NE(users, nullptr);
    in(users, "Edit1")->setText(QStringLiteral("clerk7"));
    in(users, "Edit2")->setText(QStringLiteral("orvela7351"));
    in(users, "Edit3")->setText(QStringLiteral("사무간사"));
    // Just three rights are ticked, so the test can tell both a missing right and one too many.
    for (const char *right : {"right202", "right222", "right241"})
        in<QCheckBox>(users, right)->setChecked(true);
    click(users, QStringLiteral("dxButton3"));
    // A successful addition is silent; any text here is a refusal or a warning, and it is printed
    // with the failure.
    EXPECT_TRUE(recorded.texts().isEmpty()) << recorded.texts().join('|').toStdString();

    // A right is granted when its row has CodeLevel 1. The query joins the granted numbers in
    // order into one text that can be compared at once.
    const QString rights = QStringLiteral("SELECT GROUP_CONCAT(CodeID ORDER BY CodeID) FROM CodeList WHERE "
                                          "churchcode = 'test_0001' AND CodeSValue = 'clerk7' AND CodeLevel = 1");
    EXPECT_EQ(count(rights).toString(), QStringLiteral("202,222,241"));
    // Right rows carry the user's ID in CodeSValue, and 19 of them exist although three rights are
    // granted: the others are stored as not granted. The account row is not counted, since its
    // CodeSValue holds the password hash.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeSValue = 'clerk7'")).toInt(), 19);
    EXPECT_TRUE(count(QStringLiteral("SELECT CodeSValue FROM CodeList WHERE CodeID = 0 AND CodeFValue = 'clerk7'"))
                    .toString()
                    .startsWith(QStringLiteral("$argon2id$")));

    // Change: the password box left empty keeps the password; the rights are stored once each.
    const int row = rowOf(users->findChild<QTableWidget *>(QStringLiteral("DBAGUserList")), QStringLiteral("clerk7"));
    ASSERT_GE(row, 0);
    users->showUserAtRow(row);
    EXPECT_TRUE(in(users, "Edit2")->text().isEmpty()) << "a stored password is never shown";
    EXPECT_TRUE(in<QCheckBox>(users, "right222")->isChecked());
    // One right is taken away and another given, so the change has to write in both directions:
    // 202, 222, 241 become 202, 203, 222.
    in<QCheckBox>(users, "right241")->setChecked(false);
    in<QCheckBox>(users, "right203")->setChecked(true);
    click(users, QStringLiteral("dxButton4"));
    EXPECT_EQ(recorded.texts(), QStringList{kSetUserChanged});
    EXPECT_EQ(count(rights).toString(), QStringLiteral("202,203,222"));
    // Still 19, so the change updated the existing right rows and did not add a second set.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeSValue = 'clerk7'")).toInt(), 19);

    // Logging in again proves two things: the password survived the empty box, and the stored
    // rights reach the flags of the program.
    signIn(QStringLiteral("clerk7"));
    TUserInfo expected;
    // These three flags belong to rights 202, 203 and 222, the ones left after the change.
    expected.bPersonR = expected.bPersonU = expected.bAttendR = true;
    // Going through the whole table also catches a flag that is set without its right having been
    // given.
    for (const RightFlag &right : kRightFlags)
        EXPECT_EQ(glbUserInfo.*right.flag, expected.*right.flag) << right.number;
}

TEST_F(AdministrationTest, RightsTheServiceDidNotStoreAreNamedAndNeverReportedAsDone)
{
    signIn(QStringLiteral("test1"));
    TFrmSetUser *users = open<TFrmSetUser>("SetUser");
    ASSERT_NE(users, nullptr);
    const QString rights = QStringLiteral("SELECT GROUP_CONCAT(CodeID ORDER BY CodeID) FROM CodeList WHERE "
                                          "churchcode = 'test_0001' AND CodeSValue = 'clerk9' AND CodeLevel = 1");
    // Counts right rows whether granted or not, so it shows how many were stored at all.
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeSValue = 'clerk9' AND CodeID > 200");

    // Add: the account is made, two right rows are refused and named.
    refuseCodeListWrites(QStringLiteral("refuse_rights_add"), QStringLiteral("INSERT"),
                         QStringLiteral("NEW.CodeSValue = 'clerk9' AND NEW.CodeID IN (203, 241)"));
    in(users, "Edit1")->setText(QStringLiteral("clerk9"));
    in(users, "Edit2")->setText(QStringLiteral("orvela7351"));
    for (const char *right : {"right202", "right203", "right241"})
        in<QCheckBox>(users, right)->setChecked(true);
    click(users, QStringLiteral("dxButton3"));
    // The message lists the refused rights by caption, 203 and then 241. Right 202 was stored and
    // is not mentioned.
    EXPECT_EQ(recorded.texts(), QStringList{rightsNotStoredMessage(
                                    kSetUserAddedWithoutRights,
                                    {QStringLiteral("성도정보 수정"), QStringLiteral("문자메시지 발송 가능")})});
    EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Warning);
    // Of the 19 right rows, the two refused ones are absent, which leaves 17. The refusals did not
    // stop the remaining rows from being written.
    EXPECT_EQ(count(rows).toInt(), 17);
    // The refusal of inserts has to end here, because the change below must be able to add the two
    // missing rows.
    liftRefusals();

    // Change: the missing rows are inserted now, but an update refused on the way is named instead
    // of the completion message.
    refuseCodeListWrites(QStringLiteral("refuse_rights_change"), QStringLiteral("UPDATE"),
                         QStringLiteral("NEW.CodeSValue = 'clerk9' AND NEW.CodeID = 222"));
    const int row = rowOf(users->findChild<QTableWidget *>(QStringLiteral("DBAGUserList")), QStringLiteral("clerk9"));
    ASSERT_GE(row, 0);
    // Each run starts from the stored user and unticks everything, so the rights sent are exactly
    // the ones listed in the call.
    const auto change = [&](std::initializer_list<const char *> ticked) {
        recorded.clear();
        users->showUserAtRow(row);
        users->setAllRights(false);
        for (const char *right : ticked)
            in<QCheckBox>(users, right)->setChecked(true);
        click(users, QStringLiteral("dxButton4"));
    };
    // Right 222 already has a row with level 0. Granting it is an update, which the trigger
    // refuses, while 203 and 241 are inserts and go through.
    change({"right202", "right203", "right222", "right241"});
    EXPECT_EQ(recorded.texts(),
              QStringList{rightsNotStoredMessage(kSetUserChangedWithoutRights, {QStringLiteral("출석정보 조회")})});
    EXPECT_FALSE(recorded.texts().contains(kSetUserChanged));
    // 222 is missing from the granted rights, in agreement with the message.
    EXPECT_EQ(count(rights).toString(), QStringLiteral("202,203,241"));
    // Back to 19: the two rows missing after the addition have been made up.
    EXPECT_EQ(count(rows).toInt(), 19);
    liftRefusals();

    // The same change again, now without a refusal, completes the rights and earns the completion
    // message.
    change({"right202", "right203", "right222", "right241"});
    EXPECT_EQ(recorded.texts(), QStringList{kSetUserChanged});
    EXPECT_EQ(count(rights).toString(), QStringLiteral("202,203,222,241"));
}

TEST_F(AdministrationTest, UsersEditorRefusals)
{
    // Added before the sign-in, so the user is already in the list when the screen opens.
    addAccount(QStringLiteral("test_0001"), QStringLiteral("spare5"));
    signIn(QStringLiteral("test1"));
    TFrmSetUser *users = open<TFrmSetUser>("SetUser");
    ASSERT_NE(users, nullptr);
    struct Case {
        const char *what;
        QString userId;
        QString password;
        QString message;
    };
    // The first three are stopped by the entries themselves; in the last one the ID and password
    // are well formed, but the ID exists in another church.
    const std::vector<Case> adds = {
        {"no digit", QStringLiteral("clerk"), QStringLiteral("pw1234"), kSetUserBadId},
        {"listed already", QStringLiteral("test1"), QStringLiteral("pw1234"), kSetUserBadId},
        {"no password", QStringLiteral("clerk8"), QString(), kSetUserIncomplete},
        {"taken by another church", QStringLiteral("demo1"), QStringLiteral("pw1234"), kSetUserIdTaken},
    };
    for (const Case &c : adds) {
        recorded.clear();
        // Clears what the previous case left in the boxes, so that each case fails for its own
        // reason.
        users->clearForNewUser();
        in(users, "Edit1")->setText(c.userId);
        in(users, "Edit2")->setText(c.password);
        // With all rights ticked, a refused addition that went on to write rights would leave rows
        // for the count below to find.
        users->setAllRights(true);
        click(users, QStringLiteral("dxButton3"));
        EXPECT_EQ(recorded.texts(), QStringList{c.message}) << c.what;
    }
    // The account the service refused got no right rows either.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'test_0001' AND CodeID > 200 "
                                   "AND CodeSValue IN ('demo1', 'clerk', 'clerk8')"))
                  .toInt(),
              0);

    auto *grid = users->findChild<QTableWidget *>(QStringLiteral("DBAGUserList"));
    recorded.clear();
    users->clearForNewUser();
    // An ID typed by hand is not a chosen user, even though it exists in the list. Change and
    // delete both ask for a row first.
    in(users, "Edit1")->setText(QStringLiteral("spare5"));
    click(users, QStringLiteral("dxButton4"));
    click(users, QStringLiteral("dxButton2"));
    EXPECT_EQ(recorded.texts(), (QStringList{kSetUserNoneChosen, kSetUserNoneChosen}));

    // The signed-in administrator keeps his account and his right to manage users.
    recorded.clear();
    users->showUserAtRow(rowOf(grid, QStringLiteral("test1")));
    // Taking right 243 from oneself would lock the administrator out of this screen, so the change
    // is refused; so is deleting oneself.
    in<QCheckBox>(users, "right243")->setChecked(false);
    click(users, QStringLiteral("dxButton4"));
    click(users, QStringLiteral("dxButton2"));
    EXPECT_EQ(recorded.texts(), (QStringList{kSetUserKeepOwnSystemRight, kSetUserNotSelf}));
    // The right is still stored as granted: the refusal came before any write.
    EXPECT_EQ(count(QStringLiteral("SELECT CodeLevel FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 243 "
                                   "AND CodeSValue = 'test1'"))
                  .toInt(),
              1);

    // Deleting another user takes his account and his right rows only.
    const int othersRights = count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeID > 200 AND CodeSValue "
                                                  "<> 'spare5'"))
                                 .toInt();
    // Two right rows for the user, and a list entry with CodeID 12 that has the same text in
    // CodeSValue. A delete that matched the text alone would take the entry too.
    adminExec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeSValue, CodeLevel) VALUES "
                             "('test_0001', 201, '0', 'spare5', 1), ('test_0001', 243, '0', 'spare5', 1),"
                             "('test_0001', 12, '16700', 'spare5', 0)"));
    recorded.clear();
    // Prepares the yes for the delete question that the button is about to ask.
    recorded.answerYes();
    users->showUserAtRow(rowOf(grid, QStringLiteral("spare5")));
    click(users, QStringLiteral("dxButton2"));
    EXPECT_EQ(recorded.texts(), (QStringList{kSetUserDeleteQuestion, kSetUserDeleted}));
    // Looks for the account by CodeFValue and for the rights by CodeSValue, the two places where
    // the user's ID is stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeFValue = 'spare5' OR "
                                   "(CodeID > 200 AND CodeSValue = 'spare5')"))
                  .toInt(),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeID = 12 AND CodeSValue = 'spare5'")).toInt(), 1)
        << "a district that happens to carry the name stays";
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeID > 200 AND CodeSValue <> 'spare5'")).toInt(),
        othersRights);
    // The grid was refilled after the delete, so the user is no longer offered.
    EXPECT_EQ(rowOf(grid, QStringLiteral("spare5")), -1);
}

// ---- password change -----------------------------------------------------------------------

TEST_F(AdministrationTest, PasswordChangeWorksAndTheOldPasswordIsRefused)
{
    // A separate account is used because its password is really changed in this test.
    addAccount(QStringLiteral("test_0001"), QStringLiteral("pwclerk3"));
    signIn(QStringLiteral("pwclerk3"));
    TFrmChangePass *change = open<TFrmChangePass>("ChangePass");
    ASSERT_NE(change, nullptr);
    struct Case {
        const char *what;
        QString current, fresh, confirmation, message;
    };
    // The cases cover each check in the dialog. A new password of blanks counts as none, and a
    // differing confirmation gets the same message as a wrong current password.
    const std::vector<Case> refusals = {
        {"no current password", QString(), QStringLiteral("newpass9"), QStringLiteral("newpass9"), kPassNoCurrent},
        {"no new password", QStringLiteral("orvela7351"), QStringLiteral("  "), QStringLiteral("  "), kPassNoNew},
        {"unchanged", QStringLiteral("orvela7351"), QStringLiteral("orvela7351"), QStringLiteral("orvela7351"),
         kPassUnchanged},
        {"wrong current password", QStringLiteral("wrong-one"), QStringLiteral("newpass9"), QStringLiteral("newpass9"),
         kPassWrong},
        {"confirmation differs", QStringLiteral("orvela7351"), QStringLiteral("newpass9"), QStringLiteral("newpass8"),
         kPassWrong},
    };
    for (const Case &c : refusals) {
        recorded.clear();
        in(change, "Edit1")->setText(c.current);
        in(change, "Edit2")->setText(c.fresh);
        in(change, "Edit3")->setText(c.confirmation);
        click(change, QStringLiteral("AdvGlassButton1"));
        EXPECT_EQ(recorded.texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Error) << c.what;
    }
    // An empty answer from login means refusal. A non-empty one here shows that none of the five
    // attempts changed the password.
    EXPECT_NE(fixture->login(QStringLiteral("pwclerk3")), QString());

    recorded.clear();
    in(change, "Edit1")->setText(QStringLiteral("orvela7351"));
    // Typed with a blank on either side. The login further down succeeds without them, so the
    // blanks are cut off before the password is sent.
    in(change, "Edit2")->setText(QStringLiteral(" newpass9 "));
    in(change, "Edit3")->setText(QStringLiteral(" newpass9 "));
    click(change, QStringLiteral("AdvGlassButton1"));
    EXPECT_EQ(recorded.texts(), QStringList{kPassChanged});
    EXPECT_TRUE(in(change, "Edit1")->text().isEmpty());
    EXPECT_FALSE(change->isVisible()) << "done: the dialog closes";
    EXPECT_EQ(fixture->login(QStringLiteral("pwclerk3")), QString()) << "the old password still opens the account";
    EXPECT_NE(fixture->login(QStringLiteral("pwclerk3"), QStringLiteral("newpass9")), QString());

    // The service's own refusal is shown as it came: it keeps the shared demo accounts unchanged.
    signIn(QStringLiteral("kyogu1"));
    // The second sign-in made a new main form, so the dialog must be fetched again; the earlier
    // pointer belongs to the former one.
    change = open<TFrmChangePass>("ChangePass");
    ASSERT_NE(change, nullptr);
    recorded.clear();
    in(change, "Edit1")->setText(QStringLiteral("orvela7351"));
    in(change, "Edit2")->setText(QStringLiteral("third-pw"));
    in(change, "Edit3")->setText(QStringLiteral("third-pw"));
    click(change, QStringLiteral("AdvGlassButton1"));
    // The answer of the service stands on a second line under the general message, unaltered.
    EXPECT_EQ(recorded.texts(), QStringList{kPassFailed + QStringLiteral("\nERROR DENIED")});
    EXPECT_TRUE(change->isVisible()) << "a refused change stays open to try again";
    // The password that worked before still opens the account, so the refusal was real and not
    // just a message.
    EXPECT_NE(fixture->login(QStringLiteral("kyogu1")), QString());

    // 취소 leaves without sending anything.
    recorded.clear();
    in(change, "Edit1")->setText(QStringLiteral("orvela7351"));
    in(change, "Edit2")->setText(QStringLiteral("fourth-pw"));
    in(change, "Edit3")->setText(QStringLiteral("fourth-pw"));
    // The boxes hold a complete entry at this point, so just the choice of button keeps it from
    // being sent.
    click(change, QStringLiteral("cancelButton"));
    EXPECT_FALSE(change->isVisible());
    EXPECT_TRUE(recorded.texts().isEmpty());
    EXPECT_NE(fixture->login(QStringLiteral("kyogu1")), QString());
}

// ---- activity log --------------------------------------------------------------------------

TEST_F(AdministrationTest, LogViewShowsTheNewestWrittenRowsFirst)
{
    // Text dates of two formats, written in an order their texts do not sort in.
    adminExec(QStringLiteral(
        "INSERT INTO Log (churchcode, logdate, loguser, logwork, logdetail, created_at) VALUES "
        "('test_0001', '2099-12-31 23:00:00', 'test1', '정보조회', 'view;older', NOW() + INTERVAL 1 DAY),"
        "('test_0001', '01/02/2100 08:00:00', 'test1', '정보수정', 'view;newest', NOW() + INTERVAL 2 DAY),"
        "('demo_7351', '2101-01-01 00:00:00', 'demo1', '로그인', 'view;other church', NOW() + INTERVAL 3 DAY)"));
    signIn(QStringLiteral("test1"));
    TfrmLogView *log = open<TfrmLogView>("LogView");
    ASSERT_NE(log, nullptr);
    auto *grid = log->findChild<QTableWidget *>(QStringLiteral("DBAdvStringGrid1"));
    // A fatal check, since the rows below are read without testing that their cells exist.
    ASSERT_GE(grid->rowCount(), 3);
    // Sorted by date text in descending order, the row beginning with 2099 would stand before the
    // one beginning with 01. It stands second, so the order follows the time of writing.
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("view;newest"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("01/02/2100 08:00:00"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("view;older"));
    // That row is the newest of the three inserted, yet it belongs to another church and must not
    // appear.
    EXPECT_EQ(rowOf(grid, QStringLiteral("view;other church"), 3), -1);
    // The log is shorter than one page, so the grid shows the whole of it and there is nothing
    // more to fetch.
    EXPECT_EQ(grid->rowCount(),
              count(QStringLiteral("SELECT COUNT(*) FROM Log WHERE churchcode = 'test_0001'")).toInt());
    EXPECT_FALSE(log->findChild<QPushButton *>(QStringLiteral("moreButton"))->isEnabled());
}

TEST_F(AdministrationTest, LogViewOfYearsOfLogOpensWithOnePage)
{
    // seq_1_to_1200 is a sequence table of MariaDB that yields the numbers 1 to 1200. One
    // statement thus writes 1200 rows, each a minute older than the one before, which is more than
    // two pages of 500.
    adminExec(QStringLiteral("INSERT INTO Log (churchcode, logdate, loguser, logwork, logdetail, created_at) "
                             "SELECT 'test_0001', '2001-01-01 00:00:00', 'test1', '정보조회', CONCAT('bulk;', seq), "
                             "NOW() - INTERVAL seq MINUTE FROM seq_1_to_1200"));
    signIn(QStringLiteral("test1"));
    TfrmLogView *log = open<TfrmLogView>("LogView");
    ASSERT_NE(log, nullptr);
    auto *grid = log->findChild<QTableWidget *>(QStringLiteral("DBAdvStringGrid1"));
    EXPECT_EQ(grid->rowCount(), TfrmLogView::kPageRows);
    // The press is effective just because the button is enabled, which is the case when a full
    // page came back.
    click(log, QStringLiteral("moreButton"));
    // 1000 rows, the first page included: the rows already shown stay and the older ones follow
    // below.
    EXPECT_EQ(grid->rowCount(), 2 * TfrmLogView::kPageRows);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("test1"));
}

// ---- church settings -----------------------------------------------------------------------

TEST_F(AdministrationTest, SettingsListsRefuseEmptyEntriesAndActOnAChosenRowOnly)
{
    signIn(QStringLiteral("test1"));
    TSetEnvironment *settings = open<TSetEnvironment>("SetEnvironment");
    ASSERT_NE(settings, nullptr);
    // Gives direct access to the page's grid and buttons, as the screen itself uses them.
    TSetEnvironment::ListPage *districts = settings->listPage(12);
    ASSERT_NE(districts, nullptr);
    EXPECT_FALSE(districts->change->isEnabled());
    EXPECT_FALSE(districts->remove->isEnabled());
    // Taken before the addition, so the count after the delete can prove that exactly the added
    // entry has gone.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'test_0001' AND "
                                            "CodeID = 12"))
                           .toInt();

    // Both boxes are still empty, so this press must end in the warning and write nothing.
    click(settings, QStringLiteral("listAdd12"));
    EXPECT_EQ(recorded.texts(), QStringList{kSettingsEmptyEntry});
    in(settings, "Edit11")->setText(QStringLiteral("3교구"));
    in(settings, "Edit17")->setText(QStringLiteral("한장로"));
    click(settings, QStringLiteral("listAdd12"));
    // Reads parent and leader as one text: the parent 16700 was set by the page and not typed, the
    // leader came from the second box.
    EXPECT_EQ(count(QStringLiteral("SELECT CONCAT(CodeParent, '|', CodeFValue) FROM CodeList WHERE churchcode = "
                                   "'test_0001' AND CodeID = 12 AND CodeSValue = '3교구'"))
                  .toString(),
              QStringLiteral("16700|한장로"));
    const int row = rowOf(districts->grid, QStringLiteral("3교구"));
    ASSERT_GE(row, 0) << "the grid shows the reloaded list";
    // The list the rest of the program reads must have been reloaded too, not just the grid of
    // this page.
    EXPECT_TRUE(std::any_of(glbCodeList.cbegin(), glbCodeList.cend(), [](const TCodeMng &e) {
        return e.CodeID == 12 && e.CodeSValue == QStringLiteral("3교구");
    }));

    choose(districts->grid, row);
    EXPECT_TRUE(districts->change->isEnabled());
    // The addition had emptied this box, so the name in it now came from the clicked row.
    EXPECT_EQ(in(settings, "Edit17")->text(), QStringLiteral("한장로"));
    recorded.clear();
    // Prepares a no, which must lead to the cancel message and leave the row chosen for the next
    // step.
    recorded.answerNo();
    in(settings, "Edit11")->setText(QStringLiteral("삼교구"));
    click(settings, QStringLiteral("listChange12"));
    EXPECT_EQ(recorded.texts(), (QStringList{kSettingsChangeQuestion, kSettingsChangeCancelled}));
    EXPECT_EQ(recorded.calls().last().title, QStringLiteral("수정 취소"));
    in(settings, "Edit11")->clear();
    recorded.clear();
    // With an empty box the warning stands alone: the question is not reached.
    click(settings, QStringLiteral("listChange12"));
    EXPECT_EQ(recorded.texts(), QStringList{kSettingsEmptyEntry});

    recorded.clear();
    recorded.answerYes();
    click(settings, QStringLiteral("listDelete12"));
    // A completed delete says nothing beyond its question.
    EXPECT_EQ(recorded.texts(), QStringList{kSettingsDeleteQuestion});
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 12")).toInt(),
        before);
    EXPECT_FALSE(districts->remove->isEnabled()) << "after the refill no row is chosen";
}

TEST_F(AdministrationTest, SettingsTabsShowEveryCaptionLevelAndWhole)
{
    signIn(QStringLiteral("test1"));
    TSetEnvironment *settings = open<TSetEnvironment>("SetEnvironment");
    ASSERT_NE(settings, nullptr);
    QTabBar *bar = settings->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->tabBar();
    int shown = 0;
    for (int i = 0; i < bar->count(); ++i) {
        // A hidden page keeps its index in the tab bar, so it has to be passed over and not
        // counted.
        if (!bar->isTabVisible(i))
            continue;
        ++shown;
        const QRect tab = bar->tabRect(i);
        const QString caption = bar->tabText(i);
        // A tab with its caption turned sideways would be taller than wide.
        EXPECT_GT(tab.width(), tab.height()) << caption.toStdString() << " is written across";
        // The 10 pixels are room beyond the bare text; a narrower tab would cut the caption short.
        EXPECT_GT(tab.width(), bar->fontMetrics().horizontalAdvance(caption) + 10) << caption.toStdString();
        EXPECT_TRUE(bar->rect().contains(tab)) << caption.toStdString() << " lies within the bar, none scrolled away";
    }
    EXPECT_EQ(shown, 10) << "all pages but the offering types";
    // The bar's rectangle is moved into the dialog's coordinates first, so a bar reaching past the
    // dialog's edge is noticed.
    EXPECT_TRUE(settings->rect().contains(QRect(bar->mapTo(settings, QPoint(0, 0)), bar->size())));
}

TEST_F(AdministrationTest, SavedChurchInformationReachesTheOpenScreensAndASecondSaveChangesTheSameRow)
{
    // With no stored rows for these two codes, the first save has to insert and the second has to
    // update.
    adminExec(QStringLiteral("DELETE FROM CodeList WHERE churchcode = 'test_0001' AND CodeID IN (7, 115)"));
    // A course whose period is written month first, for the pickers further down. It is in place
    // before the sign-in, so it belongs to the list loaded then.
    adminExec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel,"
                             " CodeCharged, CodeUserName) VALUES ('test_0001', 26, '0', '03/01/2024~03/31/2024',"
                             " '제자훈련', 0, '본당', '')"));
    signIn(QStringLiteral("test1"));
    TSetEnvironment *settings = open<TSetEnvironment>("SetEnvironment");
    ASSERT_NE(settings, nullptr);
    auto *tabs = settings->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // The starting caption, checked so that the change of the word below is seen to have an
    // effect.
    EXPECT_EQ(tabs->tabText(6), QStringLiteral("구역설정"));
    EXPECT_FALSE(tabs->isTabVisible(10));

    // Two rounds with different addresses: the first creates the row, the second must find and
    // change it.
    for (const char *address : {"1 Main St", "2 Pine St"}) {
        recorded.clear();
        in(settings, "Edit4")->setText(QLatin1String(address));
        in(settings, "Edit19")->setText(QStringLiteral("속회"));
        click(settings, QStringLiteral("btnSaveInfo"));
        EXPECT_EQ(recorded.texts(), QStringList{kSettingsSaved});
    }
    // Had the second save inserted again, both addresses would appear here, joined by a comma.
    EXPECT_EQ(count(QStringLiteral("SELECT GROUP_CONCAT(CodeSValue) FROM CodeList WHERE churchcode = 'test_0001' AND "
                                   "CodeID = 7"))
                  .toString(),
              QStringLiteral("2 Pine St"));
    EXPECT_EQ(form->smallGroupWord, QStringLiteral("속회")) << "the main window took the new word";
    // The caption is made from the word just saved, so it changes in the open window without
    // reopening it. The leader's label below follows the same word.
    EXPECT_EQ(tabs->tabText(6), QStringLiteral("속회설정"));
    EXPECT_EQ(in<QLabel>(settings, "leaderLabel23")->text(), QStringLiteral("속장"));

    // A training period written with slashes is read into the pickers.
    tabs->setCurrentIndex(2);
    auto *training = settings->findChild<QTableWidget *>(QStringLiteral("tvTrainning"));
    // Column 1 holds the course name; column 0 is the period.
    const int row = rowOf(training, QStringLiteral("제자훈련"), 1);
    ASSERT_GE(row, 0);
    // The page has just been filled and no row is chosen yet.
    EXPECT_FALSE(settings->findChild<QPushButton *>(QStringLiteral("btnTrainingDelete"))->isEnabled());
    choose(training, row);
    // From "03/01/2024~03/31/2024" the first ten characters give 1 March, and the ten after the
    // '~' give 31 March.
    EXPECT_EQ(in<QDateEdit>(settings, "dtTrainingStart")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(in<QDateEdit>(settings, "dtTrainingEnd")->date(), QDate(2024, 3, 31));

    // Closing keeps the options of this computer.
    in<QCheckBox>(settings, "CheckBox2")->setChecked(false);
    click(settings, QStringLiteral("AdvToolButton2"));
    // The box that was unticked is written as FALSE, while the untouched option below stays TRUE,
    // so each option is stored from its own box.
    EXPECT_EQ(ReadIniValue(QStringLiteral("Person"), QStringLiteral("ApplyPerNumber"), {}), QStringLiteral("FALSE"));
    EXPECT_EQ(ReadIniValue(QStringLiteral("Person"), QStringLiteral("ApplyFamily"), {}), QStringLiteral("TRUE"));
}

TEST_F(AdministrationTest, ChurchInformationTheServiceDidNotStoreIsNamedAndNotTakenOver)
{
    // The name, telephone and message account start without rows. The next statement puts back a
    // telephone row, so that saving it is an update while the account is an insert; the two
    // refusals below are each tied to one of these events.
    adminExec(QStringLiteral("DELETE FROM CodeList WHERE churchcode = 'test_0001' AND CodeID IN (5, 6, 21)"));
    adminExec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeSValue, CodeLevel) VALUES "
                             "('test_0001', 6, '0', '555-0100', 0)"));
    signIn(QStringLiteral("test1"));
    TSetEnvironment *settings = open<TSetEnvironment>("SetEnvironment");
    ASSERT_NE(settings, nullptr);
    // A change of the stored telephone and the first message account are refused; the name goes.
    refuseCodeListWrites(QStringLiteral("refuse_phone"), QStringLiteral("UPDATE"), QStringLiteral("NEW.CodeID = 6"));
    refuseCodeListWrites(QStringLiteral("refuse_account"), QStringLiteral("INSERT"), QStringLiteral("NEW.CodeID = 21"));
    in(settings, "Edit1")->setText(QStringLiteral("새소망교회"));
    in(settings, "Edit3")->setText(QStringLiteral("555-0199"));
    in(settings, "EditUser")->setText(QStringLiteral("smsoffice"));
    click(settings, QStringLiteral("btnSaveInfo"));
    // Both failures are named in a single message, and the name, which was stored, is not among
    // them.
    EXPECT_EQ(recorded.texts(),
              QStringList{settingsNotSavedMessage({QStringLiteral("전화번호"), QStringLiteral("문자 계정 사용자")})});
    EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Warning);
    // GROUP_CONCAT would show two rows of one code as a joined text, so comparing it with a single
    // value also rules out duplicates.
    const QString item = QStringLiteral("SELECT GROUP_CONCAT(CodeSValue) FROM CodeList WHERE churchcode = 'test_0001' "
                                        "AND CodeID = ?");
    EXPECT_EQ(count(item, {5}).toString(), QStringLiteral("새소망교회"));
    EXPECT_EQ(count(item, {6}).toString(), QStringLiteral("555-0100"));
    // GROUP_CONCAT over no rows still returns one row, holding NULL, so the test here is for null
    // and not for a missing row.
    EXPECT_TRUE(count(item, {21}).isNull());
    // The main form takes over what the service stored, item by item: the new name is in use
    // although other items were refused. The next lines check that the refused ones are not.
    EXPECT_EQ(form->glbChurchName, QStringLiteral("새소망교회"));
    EXPECT_NE(form->smsAccountUser, QStringLiteral("smsoffice")) << "the message form keeps the stored account";
    EXPECT_EQ(form->GetChurchInfo(6), QStringLiteral("555-0100"));

    liftRefusals();
    recorded.clear();
    // Nothing is typed again: the boxes still hold the refused values, so a second press is enough
    // once the service accepts them.
    click(settings, QStringLiteral("btnSaveInfo"));
    EXPECT_EQ(recorded.texts(), QStringList{kSettingsSaved});
    EXPECT_EQ(count(item, {6}).toString(), QStringLiteral("555-0199"));
    EXPECT_EQ(form->smsAccountUser, QStringLiteral("smsoffice"));
}

// A window restored from the task bar is shown again by the window system: what was typed stays.
TEST_F(AdministrationTest, ARestoredAdministrationScreenKeepsWhatWasTyped)
{
    signIn(QStringLiteral("test1"));
    // Each pair is a menu command and a box on its screen that can hold typed text.
    const std::pair<const char *, const char *> screens[] = {
        {"SetUser", "Edit3"}, {"ChangePass", "Edit1"}, {"SetEnvironment", "Edit3"}};
    for (const auto &[command, box] : screens) {
        SCOPED_TRACE(command);
        form->runMenuItem(QLatin1String(command));
        QDialog *screen = nullptr;
        // The screens have different types, so the one just opened is recognised as the visible
        // dialog that is not the login dialog.
        for (QDialog *dialog : form->findChildren<QDialog *>())
            if (dialog->isVisible() && dialog != FrmMainLoginDlg)
                screen = dialog;
        ASSERT_NE(screen, nullptr);
        in(screen, box)->setText(QStringLiteral("입력중"));
        QShowEvent restored;
        // Marks the event as coming from the window system. Without the mark it would look like a
        // fresh opening, in which case a screen may load its boxes anew.
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Delivered as the window system delivers it (sendEvent would clear the flag).
        QCoreApplication::instance()->notify(screen, &restored);
        EXPECT_EQ(in(screen, box)->text(), QStringLiteral("입력중"));
        screen->close();
        // Carries out deletions the closed screen may have put off, so that it is not found among
        // the dialogs in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AdministrationTest, NoAdministrationCommandSaysNotReady)
{
    signIn(QStringLiteral("test1"));
    // The commands below are run by name, so this line separately checks that the menu entry can
    // be used by the signed-in administrator.
    EXPECT_TRUE(form->findChild<QAction *>(QStringLiteral("SetUser"))->isEnabled()) << "reachable after login";
    for (const char *command : {"SetEnvironment", "SetUser", "ChangePass", "LogView"}) {
        recorded.clear();
        form->runMenuItem(QLatin1String(command));
        EXPECT_FALSE(recorded.texts().contains(QStringLiteral("준비 중"))) << command;
        // Each screen is closed before the next command, so the screens are tried one at a time;
        // the login dialog is left alone.
        for (QDialog *screen : form->findChildren<QDialog *>())
            if (screen->isVisible() && screen != FrmMainLoginDlg)
                screen->close();
    }
}

} // namespace
} // namespace orvela::membership::testing
