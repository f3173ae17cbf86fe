// The menu and toolbar commands' rights checks, headless.
#include "MenuRights.h"

#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// Sets the four flags that the rights table below names and leaves the others at their defaults. A
// command that comes to check another flag needs it set here too, because the first check in the
// loop expects this user to be refused nothing.
TUserInfo userWithAllRights()
{
    TUserInfo user;
    user.iRole = 1;
    user.bPersonR = user.bSMS = user.bExport = user.bSystem = true;
    return user;
}

// The pointer to member lets one loop clear a different flag for each row. Rows with nullptr leave
// the refusal empty, and it is not compared for them.
struct RightCase {
    const char *command;
    bool TUserInfo::*flag; // nullptr: the command checks no right
    QString refusal;
};

TEST(MenuRightsTest, EveryCommandChecksItsOwnRightWithItsOwnRefusal)
{
    // Shared by the rows with this exact wording, and prefixed for SendMessage. LogView spells out
    // its own text, which lacks the word 설정, so the two must not be merged.
    const QString setting = QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다.");
    const std::vector<RightCase> cases = {
        {"SetEnvironment", &TUserInfo::bSystem, setting},
        {"SetGroup", nullptr, {}},
        {"SetUser", &TUserInfo::bSystem, setting},
        {"ChangePass", nullptr, {}},
        {"PrinterSetup", nullptr, {}},
        {"AppExit", nullptr, {}},
        {"LogView", &TUserInfo::bSystem, QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 권한이 없습니다.")},
        {"EditCut", nullptr, {}},
        {"EditCopy", nullptr, {}},
        {"EditPaste", nullptr, {}},
        {"PersonInput", nullptr, {}},
        {"PersonSearch", nullptr, {}},
        {"PersonView", nullptr, {}},
        {"BirthdayList", nullptr, {}},
        {"PrintRegist", nullptr, {}},
        {"PrintPerson", nullptr, {}},
        {"Simbang", nullptr, {}},
        {"Attendance", nullptr, {}},
        {"InsertTraining", nullptr, {}},
        {"InsertJikbun", nullptr, {}},
        {"InsertPart", nullptr, {}},
        {"InsertSupport", nullptr, {}},
        {"InsertDay", nullptr, {}},
        {"SupporterMng", nullptr, {}},
        {"ExcelTransfor", &TUserInfo::bExport, setting},
        {"Package", nullptr, {}},
        {"HelpContents", nullptr, {}},
        {"AboutBox", nullptr, {}},
        {"PersonDelete", &TUserInfo::bPersonR, setting},
        {"SendMessage", &TUserInfo::bSMS, QStringLiteral("[문자메시지]") + setting},
    };
    // Stops before the loop when a command is added without a row. The lookup inside the loop
    // covers the opposite case, a row whose command no longer exists.
    ASSERT_EQ(cases.size(), menuCommands().size()) << "a command without a case in this table";
    for (const RightCase &c : cases) {
        SCOPED_TRACE(c.command);
        const MenuCommand *command = findMenuCommand(QString::fromLatin1(c.command));
        // ASSERT, because the pointer is dereferenced next; a failure ends the test and the
        // remaining rows are not tried.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(menuRefusal(userWithAllRights(), *command), std::nullopt);

        // Two users who each fail for one reason: the first keeps the flags but has level 3, the
        // second keeps level 1 but loses the row's flag. For SendMessage that is bSMS alone, so a
        // command checking bExport by mistake would show up.
        TUserInfo levelThree = userWithAllRights();
        levelThree.iRole = 3;
        TUserInfo withoutTheRight = userWithAllRights();
        // Applying a null pointer to member is undefined. Without a flag this user keeps all the
        // rights set above, and the loop below expects no refusal.
        if (c.flag)
            withoutTheRight.*c.flag = false;
        for (const TUserInfo &user : {levelThree, withoutTheRight}) {
            const auto refusal = menuRefusal(user, *command);
            // value_or turns a missing refusal into an empty text, which then fails against the
            // expected wording instead of reading an empty optional. Commands without a flag must
            // let even level 3 through.
            if (c.flag)
                EXPECT_EQ(refusal.value_or(QString()), c.refusal);
            else
                EXPECT_EQ(refusal, std::nullopt);
        }
    }
}

// openingRefusal is a separate check from menuRefusal: PersonInput and Simbang have no flag in the
// table above, yet are refused here. PersonInput needs bPersonC, while Simbang opens with
// bSimbangC, bSimbangR or bSimbangD alone.
TEST(MenuRightsTest, MemberEntryAndVisitCardRefuseWhenTheyOpenOnlyWithoutAnyRightToUseThem)
{
    const QString refused = QStringLiteral("현재 로그인 UserID는 권한이 없습니다.");
    struct Case {
        const char *what;
        int level;
        QString district, area;
        // Lists only the rights the user holds; the cases rely on a new TUserInfo having none.
        std::vector<bool TUserInfo::*> flags;
        const char *command;
        bool opens;
    };
    const QString district = QStringLiteral("1교구");
    const QString area = QStringLiteral("한인타운1구역");
    const std::vector<Case> cases = {
        {"entry right", 1, {}, {}, {&TUserInfo::bPersonC}, "PersonInput", true},
        // Bound users enter members of their own district: the form opens for them.
        {"entry right, bound", 2, district, area, {&TUserInfo::bPersonC}, "PersonInput", true},
        {"every right but entry",
         1,
         {},
         {},
         {&TUserInfo::bPersonR, &TUserInfo::bPersonU, &TUserInfo::bSimbangC},
         "PersonInput",
         false},
        {"entry right at level 3", 3, {}, {}, {&TUserInfo::bPersonC}, "PersonInput", false},
        {"visit view only", 1, {}, {}, {&TUserInfo::bSimbangR}, "Simbang", true},
        {"visit entry only, bound", 2, district, {}, {&TUserInfo::bSimbangC}, "Simbang", true},
        {"visit delete only", 1, {}, {}, {&TUserInfo::bSimbangD}, "Simbang", true},
        {"member rights only", 1, {}, {}, {&TUserInfo::bPersonC, &TUserInfo::bPersonR}, "Simbang", false},
        {"visit rights at level 3", 3, {}, {}, {&TUserInfo::bSimbangC, &TUserInfo::bSimbangR}, "Simbang", false},
        {"no rights, another screen", 1, {}, {}, {}, "PersonSearch", true},
    };
    for (const Case &c : cases) {
        TUserInfo user;
        user.iRole = c.level;
        user.scharged = c.district;
        user.scharged2 = c.area;
        for (bool TUserInfo::*flag : c.flags)
            user.*flag = true;
        const auto refusal = openingRefusal(user, QString::fromLatin1(c.command));
        // An opening command is expected to give the empty text, so one comparison covers both
        // outcomes.
        EXPECT_EQ(refusal.value_or(QString()), c.opens ? QString() : refused) << c.what;
    }
}

TEST(MenuRightsTest, TheLogViewAndTheWholeMemberListPrintAreInTheirMenus)
{
    for (const char *name : {"LogView", "PrintPerson"}) {
        const MenuCommand *command = findMenuCommand(QString::fromLatin1(name));
        ASSERT_NE(command, nullptr) << name;
        EXPECT_TRUE(command->inMenu) << name;
    }
    // Dereferenced without a check because the loop above has already asserted that LogView is
    // found.
    EXPECT_EQ(findMenuCommand(QStringLiteral("LogView"))->menu, QStringLiteral("관리자기능"));
}

// findMenuCommand takes a toolbar button's name as well as a command's own, and the objectName of
// what it returns tells which command the button reaches. dxBarLargeButton8, for example, must
// lead to PersonView.
TEST(MenuRightsTest, ToolbarButtonsReachTheirCommands)
{
    const std::vector<std::pair<const char *, const char *>> buttons = {
        {"dxBarLargeButton1", "PersonInput"},    {"dxBarLargeButton2", "PersonSearch"},
        {"dxBarLargeButton3", "SetGroup"},       {"dxBarLargeButton8", "PersonView"},
        {"dxBarLargeButton4", "InsertTraining"}, {"dxBarLargeButton5", "Simbang"},
        {"dxBarLargeButton6", "Attendance"},     {"dxBarLargeButton7", "PersonDelete"},
        {"dxBarLargeButton9", "AppExit"},
    };
    for (const auto &[button, command] : buttons) {
        const MenuCommand *found = findMenuCommand(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        EXPECT_EQ(found->objectName, QString::fromLatin1(command)) << button;
        // The mapping alone is not enough: a button missing from the layout could not be pressed.
        EXPECT_TRUE(toolbarLayout().contains(QString::fromLatin1(button))) << button;
    }
}

} // namespace
} // namespace orvela::membership
