#pragma once

#include "LoginState.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>

// The main window's menu and toolbar commands: where each sits, its key, and the right it checks
// before anything opens. Kept apart from the window so the whole table can be checked headless.

namespace orvela::membership
{

struct MenuCommand {
    QString objectName; // the menu item's action
    QString menu;       // the top-level menu it sits in
    QString caption;    // empty for the edit actions and toolbar-only commands
    QKeySequence shortcut;
    QString rightName;   // empty: no right is checked
    QString refusal;     // the warning shown when the right is missing
    bool inMenu = true;  // false: a command kept but not shown in the menu
    QString toolbarName; // the toolbar button's name, empty when it has none
    bool onToolbar = false;
};

// Every command, in menu order.
const QList<MenuCommand> &menuCommands();
const MenuCommand *findMenuCommand(const QString &objectName);

// The refusal text when the user may not run the command; nothing when he may.
std::optional<QString> menuRefusal(const TUserInfo &user, const MenuCommand &command);

// Screens whose every action needs a right the user lacks refuse when they open rather than at
// their first save: the member entry ("교적-입력") and the visit card (any visit right). The user's
// own district and area stand in for the member's, which the screen asks for later.
std::optional<QString> openingRefusal(const TUserInfo &user, const QString &objectName);

// The toolbar's buttons in order; an empty name stands for a group separator.
QStringList toolbarLayout();

// Screens that other parts of the client still have to deliver say so instead of opening, and
// say which one: "준비 중: 교인등록".
inline QString notReadyMessage(QString screen)
{
    screen.remove(QLatin1Char('&'));
    return QStringLiteral("준비 중: ") + screen.trimmed();
}
inline const QString kExitQuestion = QStringLiteral("시스템을 종료합니다.");
inline const QString kDemoPasswordRefusal = QStringLiteral("test 계정은 수정할 수 없습니다.");

} // namespace orvela::membership
