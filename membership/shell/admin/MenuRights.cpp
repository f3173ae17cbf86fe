/*
 * Holds the table of main-window commands and decides whether a user may run one. Small builder
 * functions fill in one MenuCommand at a time, and buildCommands chains them in menu order. The
 * finished list is built once and shared by the menu, the toolbar and lookups by name. Two
 * separate checks use the rights: menuRefusal applies the right stored in the command, while
 * openingRefusal applies rights tied to particular screens. Both return a text to show, or nothing
 * when the user may go on.
 */
#include "MenuRights.h"

#include "Rights.h"

namespace orvela::membership
{

namespace
{

// These strings are set up during static initialisation, and the command table copies them.
// menuCommands() must therefore not be called from another file's static initialiser, where they
// might still be empty.
const QString kAdmin = QStringLiteral("관리자기능");
const QString kEdit = QStringLiteral("편집");
const QString kMembers = QStringLiteral("성도관리");
const QString kTraining = QStringLiteral("양육훈련관리");
const QString kPower = QStringLiteral("파워툴");
const QString kHelp = QStringLiteral("도움말");

// Starts a command with no right, no toolbar button and a place in the menu; the wrappers below
// change just those parts. Each takes the command by value and returns it, so calls can be nested.
MenuCommand item(const char *name, const QString &menu, const QString &caption, QKeySequence key = {})
{
    MenuCommand c;
    c.objectName = QString::fromLatin1(name);
    c.menu = menu;
    c.caption = caption;
    c.shortcut = key;
    return c;
}

// Right and refusal are set together, because menuRefusal returns the refusal as it stands
// whenever the right is missing.
MenuCommand checked(MenuCommand c, const QString &right, const QString &refusal)
{
    c.rightName = right;
    c.refusal = refusal;
    return c;
}

// A hidden command stays in the table, so findMenuCommand still finds it and its right can still
// be checked.
MenuCommand hidden(MenuCommand c)
{
    c.inMenu = false;
    return c;
}

// The button name has to match an entry of toolbarLayout, which fixes the position; the order of
// the table does not.
MenuCommand onToolbar(MenuCommand c, const char *button)
{
    c.toolbarName = QString::fromLatin1(button);
    c.onToolbar = true;
    return c;
}

// The right names passed to checked() must be spelled exactly as in the table behind isRightRole,
// since an unknown name is refused for everybody.
QList<MenuCommand> buildCommands()
{
    const QString setting = kRefusalNoSettingRight;
    QList<MenuCommand> all;
    all << checked(item("SetEnvironment", kAdmin, QStringLiteral("환경설정")), QStringLiteral("환경설정"), setting);
    all << onToolbar(item("SetGroup", kAdmin, QStringLiteral("그룹관리"), QKeySequence(Qt::Key_F12)),
                     "dxBarLargeButton3");
    all << checked(item("SetUser", kAdmin, QStringLiteral("사용자권한관리")), QStringLiteral("사용자관리"), setting);
    all << item("ChangePass", kAdmin, QStringLiteral("비밀번호변경"));
    all << item("PrinterSetup", kAdmin, QStringLiteral("프린터 설정"), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Shown: the rights editor grants "사용이력조회" and this is where it is used.
    all << checked(item("LogView", kAdmin, QStringLiteral("시스템 로그 기록")), QStringLiteral("시스템-로그"),
                   kRefusalNoInfoRight);
    all << onToolbar(item("AppExit", kAdmin, QStringLiteral("종료하기")), "dxBarLargeButton9");
    all << item("EditCut", kEdit, QStringLiteral("잘라내기"), QKeySequence::Cut);
    all << item("EditCopy", kEdit, QStringLiteral("복사"), QKeySequence::Copy);
    all << item("EditPaste", kEdit, QStringLiteral("붙여넣기"), QKeySequence::Paste);
    all << onToolbar(item("PersonInput", kMembers, QStringLiteral("교인등록"), QKeySequence(Qt::Key_F2)),
                     "dxBarLargeButton1");
    all << onToolbar(item("PersonSearch", kMembers, QStringLiteral("검색/수정"), QKeySequence(Qt::Key_F3)),
                     "dxBarLargeButton2");
    all << onToolbar(item("PersonView", kMembers, QStringLiteral("교구/구역 조회"), QKeySequence(Qt::Key_F7)),
                     "dxBarLargeButton8");
    all << item("BirthdayList", kMembers, QStringLiteral("생일자 목록"));
    all << item("PrintRegist", kMembers, QStringLiteral("교적카드양식출력"));
    all << item("PrintPerson", kMembers, QStringLiteral("교인전체목록출력"));
    all << onToolbar(item("Simbang", kTraining, QStringLiteral("심방입력"), QKeySequence(Qt::Key_F4)),
                     "dxBarLargeButton5");
    all << onToolbar(item("Attendance", kTraining, QStringLiteral("출석등록"), QKeySequence(Qt::Key_F5)),
                     "dxBarLargeButton6");
    all << onToolbar(item("InsertTraining", kTraining, QStringLiteral("양육/훈련등록"), QKeySequence(Qt::Key_F6)),
                     "dxBarLargeButton4");
    all << item("InsertJikbun", kTraining, QStringLiteral("직분취임관리"));
    all << item("InsertPart", kTraining, QStringLiteral("소속부서관리"));
    all << hidden(item("InsertSupport", kTraining, QStringLiteral("봉사부서관리")));
    // The anniversaries kept in the history had no screen of their own.
    all << item("InsertDay", kTraining, QStringLiteral("기념일관리"));
    all << item("SupporterMng", kTraining, QStringLiteral("봉사부서 성도보기"));
    all << checked(item("ExcelTransfor", kPower, QStringLiteral("성도정보Excel저장"), QKeySequence(Qt::Key_F9)),
                   QStringLiteral("내보내기"), setting);
    all << item("Package", kPower, QStringLiteral("성도 정보 일괄 수정"), QKeySequence(Qt::Key_F11));
    all << item("HelpContents", kHelp, QStringLiteral("목차 및 색인"), QKeySequence(Qt::Key_F1));
    all << item("AboutBox", kHelp, QStringLiteral("등록정보"));
    // Toolbar-only commands.
    MenuCommand removed =
        checked(item("PersonDelete", QString(), QStringLiteral("제적교인")), QStringLiteral("교적-조회"), setting);
    removed.inMenu = false;
    all << onToolbar(removed, "dxBarLargeButton7");
    // settingRefusalFor puts "[문자메시지]" in front of the common text, so the warning names the
    // function that was refused.
    MenuCommand message = checked(item("SendMessage", QString(), QStringLiteral("문자메시지")),
                                  QStringLiteral("문자메시지"), settingRefusalFor(QStringLiteral("문자메시지")));
    message.inMenu = false;
    // The button name is set without onToolbar, and toolbarLayout does not list it. The command
    // can still be found under either name.
    message.toolbarName = QStringLiteral("dxBarLargeButton10");
    all << message;
    return all;
}

} // namespace

const QList<MenuCommand> &menuCommands()
{
    // Built on the first call and never changed afterwards, so the pointers findMenuCommand hands
    // out stay valid while the program runs.
    static const QList<MenuCommand> commands = buildCommands();
    return commands;
}

// Accepts the action's name or its toolbar button's name, so "SetGroup" and "dxBarLargeButton3"
// give the same command. Commands without a button are not compared by button name, otherwise an
// empty argument would match the first of them. The result is null when nothing matches.
const MenuCommand *findMenuCommand(const QString &objectName)
{
    for (const MenuCommand &command : menuCommands())
        if (command.objectName == objectName || (!command.toolbarName.isEmpty() && command.toolbarName == objectName))
            return &command;
    return nullptr;
}

// No member is chosen yet, so district and area are passed empty. For rights without a binding
// only the flag counts. "교적-조회", used by PersonDelete, is bound to a district: a user in charge of
// one is refused here even with the flag, because an empty district does not match his.
std::optional<QString> menuRefusal(const TUserInfo &user, const MenuCommand &command)
{
    if (command.rightName.isEmpty() || isRightRole(user, command.rightName, QString(), QString()))
        return std::nullopt;
    return command.refusal;
}

std::optional<QString> openingRefusal(const TUserInfo &user, const QString &objectName)
{
    // Stays empty for screens without an opening check, and those are let through below.
    QStringList anyOf;
    if (objectName == QLatin1String("PersonInput"))
        anyOf = {QStringLiteral("교적-입력")};
    else if (objectName == QLatin1String("Simbang"))
        anyOf = {QStringLiteral("심방-입력"), QStringLiteral("심방-조회"), QStringLiteral("심방-수정"),
                 QStringLiteral("심방-삭제")};
    // One granted right is enough: a user who may only read visits can still open Simbang. Passing
    // his own district and area satisfies the binding, which leaves the role and the flag to
    // decide.
    for (const QString &function : std::as_const(anyOf))
        if (isRightRole(user, function, user.scharged, user.scharged2))
            return std::nullopt;
    if (anyOf.isEmpty())
        return std::nullopt;
    return kRefusalNoRight;
}

QStringList toolbarLayout()
{
    // Each name here should belong to a command in the table, so that a click can be traced back
    // through findMenuCommand.
    return {QStringLiteral("dxBarLargeButton1"),
            QStringLiteral("dxBarLargeButton2"),
            QString(),
            QStringLiteral("dxBarLargeButton3"),
            QStringLiteral("dxBarLargeButton8"),
            QString(),
            QStringLiteral("dxBarLargeButton4"),
            QStringLiteral("dxBarLargeButton5"),
            QStringLiteral("dxBarLargeButton6"),
            QString(),
            QStringLiteral("dxBarLargeButton7"),
            QString(),
            QStringLiteral("dxBarLargeButton9")};
}

} // namespace orvela::membership
