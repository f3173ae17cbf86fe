// The sender's login against the demo church's membership accounts.
#include "IniSettings.h"
#include "MessagingFixture.h"
#include "ProcessRoutines.h"
#include "RecordingDialogs.h"
#include "TPasswordDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace orvela;
using namespace orvela::messaging;
using namespace orvela::messaging::testing;

namespace
{

// Exercises the login dialog from the outside: which ID and password get in, how wrong presses add
// up within one dialog and in the database, what is kept for the next start, and how a forced
// update begins. A typical case opens a data module, builds a dialog on it, fills the boxes and
// presses OK, then reads the result and the texts of the message boxes. Those boxes are caught by
// a RecordingDialogs that a ScopedDialogs puts in place, so both must exist before the press. The
// LoginFailure table and the ini values outlive a dialog, which is how several runs of the program
// are imitated.
class LoginTest : public MessagingTest
{
protected:
    // Finds the boxes by object name, so these names are part of what the dialog must keep.
    // setText replaces the old content, which lets a test call this again on the same dialog for
    // its next attempt.
    void type(TPasswordDlg &dlg, const QString &user, const QString &password)
    {
        dlg.findChild<QLineEdit *>("UserID")->setText(user);
        dlg.findChild<QLineEdit *>("Password")->setText(password);
    }
    // A program folder with the finance program's update program (a script) beside the sender.
    QString programFolder() const { return m_folder.path(); }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. That ends this
    // helper only: the failure is recorded, but the calling test goes on.
    void writeFile(const QString &name, const QByteArray &body, bool executable = false)
    {
        QFile file(QDir(m_folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        // The owner's right to execute is added to the rights the file already has; without it the
        // script could not be started as a program.
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    // The dialog must have been shown first: a child of a hidden window is never visible, so the
    // second ASSERT would stop here.
    static void clickForceUpdate(TPasswordDlg &dlg)
    {
        auto *label = dlg.findChild<QLabel *>("lblForceUpdate");
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible()) << "the forced update must be there to click";
        // A mouse event is sent because a QLabel, unlike a button, has no click() to call.
        QTest::mouseClick(label, Qt::LeftButton);
    }

private:
    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // folder, which is removed with its content at the end.
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(LoginTest, AccountsArePasswordAndRightChecked)
{
    // A wrong password and an unknown ID must give the same text, so the answer does not tell
    // which IDs exist. guest3 has the right password but not the right to send, and gets a text of
    // its own.
    const struct {
        const char *user;
        const char *password;
        bool accepted;
        const char *message; // shown when refused
    } cases[] = {
        {"demo1", "orvela7351", true, ""},
        {"  kyogu1 ", " orvela7351 ", true, ""}, // blanks around both are not part of them
        {"demo1", "wrong", false, "로그인이 정상적으로 처리되지 않았습니다."},
        {"nobody", "orvela7351", false, "로그인이 정상적으로 처리되지 않았습니다."},
        {"guest3", "orvela7351", false, "[문자메시지]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."},
    };
    // One data module serves all rows, but each row gets a new dialog, so the presses of one row
    // do not count towards the five of another.
    auto dm = openDataModule();
    for (const auto &c : cases) {
        RecordingDialogs boxes;
        ScopedDialogs scope(boxes);
        TPasswordDlg dlg(*dm);
        type(dlg, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        dlg.OKBtnClick();
        // Comparing the two truth values checks both directions: a login that should fail and one
        // that should pass.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.user;
        if (c.accepted) {
            // An accepted login must hand over the church and the complete provider account; the
            // empty box list shows that success is silent.
            EXPECT_EQ(dlg.churchCode(), kChurch);
            EXPECT_EQ(dlg.messageAccount().sid, kDemoSid);
            EXPECT_EQ(dlg.messageAccount().token, kDemoToken);
            EXPECT_EQ(dlg.messageAccount().number, kDemoNumber);
            EXPECT_TRUE(boxes.calls().isEmpty());
        } else {
            EXPECT_EQ(boxes.lastText(), QString::fromUtf8(c.message)) << c.user;
        }
    }
}

// The right hangs on the CodeLevel of the user's CodeList row: 0 refuses and 1 admits, with the
// same password. The same dialog answers differently after the second UPDATE, so the right has to
// be read afresh at each call.
TEST_F(LoginTest, RightRowRefusedKeepsTheUserOut)
{
    QSqlQuery q(database().connection());
    ASSERT_TRUE(q.exec(
        "UPDATE CodeList SET CodeLevel = 0 WHERE churchcode = 'demo_7351' AND CodeID = 241 AND CodeSValue = 'kyogu1'"));
    auto dm = openDataModule();
    TPasswordDlg dlg(*dm);
    EXPECT_FALSE(dlg.AuthenticUser("kyogu1", "orvela7351"));
    ASSERT_TRUE(q.exec(
        "UPDATE CodeList SET CodeLevel = 1 WHERE churchcode = 'demo_7351' AND CodeID = 241 AND CodeSValue = 'kyogu1'"));
    EXPECT_TRUE(dlg.AuthenticUser("kyogu1", "orvela7351"));
}

// The press count of the dialog wins over the credentials. Four failures are still one short of
// the lock in the database, so the refusal of the fifth press comes from the dialog's own count.
TEST_F(LoginTest, FifthPressEndsTheProgramEvenWithRightCredentials)
{
    auto dm = openDataModule();
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    TPasswordDlg dlg(*dm);
    type(dlg, "demo1", "wrong");
    for (int press = 1; press <= 4; ++press) {
        dlg.OKBtnClick();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.programEnds()) << press;
    }
    type(dlg, "demo1", "orvela7351");
    dlg.OKBtnClick();
    // programEnds() tells this end apart from an ordinary refusal, which also leaves the dialog
    // not accepted.
    EXPECT_TRUE(dlg.programEnds());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.lastText(), QString("인증된 사용자가 아닙니다. 시스템을 종료합니다."));
    // Although the last credentials were right, no church may be handed over.
    EXPECT_TRUE(dlg.churchCode().isEmpty());
}

// Failed sign-ins count against the ID in the database, over runs of the program, by the web
// service's rule: five within fifteen minutes lock it, whatever spelling found the account.
TEST_F(LoginTest, FailedSignInsLockTheIdAcrossRunsAsTheServiceLoginDoes)
{
    struct Attempt {
        const char *user;
        const char *password;
    };
    const Attempt wrong{"demo1", "wrong"};
    const Attempt right{"demo1", "orvela7351"};
    // Each row plays its earlier attempts, then judges one last press. In the success row four
    // failures, a good login and four more failures make eight within the fifteen minutes, but
    // only the four after the success count, so the last login passes. In the spelling row the
    // five differ in case and blanks, yet all count against demo1.
    const struct {
        const char *what;
        std::vector<Attempt> before; // each one press in a run of its own
        bool ageBefore;              // the failures so far are sixteen minutes old
        Attempt last;
        // Only null or not null matters here; the text expected of a refusal is kLockedIdText.
        const char *refusal; // nullptr: accepted
    } cases[] = {
        {"five wrong lock even the right password", {wrong, wrong, wrong, wrong, wrong}, false, right, "locked"},
        {"four wrong leave it open", {wrong, wrong, wrong, wrong}, false, right, nullptr},
        {"other spellings count against the account",
         {{"DEMO1", "wrong"}, {"Demo1", "wrong"}, {" demo1 ", "x"}, {"dEmO1", "wrong"}, {"DEMO1", "y"}},
         false,
         right,
         "locked"},
        {"an unknown ID locks the same way",
         {{"nobody9", "a"}, {"nobody9", "b"}, {"nobody9", "c"}, {"nobody9", "d"}, {"nobody9", "e"}},
         false,
         {"nobody9", "f"},
         "locked"},
        {"a success clears the count",
         {wrong, wrong, wrong, wrong, right, wrong, wrong, wrong, wrong},
         false,
         right,
         nullptr},
        {"failures older than fifteen minutes count no more",
         {wrong, wrong, wrong, wrong, wrong},
         true,
         right,
         nullptr},
    };
    for (const auto &c : cases) {
        QSqlQuery q(database().connection());
        // Failures of the row before would otherwise still count: the five of the first row would
        // keep demo1 locked in the second.
        ASSERT_TRUE(q.exec("DELETE FROM LoginFailure"));
        // A new data module and dialog for each attempt keep the dialog's own count at one press,
        // so only the table carries the failures on. In a single dialog the fifth press would end
        // the program instead.
        for (const Attempt &a : c.before) {
            RecordingDialogs boxes;
            ScopedDialogs scope(boxes);
            auto dm = openDataModule();
            TPasswordDlg dlg(*dm);
            type(dlg, QString::fromUtf8(a.user), QString::fromUtf8(a.password));
            dlg.OKBtnClick();
        }
        // The rows are aged instead of waiting. Sixteen minutes is just past the limit of fifteen,
        // and the time is reckoned by the database's own clock.
        if (c.ageBefore)
            ASSERT_TRUE(q.exec("UPDATE LoginFailure SET failed_at = NOW(3) - INTERVAL 16 MINUTE"));

        // A new recorder, so that the list checked below holds the boxes of the last press alone.
        RecordingDialogs boxes;
        ScopedDialogs scope(boxes);
        auto dm = openDataModule();
        TPasswordDlg dlg(*dm);
        type(dlg, QString::fromUtf8(c.last.user), QString::fromUtf8(c.last.password));
        dlg.OKBtnClick();
        if (c.refusal) {
            EXPECT_NE(dlg.result(), QDialog::Accepted) << c.what;
            // The whole list is compared: the lock text must be the only box shown.
            EXPECT_EQ(boxes.texts(), QStringList{kLockedIdText}) << c.what;
            EXPECT_TRUE(dlg.churchCode().isEmpty()) << c.what;
        } else {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.what << ": " << boxes.texts().join('|').toStdString();
        }
    }
}

// The failure that reaches the limit is still told as a failed sign-in; the lock shows from the
// next press on, within the same run too.
TEST_F(LoginTest, TheLockShowsFromThePressAfterTheFifthFailure)
{
    auto dm = openDataModule();
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    {
        // Three failures here and two in the next dialog make five for the ID, while neither
        // dialog gets to its own fifth press, which would end the program and hide the lock.
        TPasswordDlg earlier(*dm);
        type(earlier, "demo1", "wrong");
        for (int press = 0; press < 3; ++press)
            earlier.OKBtnClick();
    }
    TPasswordDlg dlg(*dm);
    type(dlg, "demo1", "wrong");
    dlg.OKBtnClick();
    dlg.OKBtnClick();
    // The sixth press in all and the third of this dialog: right credentials, but the ID is locked
    // by now.
    type(dlg, "demo1", "orvela7351");
    dlg.OKBtnClick();
    const QString failed = QStringLiteral("로그인이 정상적으로 처리되지 않았습니다.");
    EXPECT_EQ(boxes.texts(), (QStringList{failed, failed, failed, failed, failed, kLockedIdText}));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(LoginTest, RememberedUserIdIsWrittenOnlyAfterSuccessAndOfferedNextTime)
{
    auto dm = openDataModule();
    {
        // The inner block destroys this dialog before the second one is built, as between two
        // starts of the program.
        TPasswordDlg first(*dm);
        first.FormActivate();
        EXPECT_FALSE(first.findChild<QCheckBox *>("chkSaveID")->isChecked()) << "a first run starts unticked";
        EXPECT_EQ(first.findChild<QLineEdit *>("UserID")->text(), QString());
        EXPECT_EQ(first.findChild<QLineEdit *>("UserID")->placeholderText(), QString("아이디"));
        // Until a login succeeds the entry holds this text and not a tick; the "x" is a value that
        // no expected entry equals, so a missing entry cannot pass.
        EXPECT_EQ(ReadIniValue("SYSTEMLOGIN", "ISSave", "x"), QString(" 아이디 저장"));
        first.findChild<QCheckBox *>("chkSaveID")->setChecked(true);
        type(first, "demo1", "orvela7351");
        first.OKBtnClick();
        ASSERT_EQ(first.result(), QDialog::Accepted);
    }
    // A ticked box is stored as -1, and only the accepted login has written it.
    EXPECT_EQ(ReadIniValue("SYSTEMLOGIN", "ISSave", "x"), QString("-1"));
    EXPECT_EQ(ReadIniValue("SYSTEMLOGIN", "USERID", "x"), QString("demo1"));
    TPasswordDlg second(*dm);
    // Called by hand because the dialog is not shown in this test; it is what brings back the
    // stored tick and ID.
    second.FormActivate();
    EXPECT_TRUE(second.findChild<QCheckBox *>("chkSaveID")->isChecked());
    EXPECT_EQ(second.findChild<QLineEdit *>("UserID")->text(), QString("demo1"));
}

// As a user does it: the dialog shown, the box ticked with the mouse, the ID typed into an empty
// box, Enter in the password box; the next start offers the ID with the box still ticked.
TEST_F(LoginTest, TickedRememberBoxSurvivesARestartWhenUsedWithMouseAndKeyboard)
{
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    auto dm = openDataModule();
    {
        TPasswordDlg first(*dm);
        // Here show() alone has to set up the boxes; FormActivate is not called by the test.
        first.show();
        auto *save = first.findChild<QCheckBox *>("chkSaveID");
        ASSERT_FALSE(save->isChecked());
        // The click is aimed at the box at the left end. The default, the middle of the widget,
        // may lie beyond the caption, where a QCheckBox takes no click.
        QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(4, save->height() / 2));
        ASSERT_TRUE(save->isChecked());
        // keyClicks adds to what is in the box, so this also relies on the ID box being really
        // empty.
        QTest::keyClicks(first.findChild<QLineEdit *>("UserID"), "demo1");
        auto *password = first.findChild<QLineEdit *>("Password");
        QTest::keyClicks(password, "orvela7351");
        // Enter has to work as the OK button; the test does not call OKBtnClick itself.
        QTest::keyClick(password, Qt::Key_Return);
        ASSERT_EQ(first.result(), QDialog::Accepted) << boxes.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(ReadIniValue("SYSTEMLOGIN", "ISSave", "x"), QString("-1"));
    TPasswordDlg second(*dm);
    second.show();
    EXPECT_TRUE(second.findChild<QCheckBox *>("chkSaveID")->isChecked());
    EXPECT_EQ(second.findChild<QLineEdit *>("UserID")->text(), QString("demo1"));
}

// The dialog is neither shown nor activated, so both texts must be in place once it is built.
TEST_F(LoginTest, WindowCarriesTheSendersOwnNameAndAKoreanButton)
{
    auto dm = openDataModule();
    TPasswordDlg dlg(*dm);
    EXPECT_EQ(dlg.windowTitle(), QString("Tamrisk클라우드 문자메시지 발송"));
    EXPECT_EQ(dlg.findChild<QPushButton *>("OKBtn")->text(), QString("확인"));
}

TEST_F(LoginTest, OpensInTheMiddleOfTheScreenWhileTheMainWindowWaitsHidden)
{
    auto dm = openDataModule();
    // Qt places a dialog over its parent by default, and a parent that was never shown has no
    // useful place on the screen.
    QWidget mainWindow; // not shown until the login is through
    TPasswordDlg dlg(*dm, &mainWindow);
    dlg.show();
    // QRectF keeps the half pixel that QRect::center() would drop; the checks then allow one pixel
    // for rounding.
    const QPointF centre = QRectF(dlg.frameGeometry()).center();
    const QPointF screenCentre = QRectF(QGuiApplication::primaryScreen()->availableGeometry()).center();
    EXPECT_NEAR(centre.x(), screenCentre.x(), 1);
    EXPECT_NEAR(centre.y(), screenCentre.y(), 1);
}

TEST_F(LoginTest, ForcedUpdateLabelDropsTheInstalledListAndRunsTheUpdateProgram)
{
    writeFile("UpdateQJV.txt", "tamrisksms,1\n");
    // The script names ran.txt without a folder, so finding it in the program folder also shows
    // that the update program was started with that folder as its working directory.
    writeFile(QLatin1String(kFinanceUpdaterExe), "#!/bin/sh\ntouch ran.txt\n", true);
    auto dm = openDataModule();
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    TPasswordDlg dlg(*dm);
    // Must come before the click, so that the list and the update program are looked for in the
    // test's folder.
    dlg.setProgramFolder(programFolder());
    dlg.show();
    clickForceUpdate(dlg);
    // Checked straight after the click with no waiting, so the click may return only when the
    // update program has finished.
    EXPECT_FALSE(QFile::exists(programFolder() + "/UpdateQJV.txt"));
    EXPECT_TRUE(QFile::exists(programFolder() + "/ran.txt"));
    EXPECT_TRUE(boxes.calls().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(dlg.isVisible()) << "the login stays open for when the update program changed nothing";
}

TEST_F(LoginTest, ForcedUpdateWhileTheUpdateProgramRunsCancelsTheLogin)
{
    const QString updater = programFolder() + "/" + QLatin1String(kFinanceUpdaterExe);
    // A copy of a real program is needed: a script would run as its interpreter and not under the
    // update program's name.
    ASSERT_TRUE(QFile::copy("/bin/sleep", updater));
    QProcess running;
    running.start(updater, {"60"});
    ASSERT_TRUE(running.waitForStarted());
    // Makes sure that the running copy can be found by name and folder; otherwise a cancelled
    // login below would prove nothing.
    ASSERT_NE(GetUpdaterProcessID(QLatin1String(kFinanceUpdaterExe), programFolder()), 0u);
    auto dm = openDataModule();
    TPasswordDlg dlg(*dm);
    dlg.setProgramFolder(programFolder());
    dlg.show();
    clickForceUpdate(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    // The copy would run for a minute, so it is ended before the fixture removes the folder it was
    // started from.
    running.kill();
    running.waitForFinished();
}
