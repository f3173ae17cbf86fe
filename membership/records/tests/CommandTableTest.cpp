// The whole membership client, with its member-record screens: every menu and toolbar command opens
// its screen or does its work, none is left "준비 중".
#include "MenuRights.h"
#include "RecordsTestBase.h"

#include <QDialog>

namespace orvela::membership::testing
{
namespace
{

class CommandTableTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_commands")); }
    static void TearDownTestSuite() { stopService(); }
};

TEST_F(CommandTableTest, NoMenuOrToolbarCommandIsLeftNotReady)
{
    signIn(QStringLiteral("demo1"));
    // Modal screens are closed as soon as they are up; modeless ones after the command.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(10);
    for (const MenuCommand &command : menuCommands()) {
        if (command.objectName == QLatin1String("AppExit"))
            continue; // asks to end the program
        const QWidgetList before = QApplication::topLevelWidgets();
        recorded.clear();
        form->runMenuItem(command.objectName);
        for (const QString &text : recorded.texts())
            EXPECT_FALSE(text.startsWith(QStringLiteral("준비 중"))) << command.objectName.toStdString();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!before.contains(window) && window != form.get())
                window->close();
    }
}

} // namespace
} // namespace orvela::membership::testing
