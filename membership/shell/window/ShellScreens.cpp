#include "ShellScreens.h"

#include "ScreenRegistry.h"
#include "TFrmAttendance.h"
#include "TFrmBirthdayList.h"
#include "TFrmChangePass.h"
#include "TFrmExcelTransfor.h"
#include "TFrmSetUser.h"
#include "TMainForm.h"
#include "TSetEnvironment.h"
#include "TfrmLogView.h"
#include "TfrmSend.h"

namespace orvela::membership
{

namespace
{

// The administration forms are modal over the main window and freed when closed: the next opening
// makes them anew with the state of that moment. open() keeps the event loop of the caller going.
template <class Form> ScreenOpener modalForm()
{
    return [](TMainForm &main) {
        Form &form = keptForm<Form>(&main, [&main] {
            auto *made = new Form(main);
            made->setAttribute(Qt::WA_DeleteOnClose);
            made->setWindowModality(Qt::ApplicationModal);
            return made;
        });
        form.open();
        form.raise();
        form.activateWindow();
    };
}

// Record and list screens stay modeless in front of the main window, freed when closed.
template <class Form> ScreenOpener modelessForm()
{
    return [](TMainForm &main) {
        Form &form = keptForm<Form>(&main, [&main] {
            auto *made = new Form(main);
            made->setAttribute(Qt::WA_DeleteOnClose);
            return made;
        });
        showInFront(form);
    };
}

// A screen a test or another part of the program registered first keeps its place.
void registerOnce(const QString &command, ScreenOpener opener)
{
    if (!hasRegisteredScreen(command))
        registerScreen(command, std::move(opener));
}

} // namespace

void registerShellScreens()
{
    registerStartupForm(QStringLiteral("AboutBox"), [](TMainForm &main) { main.aboutBox(); });
    registerOnce(QStringLiteral("SetEnvironment"), modalForm<TSetEnvironment>());
    registerOnce(QStringLiteral("SetUser"), modalForm<TFrmSetUser>());
    registerOnce(QStringLiteral("ChangePass"), modalForm<TFrmChangePass>());
    registerOnce(QStringLiteral("LogView"), modalForm<TfrmLogView>());
    registerOnce(QStringLiteral("Attendance"), modelessForm<TFrmAttendance>());
    registerOnce(QStringLiteral("BirthdayList"), modalForm<TFrmBirthdayList>());
    registerOnce(kTextMessageCommand, [](TMainForm &main) { TfrmSend::open(main); });
    registerOnce(QStringLiteral("ExcelTransfor"), [](TMainForm &main) { TFrmExcelTransfor::open(main); });
}

} // namespace orvela::membership
