// Finance users, rights and the password change against the demo church.
#include "FinanceSetupScreens.h"
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "PasswordHash.h"
#include "TFrmCash_Out.h"
#include "TFrmChangeCashPass.h"
#include "TFrmSetUser.h"
#include "TPasswordDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QtTest/qtestspontaneevent.h>

namespace orvela::finance::testing
{
namespace
{

// Checks finance accounts from three sides: what a read-only account is refused, how a password is
// changed, and how accounts are added, changed and deleted. An account is a CodeList row with
// CodeID 1, its ID in CodeFValue, the password hash in CodeSValue and the name in CodeUserName;
// level 4 is read-only and level 1 has full rights. Each test signs in for itself, because the
// rights and the ID of the session decide what the screens allow. That session is global state, so
// a later sign-in in the same test replaces it.
class FinanceUsersTest : public FinanceTestBase
{
protected:
    QString storedPassword(const QString &user)
    {
        return adminValue(QStringLiteral("SELECT CodeSValue FROM CodeList WHERE CodeID = 1 AND CodeFValue = ?"), {user})
            .toString();
    }

    // Clears the session and signs in through the real dialog's OK handler, without running the
    // dialog. The result starts as Rejected, so true means that the handler accepted the sign-in.
    // The caller goes on with the session this leaves behind.
    bool logsIn(const QString &user, const QString &password)
    {
        resetFinanceState();
        TPasswordDlg login(*dm, QString());
        login.findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(user);
        login.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(password);
        login.OKBtnClick();
        return login.result() == QDialog::Accepted;
    }

    // Fills the three text boxes and leaves the rights boxes as they are; a caller that needs
    // certain rights sets them itself.
    void fillEntry(TFrmSetUser &screen, const QString &id, const QString &password, const QString &name)
    {
        screen.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(id);
        screen.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(password);
        screen.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(name);
    }
};

TEST_F(FinanceUsersTest, ReadOnlyUserIsRefusedEveryCommandThatChangesData)
{
    addFinanceAccount(QStringLiteral("kim1"), QStringLiteral("kim1pass"), 4);
    signedInWindow(QStringLiteral("kim1"), QStringLiteral("kim1pass"));
    for (const char *handler : {"N5Click", "N32Click", "acSettingOutAccountExecute", "acSettingOutCodeExecute",
                                "acSettingOutExecute", "acSettingsEnvExecute"}) {
        // Cleared in each round, so the comparison below means that the refusal is the one message
        // shown and that no other box came before or after it.
        dialogs.clear();
        window->runCommand(QString::fromLatin1(handler));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(kReadOnlyMessage)}) << handler;
    }
    // A refused opener returns null, so no screen exists that could be filled in.
    EXPECT_EQ(openUserScreen(), nullptr);
    EXPECT_EQ(openVoucherEntry(), nullptr);

    // A voucher screen left open from before cannot write either.
    const int before = adminValue(QStringLiteral("SELECT COUNT(*) FROM INOUT_")).toInt();
    // Built directly, past the opener that has just refused, so that saveVoucher() has to make its
    // own check of the rights.
    TFrmCash_Out entry(*dm);
    entry.FormShow();
    entry.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("6001"));
    // The account is looked up and an amount typed, so that the refusal is about the rights and
    // not about an incomplete voucher.
    entry.lookUpAccount();
    entry.findChild<QLineEdit *>(QStringLiteral("Edit5"))->setText(QStringLiteral("10"));
    dialogs.clear();
    entry.saveVoucher();
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kReadOnlyMessage));
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM INOUT_")).toInt(), before);
}

TEST_F(FinanceUsersTest, PasswordChangeWorksAndTheOldPasswordIsRefused)
{
    signedInWindow(QStringLiteral("fin1"));
    TFrmChangeCashPass dialog(*dm);
    dialog.CurUserID = QStringLiteral("fin1");
    // Fills the old password, the new one and its confirmation, then returns the last message.
    // Refused and stored changes are told apart by that text.
    const auto change = [&](const QString &old, const QString &fresh, const QString &confirm) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(old);
        dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(fresh);
        dialog.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(confirm);
        dialog.changePassword();
        return dialogs.lastText();
    };
    EXPECT_EQ(change(QString(), QStringLiteral("a1"), QStringLiteral("a1")), "비밀번호가 입력되지 않았습니다.");
    EXPECT_EQ(change(QStringLiteral("wrong"), QStringLiteral("a1"), QStringLiteral("a1")), "비밀번호가 틀립니다.");
    // The new password and its confirmation are compared as typed: "new7 " and "new7" differ by
    // the blank and are refused with the same text as a wrong old password.
    EXPECT_EQ(change(QStringLiteral("orvela7351"), QStringLiteral("new7 "), QStringLiteral("new7")),
              "비밀번호가 틀립니다.");
    // Two blanks match their confirmation but leave nothing after trimming, so this is refused as
    // a missing new password.
    EXPECT_EQ(change(QStringLiteral("orvela7351"), QStringLiteral("  "), QStringLiteral("  ")),
              "새 비밀번호가 입력되지 않았습니다.");
    // The trailing blank is in both boxes, so they match; what is stored is "new7351", the
    // password the sign-in below uses.
    EXPECT_EQ(change(QStringLiteral("orvela7351"), QStringLiteral("new7351 "), QStringLiteral("new7351 ")),
              "비밀번호가 성공적으로 변경되었습니다.");
    // Stored trimmed, as a hash.
    EXPECT_TRUE(storedPassword(QStringLiteral("fin1")).startsWith(QStringLiteral("$argon2id$")));
    // A second change in the same run needs the password now in force.
    EXPECT_EQ(change(QStringLiteral("orvela7351"), QStringLiteral("x9"), QStringLiteral("x9")), "비밀번호가 틀립니다.");

    EXPECT_FALSE(logsIn(QStringLiteral("fin1"), QStringLiteral("orvela7351")));
    EXPECT_TRUE(logsIn(QStringLiteral("fin1"), QStringLiteral("new7351")));

    // Through the button: a refused change keeps the dialog open with what was typed; a change
    // that was stored closes it.
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("ChangeButton"));
    // Sets a known start, so that the result read after the refused click does not come from the
    // changes made above.
    dialog.setResult(QDialog::Rejected);
    dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("wrong"));
    dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("b2b2"));
    dialog.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("b2b2"));
    button->click();
    EXPECT_EQ(dialogs.lastText(), "비밀번호가 틀립니다.");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"))->text(), "b2b2");
    // Just the old password is corrected. The second click succeeds with the "b2b2" still standing
    // in the other two boxes.
    dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("new7351"));
    button->click();
    EXPECT_EQ(dialogs.lastText(), "비밀번호가 성공적으로 변경되었습니다.");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A dialog restored from the task bar is shown again by the window system: what was typed stays.
TEST_F(FinanceUsersTest, RestoredDialogsKeepWhatWasTyped)
{
    signedInWindow(QStringLiteral("fin1"));
    TFrmChangeCashPass password(*dm);
    TFrmSetUser users(*dm);
    const std::pair<QDialog *, const char *> screens[] = {{&password, "Edit1"}, {&users, "Edit3"}};
    for (const auto &[screen, box] : screens) {
        SCOPED_TRACE(box);
        // This first show is an ordinary one and may fill or clear the boxes, so the text is typed
        // after it.
        screen->show();
        screen->findChild<QLineEdit *>(QLatin1String(box))->setText(QStringLiteral("입력중"));
        QShowEvent restored;
        // Qt marks events from the window system as spontaneous, and this test helper sets that
        // mark. It is how a restored window differs from one opened by show().
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Delivered as the window system delivers it (sendEvent would clear the flag).
        QCoreApplication::instance()->notify(screen, &restored);
        EXPECT_EQ(screen->findChild<QLineEdit *>(QLatin1String(box))->text(), QStringLiteral("입력중"));
        screen->hide();
    }
}

TEST_F(FinanceUsersTest, AddChangeAndDeleteKeepToTheChosenAccount)
{
    signedInWindow(QStringLiteral("fin1"));
    // Another church's finance ID and a membership user's rights row named like the new ID.
    adminExec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeFValue, CodeSValue, CodeLevel)"
                             " VALUES ('other_1', 1, 'park2', 'x', 1), ('demo_7351', 201, '', 'kim1', 1)"));
    TFrmSetUser screen(*dm);
    screen.FormShow();

    // One entry that addUser() must refuse, with the exact message expected for it.
    struct Refused {
        const char *id;
        const char *password;
        const char *name;
        const char *message;
    };
    // An empty password, an ID that is too easy to guess, and an ID that belongs to another
    // church: finance IDs are unique over all churches, not just within one.
    for (const Refused &c : {Refused{"kim1", "", "김집사", "모두 채워야 등록이 가능합니다."},
                             Refused{"admin", "pw", "관리자",
                                     "사용자ID가 중복되거나 쉽게 노출될 수 있는 ID입니다.\r\n사용자ID를 다시 "
                                     "설정해주시기 바랍니다."},
                             Refused{"park2", "pw", "박집사",
                                     "사용자ID가 중복되거나 쉽게 노출될 수 있는 ID입니다.\r\n사용자ID를 다시 "
                                     "설정해주시기 바랍니다."}}) {
        fillEntry(screen, QString::fromUtf8(c.id), QString::fromUtf8(c.password), QString::fromUtf8(c.name));
        screen.addUser();
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.message)) << c.id;
    }
    // None of the three was added, and the other church's park2 is not listed here either.
    EXPECT_EQ(screen.users().size(), 1);

    // Only "조회(Read)" ticked: a read-only account.
    fillEntry(screen, QStringLiteral("kim1"), QStringLiteral("kim1pass"), QStringLiteral("김집사"));
    screen.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(true);
    screen.addUser();
    // Stops the test if the add failed, since users()[1] is read next.
    ASSERT_EQ(screen.users().size(), 2) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(screen.users()[1].level, 4);
    EXPECT_TRUE(verifyPassword(QStringLiteral("kim1pass"), storedPassword(QStringLiteral("kim1"))));

    dialogs.clear();
    // No row has been picked since the add, so there is nothing to change; a new account does not
    // become the chosen one by itself.
    screen.changeUser();
    EXPECT_EQ(dialogs.lastText(), "수정할 사용자를 목록에서 선택하십시요.");

    // Full rights; the empty password box keeps the password.
    screen.pickUser(1);
    EXPECT_TRUE(screen.findChild<QLineEdit *>(QStringLiteral("Edit2"))->text().isEmpty());
    // CheckBox1 stands for full rights and takes the account from level 4 to level 1.
    screen.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
    screen.changeUser();
    EXPECT_EQ(dialogs.lastText(), "사용자 수정이 정상적으로 완료되었습니다.");
    EXPECT_EQ(screen.users()[1].level, 1);
    // The old password still matches its hash, so the empty box was not stored as a new password.
    EXPECT_TRUE(verifyPassword(QStringLiteral("kim1pass"), storedPassword(QStringLiteral("kim1"))));

    // A name typed into the grid goes through the same checks: an empty one is refused.
    auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("DBAGUserList"));
    // Column 2 is the name. Changing the item's text raises the grid's change signal, as an edit
    // by the user does.
    grid->item(1, 2)->setText(QString());
    EXPECT_EQ(dialogs.lastText(), "모두 채워야 등록이 가능합니다.");
    // The refused edit must not have reached the database either.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT CodeUserName FROM CodeList WHERE CodeID = 1 AND CodeFValue = 'kim1'"))
                  .toString(),
              "김집사");

    screen.pickUser(1);
    dialogs.answerYes();
    screen.deleteUser();
    EXPECT_EQ(dialogs.lastText(), "사용자 삭제가 정상적으로 완료되었습니다.");
    EXPECT_EQ(screen.users().size(), 1);
    // The membership rights row has the same name but CodeID 201, so the delete must match on
    // CodeID as well as on the ID.
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeID = 201 AND CodeSValue = 'kim1'")).toInt(),
        1);
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE CodeID = 1 AND CodeFValue = 'park2'")).toInt(),
        1);
}

TEST_F(FinanceUsersTest, TheSignedInAccountIsKnownInAnyLetterCaseAndFollowsItsRename)
{
    // Signed in as "FIN1": the sign-in takes the ID without regard to case.
    signedInWindow(QStringLiteral("FIN1"));
    TFrmSetUser screen(*dm);
    screen.FormShow();
    int own = -1;
    // Looks for the ID as it is stored, "fin1", although the session was opened as "FIN1".
    for (int r = 0; r < screen.users().size(); ++r)
        if (screen.users()[r].userId == QLatin1String("fin1"))
            own = r;
    ASSERT_GE(own, 0);
    screen.pickUser(own);
    dialogs.clear();
    // Yes is prepared, so a delete that wrongly got as far as a question would go through and be
    // noticed.
    dialogs.answerYes();
    screen.deleteUser();
    // The whole list is compared: the refusal comes at once, without a question before it.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("현재 로그인한 사용자는 삭제할 수 없습니다.")});
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = 1"
                                        " AND CodeFValue = 'fin1'"))
                  .toInt(),
              1);
    dialogs.clear();

    // Renaming his own ID in the grid: the session goes on under the new ID.
    auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("DBAGUserList"));
    // Column 1 is the ID. The edit renames the stored account, and glbFinUserID has to follow from
    // the old ID to "fin1new".
    grid->item(own, 1)->setText(QStringLiteral("fin1new"));
    EXPECT_EQ(glbFinUserID, QStringLiteral("fin1new")) << dialogs.texts().join(" | ").toStdString();
    // Puts the ID back, because other tests sign in as fin1.
    adminExec(QStringLiteral("UPDATE CodeList SET CodeFValue = 'fin1' WHERE churchcode = 'demo_7351' AND CodeID = 1"
                             " AND CodeFValue = 'fin1new'"));
}

} // namespace
} // namespace orvela::finance::testing
