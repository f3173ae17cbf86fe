// The finance login, its log rows and settings keys, and the read-only rights guard.
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "IniSettings.h"
#include "MachineSettings.h"
#include "TPasswordDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace orvela::finance::testing
{
namespace
{

class FinanceLoginTest : public FinanceTestBase
{
protected:
    // Flattens the rows to user|detail|church, one per line in RECID order, so that a single
    // comparison covers their number, order and content. No rows give an empty string.
    QString loginRows(const QString &work)
    {
        QStringList details;
        for (const QVariantList &row :
             adminRows(QStringLiteral("SELECT loguser, logdetail, churchcode FROM Log WHERE logwork = ?"
                                      " ORDER BY RECID"),
                       {work}))
            details.append(row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|') +
                           row[2].toString());
        return details.join(QLatin1Char('\n'));
    }

    // Unlike signedInWindow this expects no particular outcome and keeps using the same dialog, so
    // refused attempts can add up over several calls.
    void press(TPasswordDlg &login, const QString &user, const QString &password)
    {
        login.findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(user);
        login.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(password);
        login.OKBtnClick();
    }
};

TEST_F(FinanceLoginTest, Fin1SignsInWritesLoginRowAndRemembersNothingButTheId)
{
    // Sign-ins of other tests leave their rows behind. They are cleared so that the checks below
    // see only this session's login and logout.
    adminExec(QStringLiteral("DELETE FROM Log WHERE logwork IN ('재정로그인', '재정로그아웃')"));
    signedInWindow(QStringLiteral("fin1"));
    EXPECT_EQ(glbFinChurchCode, "demo_7351");
    EXPECT_EQ(glbFinUserID, "fin1");
    EXPECT_EQ(glbFinUserLevel, 1);

    const QString rows = loginRows(QStringLiteral("재정로그인"));
    // The last part of the detail differs between machines, so only its form is checked: six pairs
    // of hex digits, as in 0A-1B-2C-3D-4E-5F. The pattern is anchored at both ends, so a second
    // login row would fail it too.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^fin1\\|fin1;로그인;[0-9A-F]{2}(-[0-9A-F]{2}){5}\\|demo_7351$"))
                    .match(rows)
                    .hasMatch())
        << rows.toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("orvela7351")));
    // The remember box was left clear, which is stored as 0, yet the ID itself is written all the
    // same.
    EXPECT_EQ(ReadIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("ISSave"), QStringLiteral("?")), "0");
    EXPECT_EQ(ReadIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("USERID"), QStringLiteral("?")), "fin1");
    // The first start creates every display key with its default; the demo church is in the US,
    // so its dollar box is ticked, which writes its key as a click does.
    EXPECT_EQ(ReadIniValue(QStringLiteral("SetLocale"), QStringLiteral("ISUS"), QStringLiteral("?")), "-1");
    EXPECT_EQ(ReadIniValue(QStringLiteral("SetBarcode"), QStringLiteral("ISPERNUM"), QStringLiteral("?")), "0");
    EXPECT_EQ(ReadIniValue(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), QStringLiteral("?")), "TRUE");

    // Closing the window writes the logout row, and the exact comparison also shows that it is
    // written once.
    window->close();
    EXPECT_EQ(loginRows(QStringLiteral("재정로그아웃")), "fin1|fin1;로그아웃|demo_7351");
}

TEST_F(FinanceLoginTest, RefusalsCountAndTheFifthPressEndsTheProgram)
{
    // A password stored as plain text is never compared as text: only its hash would sign in.
    addFinanceAccount(QStringLiteral("plainfin"), QString(), 1, QStringLiteral("plain-secret"));
    // A membership account is not a finance account.
    window = std::make_unique<TCash_Input>(*dm, installation());
    TPasswordDlg &login = window->loginDialog();
    struct Case {
        const char *user;
        const char *password;
        const char *message;
    } cases[] = {
        {"", "orvela7351", "사용자 ID가 입력되지 않았습니다."},
        {"fin1", "", "비밀번호가 입력되지 않았습니다."},
        {"fin1", "wrong", "로그인이 정상적으로 처리되지 않았습니다."},
        {"plainfin", "plain-secret", "로그인이 정상적으로 처리되지 않았습니다."},
    };
    // All four attempts go to one dialog, and those with an empty field count as well. The fifth
    // press then brings the right password and is still refused, so the limit applies before a
    // correct login can succeed.
    for (const Case &c : cases) {
        dialogs.clear();
        press(login, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.user;
        EXPECT_EQ(login.result(), 0);
        // A refused attempt must not leave a half-finished login in the global state.
        EXPECT_TRUE(glbFinChurchCode.isEmpty());
    }
    dialogs.clear();
    press(login, QStringLiteral("fin1"), QStringLiteral("orvela7351"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("인증된 사용자가 아닙니다. 시스템을 종료합니다.")});
    // QDialog::Rejected is 0, the same as the result of a dialog still waiting for input, so it is
    // the message above that sets the fifth press apart from the first four.
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_TRUE(glbFinUserID.isEmpty());
}

TEST_F(FinanceLoginTest, NothingOfTheWindowShowsBeforeTheLogin)
{
    window = std::make_unique<TCash_Input>(*dm, installation());
    TPasswordDlg &login = window->loginDialog();
    // Starts as true so that the test fails if the timer below never runs.
    bool windowShownDuringLogin = true;
    // FormShow does not return until the login dialog has ended, so the login has to be prepared
    // beforehand. The zero timer fires once an event loop runs, which is while the dialog is open.
    QTimer::singleShot(0, &login, [&] {
        windowShownDuringLogin = window->isVisible();
        login.findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(QStringLiteral("fin1"));
        login.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("orvela7351"));
        login.OKBtnClick();
    });
    ASSERT_TRUE(window->FormShow()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_FALSE(windowShownDuringLogin);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(glbFinUserID, "fin1");
}

TEST_F(FinanceLoginTest, BlanksAroundTheIdFindTheAccount)
{
    signedInWindow(QStringLiteral("  fin1 "));
    EXPECT_EQ(glbFinChurchCode, "demo_7351");
    // The blanks are ignored only when the account is looked up; the global keeps the ID exactly
    // as it was typed.
    EXPECT_EQ(glbFinUserID, "  fin1 ");
}

TEST_F(FinanceLoginTest, ReadOnlyUserIsRefusedCommandsThatChangeData)
{
    // Level 4 is the read-only case here, whereas fin1 signs in with level 1 and is not held back.
    addFinanceAccount(QStringLiteral("finread4"), QStringLiteral("read-only-4"), 4);
    TCash_Input &main = signedInWindow(QStringLiteral("finread4"), QStringLiteral("read-only-4"));
    EXPECT_EQ(glbFinUserLevel, 4);
    const QString refused = QString::fromUtf8(kReadOnlyMessage);
    for (const char *handler :
         {"N5Click", "N32Click", "InputGroupClick", "acSettingOutExecute", "acSettingsEnvExecute"}) {
        dialogs.clear();
        main.runCommand(QString::fromLatin1(handler));
        // Exactly one message per command shows that the refusal came first and that no screen
        // added a message of its own.
        EXPECT_EQ(dialogs.texts(), QStringList{refused}) << handler;
    }
    // Lists and reports stay open to him.
    dialogs.clear();
    QString opened;
    // The search screen is modal and blocks runCommand, so the timer must be running before the
    // call. acceptNextModalDialog would not do here, because the dialog's name has to be noted
    // before it closes.
    auto *closer = new QTimer(&main);
    QObject::connect(closer, &QTimer::timeout, closer, [closer, &opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = dialog->objectName();
            dialog->reject();
            closer->deleteLater();
        }
    });
    closer->start(10);
    main.runCommand(QStringLiteral("N8Click"));
    EXPECT_EQ(opened, QStringLiteral("CashSearch"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();

    const int before = adminValue(QStringLiteral("SELECT COUNT(*) FROM CONTRIBUTION")).toInt();
    dialogs.clear();
    // These three are called directly instead of through runCommand, so the methods themselves
    // must refuse and cannot rely on the command check.
    main.saveContribution();
    main.changeContribution();
    main.deleteContribution();
    EXPECT_EQ(dialogs.texts(), (QStringList{refused, refused, refused}));
    // The count shows that nothing was added or deleted; for the change, which would leave the
    // count alone, the three refusals are the evidence.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM CONTRIBUTION")).toInt(), before);
}

// As a user does it: the shown dialog's box ticked with the mouse, the ID typed into the empty box
// (its "아이디" is only a hint), Enter in the password box; the next start offers the ID, ticked.
TEST_F(FinanceLoginTest, TickedRememberBoxSurvivesARestartWhenUsedWithMouseAndKeyboard)
{
    // The two passes stand for two runs of the program: the settings folder stays the same while
    // the window and its login dialog are built anew.
    for (const bool secondStart : {false, true}) {
        window = std::make_unique<TCash_Input>(*dm, installation());
        TPasswordDlg &login = window->loginDialog();
        login.show();
        auto *remember = login.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
        auto *userId = login.findChild<QLineEdit *>(QStringLiteral("UserID"));
        auto *password = login.findChild<QLineEdit *>(QStringLiteral("Password"));
        EXPECT_EQ(userId->placeholderText(), QStringLiteral("아이디"));
        if (secondStart) {
            EXPECT_TRUE(remember->isChecked());
            EXPECT_EQ(userId->text(), QStringLiteral("fin1"));
            break;
        }
        EXPECT_FALSE(remember->isChecked());
        EXPECT_TRUE(userId->text().isEmpty());
        // The click lands near the left edge, on the tick box itself. The middle of a stretched
        // check box can lie beyond its label, where a click has no effect.
        QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(4, remember->height() / 2));
        ASSERT_TRUE(remember->isChecked());
        QTest::keyClicks(userId, "fin1");
        QTest::keyClicks(password, "orvela7351");
        QTest::keyClick(password, Qt::Key_Return);
        ASSERT_EQ(login.result(), QDialog::Accepted) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(ReadIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("ISSave"), {}), QStringLiteral("-1"));
        // The first window is destroyed before the second is built, so the next pass can get the
        // ID and the tick only from what was saved.
        window.reset();
    }
}

} // namespace
} // namespace orvela::finance::testing

namespace orvela::finance::testing
{
namespace
{

// These tests write the machine's own settings, so an environment variable points them to a file
// in the test's temporary folder and the real settings stay untouched.
class RetiredHostTest : public FinanceTestBase
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates the folder that the path below is built from.
        FinanceTestBase::SetUp();
        qputenv("ORVELA_MACHINE_SETTINGS", documents->filePath(QStringLiteral("machine.ini")).toUtf8());
    }
    void TearDown() override
    {
        // Unset before the base runs, so that the variable never names a file in a folder that is
        // already gone.
        qunsetenv("ORVELA_MACHINE_SETTINGS");
        FinanceTestBase::TearDown();
    }
};

TEST_F(RetiredHostTest, MovedServerIsOfferedAndNoCarriesOn)
{
    FinanceInstallation settings = installation();
    settings.retiredDatabaseHost = QStringLiteral("old-db.example");
    const QString question =
        QStringLiteral("현재 계정의 관리 서버가 변경되었습니다.\r\n\r\n변경된 서버는 보다 높은 보안 체계와 속도를 "
                       "제공합니다.\r\n\r\n변경하시겠습니까?");
    struct Case {
        const char *stored;
        bool answer;
        bool asked;
        bool loginShown;
        // A null pointer stands for the installation's own database host, which is known only at
        // run time.
        const char *storedAfter;
    } cases[] = {
        {"other-db.example", false, false, true, "other-db.example"},
        {"old-db.example", false, true, true, "old-db.example"},
        {"old-db.example", true, true, false, nullptr},
    };
    // The question depends on the stored host being the retired one. With other-db.example the
    // start goes straight to the login; with old-db.example, No keeps the host and goes on to the
    // login, while Yes stores the new host and ends the start without one.
    for (const Case &c : cases) {
        MachineSettings().setFinanceServer(QString::fromUtf8(c.stored));
        dialogs.clear();
        // An answer is prepared only for the cases that ask.
        if (c.asked)
            dialogs.answer(c.answer);
        window = std::make_unique<TCash_Input>(*dm, settings);
        // Armed only when a login dialog will appear. Otherwise the timer would go on polling
        // after this case and close some later dialog.
        if (c.loginShown)
            acceptNextModalDialog(false); // the login dialog is closed without a login
        // False in all three cases: either the login was closed unanswered, or the program ends so
        // that it can be started again with the new host.
        EXPECT_FALSE(window->FormShow());
        EXPECT_EQ(dialogs.texts().contains(question), c.asked) << c.stored;
        EXPECT_EQ(window->loginDialog().result(), QDialog::Rejected);
        const QString after = MachineSettings().financeServer().value_or(QString());
        EXPECT_EQ(after, c.storedAfter ? QString::fromUtf8(c.storedAfter) : settings.database.host) << c.stored;
        if (c.asked && c.answer)
            EXPECT_EQ(dialogs.lastText(),
                      "서버 설정이 변경되었습니다. \r\n\r\n자동 종료 후 다시 실행 후 로그인 하시기 바랍니다.");
    }
}

TEST_F(RetiredHostTest, NoDatabaseEndsTheStartBeforeLogin)
{
    FinanceInstallation settings = installation();
    // Both changes are needed: the port leads nowhere, but a socket path left in place could still
    // reach the database.
    settings.database.port = 1;
    settings.database.socket.clear();
    window = std::make_unique<TCash_Input>(*dm, settings);
    EXPECT_FALSE(window->FormShow());
    // A single error and nothing else. No answer is arranged for a login dialog, so the start must
    // end before one opens.
    EXPECT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.calls().value(0).kind, DialogCallKind::Error);
}

} // namespace
// Every command of the main window opens its screen or does its work: none is left "준비 중".
TEST_F(FinanceLoginTest, NoCommandIsLeftNotReady)
{
    TCash_Input &main = signedInWindow(QStringLiteral("fin1"));
    // Modal screens are closed as soon as they are up; modeless ones after the command.
    auto *closer = new QTimer(&main);
    // This timer is not deleted after its first dialog, as the others are, because one command
    // after another may open a modal screen.
    QObject::connect(closer, &QTimer::timeout, closer, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer->start(10);
    // The loop runs over the program's own command table, so a command added there is covered
    // without a change here.
    for (const FinanceCommand &command : financeCommands()) {
        const QString handler = QString::fromLatin1(command.handler);
        if (handler == QLatin1String("N14Click"))
            continue; // ends the program's work
        // The windows open before the command are noted, so that only those it added are closed
        // afterwards and the main window stays for the next command.
        const QWidgetList before = QApplication::topLevelWidgets();
        dialogs.clear();
        main.runCommand(handler);
        for (const QString &text : dialogs.texts())
            EXPECT_FALSE(text.startsWith(QStringLiteral("준비 중"))) << handler.toStdString();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!before.contains(window) && window != &main)
                window->close();
    }
    // Stops the polling while the main window, the timer's parent, is still alive.
    delete closer;
}

} // namespace orvela::finance::testing
