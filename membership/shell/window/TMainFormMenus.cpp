// The main menu "주메뉴", the toolbar "기본기능툴바", the exit confirmation and the About box.
#include "TMainForm.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "MenuRights.h"
#include "ScreenRegistry.h"
#include "ShellSettings.h"
#include "TAboutBox.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace orvela::membership
{

namespace
{
// Pictures of the toolbar buttons, which show no text.
QStyle::StandardPixmap toolbarPicture(const QString &button)
{
    // Built on the first call and kept for the rest of the run, so later calls are only lookups.
    static const QHash<QString, QStyle::StandardPixmap> pictures = {
        {QStringLiteral("dxBarLargeButton1"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("dxBarLargeButton2"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("dxBarLargeButton3"), QStyle::SP_DirIcon},
        {QStringLiteral("dxBarLargeButton8"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("dxBarLargeButton4"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("dxBarLargeButton5"), QStyle::SP_DialogYesButton},
        {QStringLiteral("dxBarLargeButton6"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("dxBarLargeButton7"), QStyle::SP_TrashIcon},
        {QStringLiteral("dxBarLargeButton9"), QStyle::SP_DialogCloseButton},
    };
    // A button name without an entry, such as dxBarLargeButton10, gets the plain file icon, so a
    // new button is never blank.
    return pictures.value(button, QStyle::SP_FileIcon);
}

} // namespace

// One pass over menuCommands() makes a menu action, a toolbar button or both for each command, and
// both kinds end in runMenuItem() with the same name. Buttons are only collected during the pass,
// because their order on the toolbar comes from toolbarLayout() and not from the command order.
void TMainForm::buildMenus()
{
    QMenuBar *bar = m_mainMenu;
    bar->setObjectName(QStringLiteral("주메뉴"));
    QHash<QString, QMenu *> menus;
    QHash<QString, QAction *> toolbarActions;
    for (const MenuCommand &command : menuCommands()) {
        const QString name = command.objectName;
        if (!command.menu.isEmpty()) {
            QMenu *menu = menus.value(command.menu);
            // A menu is added to the bar when the first command naming it turns up, so the order
            // of menuCommands() also decides the order of the menus.
            if (!menu)
                menu = menus[command.menu] = bar->addMenu(command.menu);
            QAction *action = menu->addAction(command.caption);
            action->setObjectName(name);
            action->setShortcut(command.shortcut);
            // A command with inMenu false still gets its action, object name and shortcut; it is
            // hidden rather than left out.
            action->setVisible(command.inMenu);
            // The name is captured by value because the slot runs long after this loop and its
            // variables are gone.
            connect(action, &QAction::triggered, this, [this, name] { runMenuItem(name); });
        }
        if (!command.toolbarName.isEmpty()) {
            // The toolbar shows icons only, so this text serves as the tooltip; a command without
            // a caption falls back to its object name.
            auto *button = new QAction(style()->standardIcon(toolbarPicture(command.toolbarName)),
                                       command.caption.isEmpty() ? command.objectName : command.caption, this);
            button->setObjectName(command.toolbarName);
            button->setVisible(command.onToolbar);
            connect(button, &QAction::triggered, this, [this, name] { runMenuItem(name); });
            toolbarActions.insert(command.toolbarName, button);
        }
    }
    QToolBar *tools = addToolBar(QStringLiteral("기본기능툴바"));
    tools->setObjectName(QStringLiteral("기본기능툴바"));
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // An empty name in the layout stands for a separator, and a name for which no button was made
    // is passed over.
    for (const QString &name : toolbarLayout()) {
        if (name.isEmpty())
            tools->addSeparator();
        else if (QAction *action = toolbarActions.value(name))
            tools->addAction(action);
    }
    // This action is attached to the window itself, whether or not the toolbar layout names it.
    if (QAction *message = toolbarActions.value(QStringLiteral("dxBarLargeButton10")))
        addAction(message);
}

// The single entry point for menu actions, toolbar buttons and code such as
// sendTextToListedMembers(). The checks run in a fixed order: unknown name, menu right, commands
// handled here, demo password, opening right, and last the registered screens. An unknown name is
// ignored without a message.
void TMainForm::runMenuItem(const QString &objectName)
{
    const MenuCommand *command = findMenuCommand(objectName);
    if (!command)
        return;
    // This stands before the built-in commands, so printing, help and exit pass the same check as
    // the screens do.
    if (const auto refusal = menuRefusal(glbUserInfo, *command)) {
        dialogs().warning(*refusal);
        return;
    }
    const QString name = command->objectName;
    if (name == QLatin1String("AppExit"))
        return ExitConfirm();
    if (name == QLatin1String("AboutBox"))
        return ShowAboutBox();
    if (name == QLatin1String("HelpContents"))
        return showHelp();
    if (name == QLatin1String("PrintRegist"))
        return PrintRegistCard();
    if (name == QLatin1String("PrintPerson"))
        return PrintAllMembers();
    if (name == QLatin1String("PrinterSetup")) {
        QPrinter printer;
        QPageSetupDialog(&printer, this).exec();
        return;
    }
    // The whole "Edit" prefix ends here: a screen whose name began with it would never reach
    // openRegisteredScreen(). Names other than EditCut and EditCopy paste, and without a focused
    // QLineEdit nothing happens.
    if (name.startsWith(QLatin1String("Edit"))) {
        // The standard edit actions act on the focused text box.
        if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            if (name == QLatin1String("EditCut"))
                box->cut();
            else if (name == QLatin1String("EditCopy"))
                box->copy();
            else
                box->paste();
        }
        return;
    }
    // The empty test matters: with no demo code configured, an empty glbChurchCode would otherwise
    // compare equal and block the password change.
    if (name == QLatin1String("ChangePass") && !demoChurchCode(m_settings).isEmpty() &&
        glbChurchCode == demoChurchCode(m_settings)) {
        dialogs().warning(kDemoPasswordRefusal);
        return;
    }
    // A second check, made only for commands that open a screen; the built-in ones have already
    // returned.
    if (const auto refusal = openingRefusal(glbUserInfo, name)) {
        dialogs().warning(*refusal);
        return;
    }
    if (openRegisteredScreen(name, *this))
        return;
    // A screen not delivered yet says so instead of opening.
    dialogs().information(notReadyMessage(command->caption.isEmpty() ? command->objectName : command->caption));
}

void TMainForm::ExitConfirm()
{
    // close() sends the window a close event instead of ending the application directly.
    if (dialogs().askYesNo(kExitQuestion))
        close();
}

TAboutBox &TMainForm::aboutBox()
{
    return keptForm<TAboutBox>(this, [this] { return new TAboutBox(m_settings, this); });
}

void TMainForm::ShowAboutBox()
{
    aboutBox().exec();
}

} // namespace orvela::membership
